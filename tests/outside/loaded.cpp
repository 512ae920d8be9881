// A program that loads both libraries with dlopen (RTLD_LOCAL) in the order given and makes
// the log set-up through the last one loaded: the set-up reaches the other. With "file" the
// set-up is the file output, after which the library that owns the file is unloaded: the other
// library's channel must fall silent rather than call into the unloaded code.
// Usage: loaded LIBDIR trader|md FLOW_DIR LOG_FILE
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "log_lines.h"
#include "talvo/TALVOMdApi.h"
#include "talvo/TALVOTraderApi.h"

using TALVOZEPHRAAPI::TALVOTraderApi;
using TALVOZEPHRAMDAPI::TALVOMdApi;

namespace {

void* open(const std::string& dir, const char* lib) {
    std::string path = dir + "/" + lib;
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) fprintf(stderr, "dlopen %s: %s\n", path.c_str(), dlerror());
    return h;
}

template <typename F>
F find(void* handle, const char* name) {
    void* sym = dlsym(handle, name);
    if (sym == nullptr) fprintf(stderr, "dlsym %s: %s\n", name, dlerror());
    return reinterpret_cast<F>(sym);
}

using CreateTrader = TALVOTraderApi* (*)(const char*);
using CreateMd = TALVOMdApi* (*)();
using SetLogOutFunc = void (*)(int, void (*)(char*));
using SetLogOutConf = bool (*)(int, int);
using Out2Create = bool (*)(const char*);
using Out2Destroy = void (*)();

const char kCreateTrader[] = "_ZN14TALVOZEPHRAAPI14TALVOTraderApi20CreateTALVOTraderApiEPKc";
const char kCreateMd[] = "_ZN16TALVOZEPHRAMDAPI10TALVOMdApi16CreateTALVOMdApiEv";
const char kSetLogOutFunc[] = "_ZN8TALVOAPI16set_log_out_funcEiPFvPcE";
const char kSetLogOutConf[] = "_ZN8TALVOAPI16set_log_out_confEii";
const char kOut2Create[] = "_ZN8TALVOAPI11out2_createEPKc";
const char kOut2Destroy[] = "_ZN8TALVOAPI12out2_destroyEv";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || (strcmp(argv[2], "trader") != 0 && strcmp(argv[2], "md") != 0)) {
        fprintf(stderr, "usage: loaded LIBDIR trader|md FLOW_DIR LOG_FILE\n");
        return 2;
    }
    bool traderFirst = strcmp(argv[2], "trader") == 0;
    void* first = open(argv[1], traderFirst ? "libtalvotraderapi.so" : "libtalvomdapi.so");
    void* second = open(argv[1], traderFirst ? "libtalvomdapi.so" : "libtalvotraderapi.so");
    if (first == nullptr || second == nullptr) return 1;
    void* traderLib = traderFirst ? first : second;
    void* mdLib = traderFirst ? second : first;
    auto createTrader = find<CreateTrader>(traderLib, kCreateTrader);
    auto createMd = find<CreateMd>(mdLib, kCreateMd);
    auto setFunc = find<SetLogOutFunc>(second, kSetLogOutFunc);
    auto setConf = find<SetLogOutConf>(second, kSetLogOutConf);
    auto out2Create = find<Out2Create>(second, kOut2Create);
    auto out2Destroy = find<Out2Destroy>(second, kOut2Destroy);
    if (!createTrader || !createMd || !setFunc || !setConf || !out2Create || !out2Destroy) return 1;

    int fail = 0;
    setFunc(6, countLine);
    createTrader(argv[3])->Release();
    createMd()->Release();
    fail |= expectLines("set_log_out_func through the second library", g_trader_lines, g_md_lines);

    // The file belongs to the second library; the first writes through it.
    if (!out2Create(argv[4]) || !setConf(6, 2)) {
        fprintf(stderr, "FAIL: out2_create or set_log_out_conf failed\n");
        return 1;
    }
    createTrader(argv[3])->Release();
    createMd()->Release();
    int trader = 0, md = 0;
    countFileLines(argv[4], trader, md);
    fail |= expectLines("out2 file", trader, md);

    // Unloading the file's owner leaves the first library silent, not calling into it.
    dlclose(second);
    std::string secondPath =
        std::string(argv[1]) + (traderFirst ? "/libtalvomdapi.so" : "/libtalvotraderapi.so");
    void* still = dlopen(secondPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    printf("second library %s\n", still == nullptr ? "unloaded" : "still loaded");
    if (still != nullptr) dlclose(still);
    if (traderFirst) {
        createTrader(argv[3])->Release();
    } else {
        createMd()->Release();
    }
    int traderAfter = 0, mdAfter = 0;
    countFileLines(argv[4], traderAfter, mdAfter);
    if (traderAfter != trader || mdAfter != md) {
        fprintf(stderr, "FAIL: lines written after the file's library was unloaded\n");
        fail = 1;
    }
    dlclose(first);
    return fail;
}
