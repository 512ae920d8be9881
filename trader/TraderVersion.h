// The trader library's version, as GetVersion and the version check report it.
#pragma once

#include "talvo/TALVOVersion.h"

namespace TALVOAPI {
constexpr const char kTraderApiVersion[] = "v" TALVO_VERSION_STRING;
constexpr int kTraderApiMajor = TALVO_VERSION_PATCH;
constexpr int kTraderApiMinor = TALVO_VERSION_TWEAK;
}  // namespace TALVOAPI
