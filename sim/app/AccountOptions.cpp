// Account and reference-data options of talvo-front-sim (see AccountOptions.h).
#include "sim/app/AccountOptions.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace talvo::sim {
namespace {

// Splits at every separator and keeps empty fields, so "a::b" gives {"a", "", "b"}; getline drops
// a final empty field, so it is added back: "a:b:" gives {"a", "b", ""}, which then counts as one
// field too many. Empty text gives no fields.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    if (!text.empty() && text.back() == sep) parts.push_back("");
    return parts;
}

// Succeeds only when strtod uses up the whole text and the result is finite and at least min, so
// "1.5x", "inf" and "-1" with min 0 are refused. out is written only on success, so a refused
// option keeps its earlier value.
bool toDouble(const std::string& text, double min, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < min) return false;
    out = v;
    return true;
}

bool toLong(const std::string& text, long min, long max, long& out) {
    double v = 0;
    if (!toDouble(text, static_cast<double>(min), v) || v > static_cast<double>(max) ||
        v != std::floor(v)) {
        return false;
    }
    out = static_cast<long>(v);
    return true;
}

// Wants 1 to maxLength characters, none of them '|', CR, LF, space or tab.
bool isName(const std::string& text, size_t maxLength) {
    return !text.empty() && text.size() <= maxLength &&
           text.find_first_of("|\r\n \t") == std::string::npos;
}

}  // namespace

bool isAccountOption(const std::string& arg) {
    return arg == "--starting-cash" || arg == "--rates" || arg == "--exchange-status";
}

bool parseAccountOption(const std::string& arg, const std::string& value, TradeFrontConfig& trade,
                        std::string& error) {
    if (arg == "--starting-cash") {
        if (!toDouble(value, 0.0, trade.accountSetup.startingCash)) {
            error = "--starting-cash wants an amount of 0 or more";
            return false;
        }
        return true;
    }
    if (arg == "--rates") {
        // Empty fields are kept, so "IF2612:300::0.0001" fails on the empty margin rate.
        auto p = split(value, ':');
        InstrumentRates r;
        if (p.size() != 4 || !isName(p[0], 63) || !toDouble(p[1], 0.0, r.multiplier) ||
            !toDouble(p[2], 0.0, r.marginRate) || !toDouble(p[3], 0.0, r.feeRate)) {
            error = "--rates wants INSTRUMENT:MULTIPLIER:MARGIN_RATE:FEE_RATE";
            return false;
        }
        // A later --rates for the same instrument replaces the earlier one.
        trade.accountSetup.rates[p[0]] = r;
        return true;
    }
    if (arg == "--exchange-status") {
        auto p = split(value, ':');
        long after = 0, status = 0;
        // Wants three or four fields: "5000:SHFE:2" schedules status 2 of SHFE 5000 ms after start
        // with no instrument, and "5000:SHFE:2:cu2601" names one.
        if ((p.size() != 3 && p.size() != 4) || !toLong(p[0], 0, 86400000L, after) ||
            !isName(p[1], 7) || !toLong(p[2], 0, 1000, status) ||
            (p.size() == 4 && !isName(p[3], 63))) {
            error = "--exchange-status wants MS:EXCHANGE:STATUS[:INSTRUMENT]";
            return false;
        }
        // Changes are appended in command-line order; nothing here sorts them by delay.
        trade.reference.statusSchedule.push_back({std::chrono::milliseconds(after), p[1],
                                                  static_cast<int>(status),
                                                  p.size() == 4 ? p[3] : std::string()});
        return true;
    }
    error = "unknown option '" + arg + "'";
    return false;
}

// "status", the exchange and the status are required and an instrument is optional; a fifth word,
// or "status SHFE" alone, refuses the line.
std::optional<SimStatusChange> parseStatusCommand(const std::string& line) {
    std::istringstream in(line);
    std::string word, exchange, instrument, status, extra;
    if (!(in >> word >> exchange >> status) || word != "status") return std::nullopt;
    in >> instrument;
    if (in >> extra) return std::nullopt;
    long value = 0;
    if (!isName(exchange, 7) || !toLong(status, 0, 1000, value) ||
        (!instrument.empty() && !isName(instrument, 63))) {
        return std::nullopt;
    }
    return SimStatusChange{std::chrono::milliseconds(0), exchange, static_cast<int>(value),
                           instrument};
}

}  // namespace talvo::sim
