// Accounts and instruments configuration of talvo-front-sim (see VenueFiles.h).
#include "sim/app/VenueFiles.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace talvo::sim {
namespace {

constexpr size_t kMaxPassword = 40;  // the library sends at most 40 characters

// Blanks are refused because the accounts file splits its lines into words on whitespace; an empty
// password fails too.
bool validPassword(const std::string& password) {
    return !password.empty() && password.size() <= kMaxPassword &&
           password.find_first_of(" \t\r\n") == std::string::npos;
}

// A '|' or line break inside an exchange or instrument name would break the '|'-separated lines
// the fronts send; maxLength is 7 for exchanges and 63 for instruments.
bool validName(const std::string& text, size_t maxLength) {
    return !text.empty() && text.size() <= maxLength &&
           text.find_first_of("|\r\n") == std::string::npos;
}

// Calls onLine(words, lineNumber) for every line that is not blank or a comment.
template <class OnLine>
bool forEachLine(const std::string& text, OnLine onLine) {
    std::istringstream in(text);
    std::string line;
    // Every line is counted, blank and comment lines included, so an error names the line as an
    // editor numbers it.
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Drops the carriage return left by CRLF line endings, since the file is read in binary
        // mode.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string w; words >> w;) parts.push_back(w);
        // parts[0] is never empty, because >> yields whole words; only a leading '#' makes a
        // comment, so "CFFEX IF2612 0.2 # note" is a five-word line and fails.
        if (parts.empty() || parts[0][0] == '#') continue;
        if (!onLine(parts, number)) return false;
    }
    return true;
}

bool readWhole(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

}  // namespace

bool parseAccountOption(const std::string& text, SimAccount& out, std::string& error) {
    // Splits at the first colon, so the password may itself contain colons; without a colon the
    // colon test fails before the password is looked at.
    size_t colon = text.find(':');
    auto id = normaliseAccountId(text.substr(0, colon));
    if (colon == std::string::npos || !id || !validPassword(text.substr(colon + 1))) {
        error =
            "--account wants ID:PASSWORD (ID of 1 to 12 characters, password of 1 to 40 "
            "characters without blanks)";
        return false;
    }
    out = {*id, text.substr(colon + 1)};
    return true;
}

bool parseAccountsText(const std::string& text, const std::string& name,
                       std::vector<SimAccount>& out, std::string& error) {
    std::vector<SimAccount> accounts;
    bool ok = forEachLine(text, [&](const std::vector<std::string>& w, int line) {
        // A line of any other word count yields no id, so the short-circuit below never reads w[2]
        // on a short line.
        auto id = w.size() == 3 && w[0] == "account" ? normaliseAccountId(w[1]) : std::nullopt;
        if (!id || !validPassword(w[2])) {
            error = name + ":" + std::to_string(line) + ": want \"account ID PASSWORD\"";
            return false;
        }
        accounts.push_back({*id, w[2]});
        return true;
    });
    // Appends only when every line parsed, so a bad file adds nothing, and entries already in out
    // are kept.
    if (ok) out.insert(out.end(), accounts.begin(), accounts.end());
    return ok;
}

bool parseInstrumentsText(const std::string& text, const std::string& name,
                          std::vector<SimInstrument>& out, std::string& error) {
    std::vector<SimInstrument> instruments;
    bool ok = forEachLine(text, [&](const std::vector<std::string>& w, int line) {
        double tick = 0.0;
        if (w.size() == 3) {
            char* end = nullptr;
            tick = std::strtod(w[2].c_str(), &end);
            // Trailing text such as "0.2x" sets the tick to 0, which the check below rejects.
            if (end == nullptr || *end != '\0') tick = 0.0;
        }
        // !(tick > 0.0) also rejects NaN, and isfinite rejects infinity; "CFFEX IF2612 0.2" passes
        // with names of 5 and 6 characters.
        if (w.size() != 3 || !validName(w[0], 7) || !validName(w[1], 63) || !(tick > 0.0) ||
            !std::isfinite(tick)) {
            error = name + ":" + std::to_string(line) +
                    ": want \"EXCHANGE INSTRUMENT TICK\" (tick above 0)";
            return false;
        }
        instruments.push_back({w[0], w[1], tick});
        return true;
    });
    if (ok && instruments.empty()) {
        error = name + ": no instruments";
        return false;
    }
    // Unlike accounts, instruments replace out's contents, and only on success.
    if (ok) out = instruments;
    return ok;
}

bool readAccountsFile(const std::string& path, std::vector<SimAccount>& out, std::string& error) {
    std::string text;
    return readWhole(path, text, error) && parseAccountsText(text, path, out, error);
}

bool readInstrumentsFile(const std::string& path, std::vector<SimInstrument>& out,
                         std::string& error) {
    std::string text;
    return readWhole(path, text, error) && parseInstrumentsText(text, path, out, error);
}

}  // namespace talvo::sim
