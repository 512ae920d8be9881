// The _talvo extension module: the record classes, the trader and market-data classes, the
// message language of both libraries and the exit hook that releases what is still alive.
// Written against the Python C API (the classes that need pybind11 add themselves), so the
// module's entry costs no pybind11 instantiations. Runs at import with the GIL held.
#include <Python.h>
#include <dlfcn.h>

#include <exception>

#include "python/src/InstanceGate.h"
#include "python/src/RecordTypes.h"
#include "talvo/TALVOMdApi.h"
#include "talvo/TALVOTraderApi.h"

namespace talvo_py {

// TraderApi, TraderSpi and ResumeType; MdApi and MdSpi. False with a Python error set.
bool AddTraderClasses(PyObject* module) noexcept;
bool AddMdClasses(PyObject* module) noexcept;
// The capture file reader and its decoding (CaptureBindings.cpp).
bool AddCaptureClasses(PyObject* module) noexcept;
// error_text (ErrorTexts.cpp). False with a Python error set.
bool AddErrorText(PyObject* module);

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

PyObject* SetLanguage(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* const kNames[] = {"language", nullptr};
    int language = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "i:set_language", const_cast<char**>(kNames),
                                     &language)) {
        return nullptr;
    }
    for (int* l : {TraderLanguage(), MdLanguage()}) {
        if (l != nullptr) __atomic_store_n(l, language, __ATOMIC_RELAXED);
    }
    Py_RETURN_NONE;
}

PyObject* GetLanguage(PyObject*, PyObject*) {
    int* l = TraderLanguage();
    return PyLong_FromLong(l ? __atomic_load_n(l, __ATOMIC_RELAXED) : 1);
}

PyObject* ReleaseAll(PyObject*, PyObject*) {
    try {
        ReleaseAllLive();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyMethodDef g_functions[] = {
    {"set_language", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(SetLanguage)),
     METH_VARARGS | METH_KEYWORDS,
     "set_language(language)\n\nMessage language of both libraries: 0 Chinese (GBK, arriving "
     "as str), else English. Set it before Init."},
    {"get_language", GetLanguage, METH_NOARGS, "The message language (see set_language)."},
    {"_release_all", ReleaseAll, METH_NOARGS, "Releases every instance still alive (at exit)."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef g_module = {
    PyModuleDef_HEAD_INIT,
    "_talvo",
    "Python binding of the talvo trader and market-data libraries",
    -1,
    g_functions,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

}  // namespace talvo_py

PyMODINIT_FUNC PyInit__talvo() {
    using namespace talvo_py;
    PyObject* module = PyModule_Create(&g_module);
    if (module == nullptr) return nullptr;
    if (!AddRecordTypes(module) || !AddTraderClasses(module) || !AddMdClasses(module) ||
        !AddCaptureClasses(module) || !AddErrorText(module)) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
