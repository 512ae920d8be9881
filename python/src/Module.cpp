// The _talvo extension module: the record classes, the trader and market-data classes, the
// message language of both libraries and the exit hook that releases what is still alive.
// Imported by the talvo package; runs at import with the GIL held.
#include <dlfcn.h>
#include <pybind11/pybind11.h>

#include "python/src/InstanceGate.h"
#include "python/src/RecordTypes.h"
#include "talvo/TALVOMdApi.h"
#include "talvo/TALVOTraderApi.h"

namespace talvo_py {

namespace py = pybind11;

void BindTrader(py::module_& m);
void BindMd(py::module_& m);

namespace {

// The g_api_lan of the library that holds `symbolInLibrary`: each library has its own.
int* LanguageOf(void* symbolInLibrary) {
    Dl_info info;
    if (dladdr(symbolInLibrary, &info) == 0 || info.dli_fname == nullptr) return nullptr;
    void* library = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return nullptr;
    int* language = static_cast<int*>(dlsym(library, "g_api_lan"));
    dlclose(library);
    return language;
}

int* TraderLanguage() {
    static int* language =
        LanguageOf(reinterpret_cast<void*>(&TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi));
    return language;
}

int* MdLanguage() {
    static int* language =
        LanguageOf(reinterpret_cast<void*>(&TALVOZEPHRAMDAPI::TALVOMdApi::CreateTALVOMdApi));
    return language;
}

}  // namespace

}  // namespace talvo_py

PYBIND11_MODULE(_talvo, m) {
    using namespace talvo_py;
    m.doc() = "Python binding of the talvo trader and market-data libraries";
    if (!AddRecordTypes(m.ptr())) throw py::error_already_set();
    BindTrader(m);
    BindMd(m);
    m.def(
        "set_language",
        [](int language) {
            for (int* l : {TraderLanguage(), MdLanguage()}) {
                if (l != nullptr) __atomic_store_n(l, language, __ATOMIC_RELAXED);
            }
        },
        py::arg("language"),
        "Message language of both libraries: 0 Chinese (GBK, arriving as str), else English. "
        "Set it before Init.");
    m.def("get_language", [] {
        int* l = TraderLanguage();
        return l ? __atomic_load_n(l, __ATOMIC_RELAXED) : 1;
    });
    m.def("_release_all", &ReleaseAllLive, "Releases every instance still alive (at exit).");
}
