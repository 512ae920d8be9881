// A program linked with both libraries, as a user builds it from the public headers: it
// reaches each implementation class by dynamic_cast, and one log set-up call configures both
// libraries' channels, whichever comes first in the link order.
// Usage: linked FLOW_DIR LOG_FILE
#include <cstdio>
#include <cstring>

#include "log_lines.h"
#include "talvo/TALVOApiLog.h"
#include "talvo/TALVOMdApiEx.h"
#include "talvo/TALVOTraderApiEx.h"
#include "talvo/TALVOVersion.h"

using TALVOZEPHRAAPI::TALVOTraderApi;
using TALVOZEPHRAMDAPI::TALVOMdApi;
using TALVOZEPHRAMDAPI::TALVOMdAPIEx;

// Creates and releases one instance of each library; their pools log as they start and stop.
static int createAndRelease(const char* flow, bool cast) {
    TALVOTraderApi* trader = TALVOTraderApi::CreateTALVOTraderApi(flow);
    TALVOMdApi* md = TALVOMdApi::CreateTALVOMdApi();
    int fail = 0;
    if (cast && dynamic_cast<CTALVOTraderApiEx*>(trader) == nullptr) {
        fprintf(stderr, "FAIL: dynamic_cast<CTALVOTraderApiEx*> gave null\n");
        fail = 1;
    }
    if (cast && dynamic_cast<TALVOMdAPIEx*>(md) == nullptr) {
        fprintf(stderr, "FAIL: dynamic_cast<TALVOMdAPIEx*> gave null\n");
        fail = 1;
    }
    trader->Release();
    md->Release();
    return fail;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: linked FLOW_DIR LOG_FILE\n");
        return 2;
    }
    int fail = 0;
    // Both libraries report the release the headers name.
    int major = 0, minor = 0, mdMajor = 0, mdMinor = 0;
    const char* version = TALVOTraderApi::GetVersion(major, minor);
    const char* mdVersion = TALVOMdApi::GetVersion(mdMajor, mdMinor);
    if (strcmp(version, "v" TALVO_VERSION_STRING) != 0 || strcmp(mdVersion, version) != 0 ||
        major != TALVO_VERSION_PATCH || minor != TALVO_VERSION_TWEAK || mdMajor != major ||
        mdMinor != minor) {
        fprintf(stderr, "FAIL: versions %s %d.%d and %s %d.%d, headers %s\n", version, major, minor,
                mdVersion, mdMajor, mdMinor, TALVO_VERSION_STRING);
        fail = 1;
    }
    TALVOAPI::set_log_out_func(6, countLine);
    fail |= createAndRelease(argv[1], true);
    fail |= expectLines("set_log_out_func", g_trader_lines, g_md_lines);

    // The file output: both libraries write into the one file.
    if (!TALVOAPI::out2_create(argv[2]) || !TALVOAPI::set_log_out_conf(6, 2)) {
        fprintf(stderr, "FAIL: out2_create or set_log_out_conf failed\n");
        return 1;
    }
    fail |= createAndRelease(argv[1], false);
    TALVOAPI::out2_destroy();
    int trader = 0, md = 0;
    countFileLines(argv[2], trader, md);
    fail |= expectLines("out2 file", trader, md);

    // The threshold reaches both: above every level, nothing more arrives.
    g_trader_lines = g_md_lines = 0;
    TALVOAPI::set_log_out_func(6, countLine);
    TALVOAPI::set_log_level(9);
    createAndRelease(argv[1], false);
    printf("set_log_level(9): %d trader lines, %d md lines\n", g_trader_lines.load(),
           g_md_lines.load());
    if (g_trader_lines != 0 || g_md_lines != 0) {
        fprintf(stderr, "FAIL: set_log_level did not reach both libraries\n");
        fail = 1;
    }
    return fail;
}
