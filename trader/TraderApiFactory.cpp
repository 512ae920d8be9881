// The trader interface's static members: the version query and the factory.
// Both may be called from any thread; the factory's instance belongs to the
// caller until Release.
#include "talvo/TALVOTraderApi.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/TraderVersion.h"

namespace TALVOZEPHRAAPI {

const char* TALVOTraderApi::GetVersion(int& major, int& minor) {
    major = TALVOAPI::kTraderApiMajor;
    minor = TALVOAPI::kTraderApiMinor;
    return TALVOAPI::kTraderApiVersion;
}

TALVOTraderApi* TALVOTraderApi::CreateTALVOTraderApi(const char* flowPath) {
    return new CTALVOTraderApiEx(flowPath);
}

}  // namespace TALVOZEPHRAAPI
