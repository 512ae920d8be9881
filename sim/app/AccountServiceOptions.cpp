// Bank links, bank file and control commands of talvo-front-sim (see AccountServiceOptions.h).
#include "sim/app/AccountServiceOptions.h"

#include <fstream>
#include <sstream>

#include "sim/app/AccountOptions.h"
#include "sim/trade/AccountServiceLines.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/VenueConfig.h"

namespace talvo::sim {

namespace {

// Refuses '|', CR, LF, space and tab; blanks are refused here, unlike the check of the same name
// in SimCommandLine.cpp.
bool isFieldSafe(const std::string& text) {
    return text.find_first_of("|\r\n \t") == std::string::npos;
}

// Checks and normalises one link; the error never contains the bank password.
bool checkLink(SimBankLink& link, std::string& error) {
    auto account = normaliseAccountId(link.account);
    if (!account) {
        error = "bad account ID '" + link.account + "'";
        return false;
    }
    // The link keeps the normalised account ID, not the text given.
    link.account = *account;
    if (link.bankID.empty() || link.bankID.size() > 7 || !isFieldSafe(link.bankID)) {
        error = "bank ID must have 1 to 7 characters without '|' or blanks";
        return false;
    }
    if (link.bankAccount.empty() || link.bankAccount.size() > 40 ||
        !isFieldSafe(link.bankAccount)) {
        error = "bank account must have 1 to 40 characters without '|' or blanks";
        return false;
    }
    if (link.bankPassword.empty() || link.bankPassword.size() > 40 ||
        !isFieldSafe(link.bankPassword)) {
        // The reason names the account and never the password, so it can be printed as it stands.
        error = "bank password of " + link.account + " must have 1 to 40 characters";
        return false;
    }
    if (link.currency.empty() || link.currency.size() > 3 || !isFieldSafe(link.currency)) {
        error = "currency must have 1 to 3 characters";
        return false;
    }
    return true;
}

}  // namespace

// Fields are split at ':' with getline, which drops a final empty field: "A:B:C:D:" gives four
// fields and the default currency CNY, while "A::C:D" gives an empty bank ID that checkLink
// refuses.
bool parseBankOption(const std::string& text, SimBankLink& out, std::string& error) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
    if (parts.size() < 4 || parts.size() > 5) {
        error = "--bank wants ACCOUNT:BANKID:BANKACCOUNT:PASSWORD[:CURRENCY]";
        return false;
    }
    SimBankLink link{parts[0], parts[1], parts[2], parts[3], parts.size() == 5 ? parts[4] : "CNY"};
    if (!checkLink(link, error)) return false;
    // out is assigned only after every check passes.
    out = link;
    return true;
}

// Every line is counted, blank and comment lines included, so "NAME:N:" in an error points at the
// line of the file; a CR before the newline is dropped for CRLF files. Fields are split at blanks,
// so none can contain one. When a later line fails, links from earlier lines are already in out.
bool parseBanksText(const std::string& text, const std::string& name, std::vector<SimBankLink>& out,
                    std::string& error) {
    std::stringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::stringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // A word is never empty, so w[0][0] exists; only a '#' that starts the first word marks a
        // comment.
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] != "bank" || w.size() < 5 || w.size() > 6) {
            error = name + ":" + std::to_string(number) +
                    ": want \"bank ACCOUNT BANKID BANKACCOUNT PASSWORD [CURRENCY]\"";
            return false;
        }
        SimBankLink link{w[1], w[2], w[3], w[4], w.size() == 6 ? w[5] : "CNY"};
        if (!checkLink(link, error)) {
            error = name + ":" + std::to_string(number) + ": " + error;
            return false;
        }
        out.push_back(link);
    }
    return true;
}

bool readBanksFile(const std::string& path, std::vector<SimBankLink>& out, std::string& error) {
    // Binary mode passes CR bytes through, and parseBanksText strips them itself; the path stands
    // as the name in errors.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseBanksText(text.str(), path, out, error);
}

std::string runControlCommand(TradeFront& front, const std::string& line) {
    std::stringstream in(line);
    std::string command;
    in >> command;
    // The status form is tried first on the whole line; a "status" line that it refuses falls
    // through to "unknown command 'status'".
    if (auto change = parseStatusCommand(line)) {
        front.exchangeStatus().change(front, *change);
        return "status pushed";
    }
    if (command == "repeal") {
        long serial = 0;
        // The serial is read as a long and narrowed to int for repealTransfer.
        if (!(in >> serial)) return "usage: repeal SERIAL";
        return repealTransfer(front, static_cast<int>(serial))
                   ? "repealed " + std::to_string(serial)
                   : "no repealable futures-to-bank transfer " + std::to_string(serial);
    }
    if (command == "notice") {
        int type = 0;
        std::string title;
        // TYPE is read as an int and narrowed to short; MESSAGE is the rest of the line after
        // leading blanks and may be empty.
        if (!(in >> type >> title)) return "usage: notice TYPE TITLE MESSAGE";
        std::string message;
        std::getline(in >> std::ws, message);
        size_t sent = pushTradingNotice(front, SimNotice{static_cast<short>(type), title, message});
        return "notice sent to " + std::to_string(sent) + " sessions";
    }
    if (command == "bill") {
        std::string text;
        std::getline(in >> std::ws, text);
        front.services().setBillText(text);
        return "bill set";
    }
    // A blank line gets an empty reply.
    return command.empty() ? "" : "unknown command '" + command + "'";
}

}  // namespace talvo::sim
