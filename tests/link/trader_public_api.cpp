// A trading program in miniature: built against the public headers only and
// linked with libtalvotraderapi.so, it proves that the exported names (factory,
// version, g_api_lan, the implementation's typeinfo) resolve across the library
// boundary. Exits 0 when every check holds.
#include <cstdio>
#include <cstring>

#include "talvo/TALVOTraderApi.h"
#include "talvo/TALVOTraderApiEx.h"

namespace {

class QuietSpi : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
    void OnFrontConnected() override { ++connected; }
    int connected = 0;
};

int Fail(const char* what) {
    std::fprintf(stderr, "public API check failed: %s\n", what);
    return 1;
}

}  // namespace

int main() {
    g_api_lan = 1;
    int major = 0;
    int minor = 0;
    const char* version = TALVOZEPHRAAPI::TALVOTraderApi::GetVersion(major, minor);
    if (version == nullptr || std::strcmp(version, "v1.0.15.4") != 0 || major != 15 || minor != 4)
        return Fail("GetVersion");

    TALVOZEPHRAAPI::TALVOTraderApi* api =
        TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    if (api == nullptr) return Fail("CreateTALVOTraderApi");
    CTALVOTraderApiEx* ex = dynamic_cast<CTALVOTraderApiEx*>(api);
    if (ex == nullptr) return Fail("dynamic_cast to CTALVOTraderApiEx");

    TALVOTradingDayField day{};
    day.lRequestID = 1;
    if (api->ReqTradingDay(&day) != -1) return Fail("ReqTradingDay before Init");

    QuietSpi spi;
    char fronts[] = "tcp://127.0.0.1:1";
    if (api->Init(fronts, &spi) != -1) return Fail("Init without a front");
    api->Release();
    return 0;
}
