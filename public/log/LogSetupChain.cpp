// Finds the other talvo libraries' set-up functions among the loaded objects. Set-up is rare
// and off every hot path, so this walks the loaded objects on each call rather than caching
// them: a library loaded or unloaded since the last call is seen as it is now.
#include "public/log/LogSetupChain.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace TALVOAPI {

namespace {

thread_local bool t_forwarding = false;

int collectName(struct dl_phdr_info* info, size_t /*size*/, void* data) {
    // The program itself has an empty name; its symbols are not exported.
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
    }
    return 0;
}

}  // namespace

bool LogSetupForwarding() { return t_forwarding; }

LogSetupForwardScope::LogSetupForwardScope() { t_forwarding = true; }
LogSetupForwardScope::~LogSetupForwardScope() { t_forwarding = false; }

int OtherLogSetupDefinitions(void* fn, void* out[], int max) {
    // fn may already be another library's definition (an exported function's address is
    // resolved like any call to it), so this library is told by a hidden function instead.
    Dl_info self, named;
    if (dladdr(reinterpret_cast<void*>(collectName), &self) == 0) return 0;
    if (dladdr(fn, &named) == 0 || named.dli_sname == nullptr || named.dli_saddr != fn) return 0;
    std::vector<std::string> names;
    // dlopen is not called from inside the walk: the walk holds the loader's lock.
    dl_iterate_phdr(collectName, &names);
    int n = 0;
    for (const std::string& name : names) {
        void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle == nullptr) continue;
        void* def = dlsym(handle, named.dli_sname);
        dlclose(handle);  // only drops the reference taken above: the object stays loaded
        Dl_info where;
        if (def == nullptr || dladdr(def, &where) == 0 || where.dli_fbase == self.dli_fbase) {
            continue;
        }
        bool seen = false;
        for (int i = 0; i < n; ++i) seen = seen || out[i] == def;
        if (!seen && n < max) out[n++] = def;
    }
    return n;
}

}  // namespace TALVOAPI
