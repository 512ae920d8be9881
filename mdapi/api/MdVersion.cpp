// The md library's version query: the same release as the trader library's. Needs no instance
// and may be called from any thread.
#include "mdapi/global/TALVOGlobal.h"
#include "talvo/TALVOMdApi.h"
#include "talvo/TALVOVersion.h"

namespace TALVOZEPHRAMDAPI {

// The md protocol version this library announces is the release's patch number.
static_assert(TALVOAPI::kMdApiVersion == TALVO_VERSION_PATCH, "md version out of step");

const char* TALVOMdApi::GetVersion(int& major, int& minor) {
    major = TALVO_VERSION_PATCH;
    minor = TALVO_VERSION_TWEAK;
    return "v" TALVO_VERSION_STRING;
}

}  // namespace TALVOZEPHRAMDAPI
