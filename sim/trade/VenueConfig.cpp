// Venue defaults and small helpers (see VenueConfig.h).
#include "sim/trade/VenueConfig.h"

#include <time.h>

#include <cstdio>

namespace talvo::sim {
namespace {

// localtime_r writes into this caller's own struct rather than a shared static one; if it fails,
// the zero-initialised fields are returned as they are.
struct tm localNow() {
    time_t now = time(nullptr);
    struct tm parts {};
    localtime_r(&now, &parts);
    return parts;
}

}  // namespace

std::optional<std::string> normaliseAccountId(std::string_view id) {
    // The size check comes before the subtraction below, so 12 - id.size() never wraps around.
    if (id.empty() || id.size() > 12 || id.find_first_of("|\r\n") != std::string_view::npos) {
        return std::nullopt;
    }
    // For example, "123" gets nine '0' characters in front and becomes "000000000123"; a
    // twelve-character ID gets no padding.
    std::string padded(12 - id.size(), '0');
    padded.append(id.data(), id.size());
    return padded;
}

std::vector<SimAccount> defaultAccounts() { return {{"000000000123", "secret"}}; }

std::vector<SimInstrument> defaultInstruments() {
    return {{"CFFEX", "IF2612", 0.2},
            {"SHFE", "cu2601", 10.0},
            {"DCE", "m2605", 1.0},
            {"CZCE", "SR605", 1.0}};
}

std::string localDateText() {
    struct tm t = localNow();
    char text[48];
    // The year is taken modulo 10000 so it stays at four digits and the text keeps the YYYYMMDD
    // width.
    std::snprintf(text, sizeof text, "%04d%02d%02d", (t.tm_year + 1900) % 10000, t.tm_mon + 1,
                  t.tm_mday);
    return text;
}

std::string localTimeText() {
    struct tm t = localNow();
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

}  // namespace talvo::sim
