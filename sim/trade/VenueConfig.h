// What the simulated venue trades and who may log in: accounts with passwords and
// instruments with their exchange and price tick, plus the built-in defaults that make a
// front started without configuration a working venue. Plain data and pure helpers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::sim {

struct SimAccount {
    std::string id;        // twelve characters after normaliseAccountId
    std::string password;  // clear text: kept in memory only, never logged
};

struct SimInstrument {
    std::string exchange;    // e.g. "CFFEX", at most 7 characters
    std::string instrument;  // e.g. "IF2612", at most 63 characters
    double tick = 1.0;       // order prices must be positive multiples of it
};

// The account ID as the library sends it: left-padded with '0' to twelve characters.
// Empty, longer than twelve or containing '|', CR or LF: nullopt.
std::optional<std::string> normaliseAccountId(std::string_view id);

// Account 000000000123 with password "secret".
std::vector<SimAccount> defaultAccounts();
// CFFEX IF2612 tick 0.2, SHFE cu2601 tick 10, DCE m2605 tick 1, CZCE SR605 tick 1.
std::vector<SimInstrument> defaultInstruments();

// Today's local date as YYYYMMDD and the local time as HH:MM:SS.
std::string localDateText();
std::string localTimeText();

}  // namespace talvo::sim
