// How the md library classifies a subscription entry: the bit of a whole exchange, the
// wildcard entries ("*" and the exchange names) and the instrument type reported in local
// answers. Pure functions; any thread.
#pragma once

namespace TALVOAPI {

// Bit of a whole-exchange entry (whole-text comparison): "DCE" 2, "SHFE" 4, "CFFEX" 8,
// "CZCE" 16, "INE" 32; any other text (null included) 0. Bit 1 stands for "*".
int APIJysToSubFlag(const char* exchange);

constexpr int kSubscribeEverything = 1;

// True for "*", "DCE", "CFFEX", "CZCE", "SHFE" and "INE".
bool IsWildcharContract(const char* entry);

// -1 for a null or empty ID; 0 for one shorter than 8 characters or containing a blank;
// 1 otherwise.
int GetInstrumentType(const char* instrumentID);

}  // namespace TALVOAPI
