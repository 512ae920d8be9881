// The trader library's version, as GetVersion and the version check report it.
#pragma once

namespace TALVOAPI {
constexpr const char kTraderApiVersion[] = "v1.0.15.4";
constexpr int kTraderApiMajor = 15;
constexpr int kTraderApiMinor = 4;
}  // namespace TALVOAPI
