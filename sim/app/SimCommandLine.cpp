// Command line of talvo-front-sim (see SimCommandLine.h).
#include "sim/app/SimCommandLine.h"

#include <arpa/inet.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "sim/app/AccountOptions.h"
#include "sim/app/AccountServiceOptions.h"
#include "sim/app/VenueFiles.h"
#include "sim/md/MdReplay.h"
#include "sim/net/FrontAddress.h"

namespace talvo::sim {
namespace {

// from_chars takes the whole text or nothing, so leading blanks, a '+', trailing characters and a
// value too large for long (errc::result_out_of_range) all fail. The value must then lie in [min,
// max]. out is written only on success.
bool parseNumber(const std::string& text, long min, long max, long& out) {
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

// A value that goes into an answer line must not break the line apart.
bool isFieldSafe(const std::string& text) {
    // Blanks and tabs pass here, unlike the bank-field check, so a key or bill text may hold
    // spaces.
    return text.find_first_of("|\r\n") == std::string::npos;
}

// Wants exactly four comma-separated numbers, each 0 to 2147483647, such as "10,5,1000000,0". The
// first three fields must end at a comma and the fourth must not: "1,2,3" fails at i = 2, where no
// comma follows, and "1,2,3,4,5" fails at i = 3, where one does. answer is written only after all
// four fields parse, so a refused text leaves it unchanged.
bool parseRateLimits(const std::string& text, VersionCheckAnswer& answer) {
    long values[4] = {};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',', start);
        bool last = i == 3;
        if (last != (comma == std::string::npos)) return false;
        std::string part = text.substr(start, last ? std::string::npos : comma - start);
        if (!parseNumber(part, 0, 2147483647L, values[i])) return false;
        // On the last pass comma is npos and start wraps to 0, but the loop ends before start is
        // read again.
        start = comma + 1;
    }
    // The counts are narrowed to int, which the 2147483647 cap makes exact.
    answer.queryCountLimit = static_cast<int>(values[0]);
    answer.orderCountLimit = static_cast<int>(values[1]);
    answer.queryWindowUs = values[2];
    answer.orderWindowUs = values[3];
    return true;
}

// Wants eight ASCII digits and nothing else; there is no calendar check, so "20261399" passes.
bool isDate(const std::string& text) {
    return text.size() == 8 && text.find_first_not_of("0123456789") == std::string::npos;
}

// An unknown mode returns false and leaves reply unchanged.
bool parseCheck(const std::string& text, VersionCheckReply& reply) {
    if (text == "pass")
        reply = VersionCheckReply::Pass;
    else if (text == "none")
        reply = VersionCheckReply::NoAnswer;
    else if (text == "api-too-old")
        reply = VersionCheckReply::ApiTooOld;
    else if (text == "front-too-old")
        reply = VersionCheckReply::FrontTooOld;
    else if (text == "not-trade")
        reply = VersionCheckReply::NotTradeFront;
    else
        return false;
    return true;
}

// strtol in base 10 must consume the whole text and give 1 to 65535. strtol skips leading blanks
// and takes a sign, so " 80" and "+80" pass, while "80x", "" and "0" fail. port is written only on
// success.
bool parseUdpPort(const std::string& text, int& port) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

// GROUP:PORT[,INTERFACE]
bool parseMulticastOption(const std::string& text, MdUdpConfig& udp) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    std::string rest = text.substr(colon + 1);
    const size_t comma = rest.find(',');
    std::string interfaceAddress = "127.0.0.1";
    if (comma != std::string::npos) {
        interfaceAddress = rest.substr(comma + 1);
        rest.resize(comma);
    }
    in_addr group{};
    in_addr local{};
    if (inet_pton(AF_INET, text.substr(0, colon).c_str(), &group) != 1 ||
        inet_pton(AF_INET, interfaceAddress.c_str(), &local) != 1 ||
        (ntohl(group.s_addr) >> 28) != 0xE || !parseUdpPort(rest, udp.groupPort)) {
        return false;
    }
    // The addresses are stored as the text given, and only once every check has passed.
    udp.group = text.substr(0, colon);
    udp.groupInterface = interfaceAddress;
    return true;
}

// "max" (0: no waiting) or a factor above 0.
bool parseSpeed(const std::string& text, double& speed) {
    // 0 marks "max", which is why a typed factor must be above 0: "0" and "-1" are refused, and
    // "0.5" replays half as fast as recorded. strtod must use the whole text, and inf and NaN are
    // refused.
    if (text == "max") {
        speed = 0;
        return true;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value) || !(value > 0)) return false;
    speed = value;
    return true;
}

// The replay options belong together: --speed and --loop need --replay, --replay needs --md;
// the file is read here so that a bad one stops the program before it listens.
bool finishReplayOptions(SimOptions& options, bool speedGiven, std::string& error) {
    // Runs once after the whole command line is read, since --replay, --speed, --loop,
    // --replay-start and --md may come in any order.
    MdReplayConfig& replay = options.md.replay;
    if (options.replayPath.empty()) {
        // --loop, --replay-start or a given --speed without --replay is an error rather than being
        // ignored.
        if (speedGiven || replay.loop || !options.replayStart.empty()) {
            error = "--speed, --loop and --replay-start need --replay";
            return false;
        }
        return true;
    }
    // Broadcast and multicast receivers never subscribe at the front: those replays start at
    // once unless told otherwise.
    const bool broadcasts = options.md.udp.broadcastPort > 0 || options.md.udp.groupPort > 0;
    // --replay-start "" is stored as "-", so an empty replayStart here is not an explicit empty
    // value. It becomes "now" when a UDP output is set, otherwise "subscribe"; any other text, "-"
    // included, fails the next check.
    if (options.replayStart.empty()) options.replayStart = broadcasts ? "now" : "subscribe";
    if (options.replayStart != "now" && options.replayStart != "subscribe") {
        error = "--replay-start wants subscribe or now";
        return false;
    }
    replay.startAtFirstSubscription = options.replayStart == "subscribe";
    // This is checked after the start mode, so a bad --replay-start is reported before a missing
    // --md.
    if (!options.runMd) {
        error = "--replay needs --md (the md front publishes the replay)";
        return false;
    }
    // The file is loaded before anything listens. On failure replay.replay keeps its old value,
    // and the error gives the loader's reason after the path.
    auto loaded = std::make_shared<MdReplay>();
    std::string why;
    if (!loaded->load(options.replayPath, why)) {
        error = "--replay " + options.replayPath + ": " + why;
        return false;
    }
    replay.replay = std::move(loaded);
    return true;
}

}  // namespace

const char* simUsage() {
    return "usage: talvo-front-sim [options]\n"
           "  --trade tcp://HOST:PORT   run the trade front there (default tcp://127.0.0.1:17001;\n"
           "                            port 0 picks a free port)\n"
           "  --md tcp://HOST:PORT      also run the md front there (loopback only), publishing\n"
           "                            its feed every 500 ms\n"
           "  --md-udpb PORT            with --md: also broadcast binary snapshots of every\n"
           "                            instrument to 127.255.255.255:PORT\n"
           "  --md-udpm GROUP:PORT[,INTERFACE]  with --md: also send them to the multicast\n"
           "                            group through INTERFACE (default 127.0.0.1, loopback)\n"
           "  --replay FILE             with --md: publish the md market data of a capture file\n"
           "                            (TALVO_CAPTURE) instead of the random walk, to TCP and\n"
           "                            \"udp\" subscribers and the --md-udpb/--md-udpm outputs,\n"
           "                            in recorded order; replayed instruments are added to\n"
           "                            the venue (exchange as recorded, tick guessed from the\n"
           "                            prices). Venue trades do not show in the replay\n"
           "  --speed N|max             replay N times as fast as recorded (default 1; N may\n"
           "                            be fractional, above 0); max: no waiting\n"
           "  --loop                    start the replay again from the first snapshot at the\n"
           "                            end (without it the replay stops; the fronts go on)\n"
           "  --replay-start subscribe|now  begin the replay when a session first subscribes\n"
           "                            to market data (the default), or at once (the default\n"
           "                            with --md-udpb or --md-udpm, whose receivers never\n"
           "                            subscribe at the front)\n"
           "  --account ID:PASSWORD     an account that may log in (repeatable); IDs are padded\n"
           "                            with '0' to 12 characters. Without --account and\n"
           "                            --config: 000000000123 with password \"secret\".\n"
           "                            Other local users can see a command line: prefer\n"
           "                            --config with a file only you can read\n"
           "  --config FILE             accounts, one \"account ID PASSWORD\" per line\n"
           "                            ('#' starts a comment line)\n"
           "  --instruments FILE        instruments, one \"EXCHANGE INSTRUMENT TICK\" per line\n"
           "                            (default CFFEX IF2612 0.2, SHFE cu2601 10,\n"
           "                            DCE m2605 1, CZCE SR605 1)\n"
           "  --trading-day YYYYMMDD    the trading-day answer (default today's date)\n"
           "  --key TEXT                cipher key text of the version-check answer\n"
           "                            (default TalvoSimFrontKey)\n"
           "  --query-interval MS       query interval of the answer (default 985; '' leaves it "
           "out)\n"
           "  --rate-limits Q,O,QW,OW   query and order count limits and their window lengths\n"
           "                            in microseconds, 1000000 = one second\n"
           "                            (default 0,0,0,0: no limits)\n"
           "  --check MODE              answer version checks with: pass (default), none,\n"
           "                            api-too-old, front-too-old, not-trade\n"
           "  --front-heartbeat MS      send \"1000\" to every client this often (default 0: "
           "never)\n"
           "  --starting-cash AMOUNT    every account's balance at start (default 1000000)\n"
           "  --rates I:MULT:MARGIN:FEE contract multiplier, margin rate and fee rate (of the\n"
           "                            turnover) of instrument I (repeatable)\n"
           "  --exchange-status MS:EXCHANGE:STATUS[:INSTRUMENT]\n"
           "                            push an exchange status change (1006) MS after start\n"
           "                            (repeatable); with --control, a line\n"
           "                            \"status EXCHANGE STATUS\" on standard input pushes one\n"
           "  --bank ACCOUNT:BANKID:BANKACCOUNT:PASSWORD[:CURRENCY]\n"
           "                            a bank account linked to a futures account for\n"
           "                            transfers (repeatable). Without --bank and --banks:\n"
           "                            000000000123 with B01:6222000000000001, password\n"
           "                            \"654321\", CNY. Prefer --banks with a file only you can "
           "read\n"
           "  --banks FILE              bank links, one \"bank ACCOUNT BANKID BANKACCOUNT\n"
           "                            PASSWORD [CURRENCY]\" per line\n"
           "  --bill-text TEXT          the settlement bill of every account (at most 1023\n"
           "                            characters; default: a generated bill of ~1000)\n"
           "  --equity-mode N           the equity computation mode answered to 1081 (1)\n"
           "  --control                 read commands from standard input: \"status EXCHANGE\n"
           "                            STATUS [INSTRUMENT]\", \"repeal SERIAL\",\n"
           "                            \"notice TYPE TITLE MESSAGE\", \"bill TEXT\"\n"
           "  --allow-non-loopback      allow a listen address other than loopback\n"
           "  --verbose                 log connections and ignored lines to stderr\n"
           "  --help                    show this text\n"
           "Prints \"listening trade tcp://HOST:PORT\" (and \"listening md ...\") once listening;\n"
           "runs until SIGINT or SIGTERM. Passwords are never printed.\n"
           "Price-triggered condition orders (1321) are held until a trade of their\n"
           "instrument meets the condition, then placed as an ordinary order:\n"
           "  compareFlag     1 last >= comparePrice, 2 last <= comparePrice,\n"
           "                  3 last > comparePrice, 4 last < comparePrice\n"
           "  priceReference  1 the last trade price (the only one kept)\n"
           "  breakDownTimes  trades meeting the condition before it fires (0 and 1: the first)\n"
           "Market-maker quotes (1121) rest as a bid and an ask and trade like orders.\n"
           "During a replay the venue keeps each instrument's last replayed best bid and ask\n"
           "(BidPrice1/BidVolume1, AskPrice1/AskVolume1) as a market outside the venue:\n"
           "  a buy at or above AskPrice1 trades at AskPrice1, a sell at or below BidPrice1\n"
           "  at BidPrice1, up to the recorded volume there (what orders took of it is gone\n"
           "  until the next snapshot); the venue's own orders and the recorded level meet\n"
           "  an order best price first, the venue's first at an equal price;\n"
           "  what does not trade rests, and trades at its own price, best first, when a\n"
           "  later snapshot's AskPrice1 (for a buy) or BidPrice1 (for a sell) reaches it,\n"
           "  up to that snapshot's volume.\n";
}

// Sets the trade listen defaults, then applies the arguments left to right, so a repeated scalar
// option keeps its last value. Accounts and bank links collect in local lists and replace the
// trade config's lists only when given. Cross-option checks run after the loop, so
// --allow-non-loopback and --md may come after the options they govern. On failure, options may
// already be partly filled.
bool parseSimCommandLine(const std::vector<std::string>& args, SimOptions& options,
                         std::string& error) {
    options.trade.listen.host = "127.0.0.1";
    options.trade.listen.port = kDefaultTradePort;
    std::vector<SimAccount> accounts;
    bool accountsGiven = false;
    std::vector<SimBankLink> banks;
    bool banksGiven = false;
    bool speedGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value and moves i past it, so the loop never reads it as
        // an option; at the end of args it reports "ARG needs a value". Branches that test
        // !value(v) || ... then overwrite that reason with their own, so a final "--md-udpb"
        // reports "--md-udpb wants a PORT (1-65535)".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // v is fresh on each pass, so no option sees an earlier option's value.
        std::string v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--allow-non-loopback") {
            options.trade.listen.allowNonLoopback = true;
        } else if (arg == "--trade") {
            if (!value(v)) return false;
            auto address = parseFrontAddress(v);
            if (!address) {
                error = "bad trade front address '" + v + "' (want tcp://HOST:PORT)";
                return false;
            }
            options.trade.listen.host = address->host;
            options.trade.listen.port = address->port;
        } else if (arg == "--md") {
            if (!value(v)) return false;
            auto address = parseFrontAddress(v);
            // The md front must listen on loopback even with --allow-non-loopback.
            if (!address || !isLoopbackHost(address->host)) {
                error = "--md wants tcp://LOOPBACK-HOST:PORT";
                return false;
            }
            options.runMd = true;
            options.md.listen.host = address->host;
            options.md.listen.port = address->port;
            // --md also sets the feed period to 500 ms; no option here changes it.
            options.md.feed.period = std::chrono::milliseconds(500);
        } else if (arg == "--md-udpb") {
            if (!value(v) || !parseUdpPort(v, options.md.udp.broadcastPort)) {
                error = "--md-udpb wants a PORT (1-65535)";
                return false;
            }
        } else if (arg == "--md-udpm") {
            if (!value(v) || !parseMulticastOption(v, options.md.udp)) {
                error = "--md-udpm wants GROUP:PORT[,INTERFACE] (group 224.0.0.0-239.255.255.255)";
                return false;
            }
        } else if (arg == "--replay") {
            if (!value(v)) return false;
            // An empty path is refused here because finishReplayOptions reads an empty replayPath
            // as no replay.
            if (v.empty()) {
                error = "--replay wants a capture FILE";
                return false;
            }
            options.replayPath = v;
        } else if (arg == "--speed") {
            if (!value(v) || !parseSpeed(v, options.md.replay.speed)) {
                error = "--speed wants a factor above 0 or max";
                return false;
            }
            speedGiven = true;
        } else if (arg == "--replay-start") {
            if (!value(v)) return false;
            // "-" marks an explicitly empty value, so finishReplayOptions refuses it instead of
            // taking it as not given.
            options.replayStart = v.empty() ? "-" : v;
        } else if (arg == "--loop") {
            options.md.replay.loop = true;
        } else if (arg == "--account") {
            if (!value(v)) return false;
            SimAccount account;
            // This overload reads ID:PASSWORD into a SimAccount; it is not the four-argument one
            // of AccountOptions used further down.
            if (!parseAccountOption(v, account, error)) return false;
            accounts.push_back(account);
            accountsGiven = true;
        } else if (arg == "--config") {
            // --account and --config append to the same list in command-line order.
            if (!value(v) || !readAccountsFile(v, accounts, error)) return false;
            accountsGiven = true;
        } else if (arg == "--bank") {
            SimBankLink link;
            if (!value(v) || !parseBankOption(v, link, error)) return false;
            banks.push_back(link);
            banksGiven = true;
        } else if (arg == "--banks") {
            if (!value(v) || !readBanksFile(v, banks, error)) return false;
            banksGiven = true;
        } else if (arg == "--bill-text") {
            if (!value(v)) return false;
            // Allows 1023 characters at most; blanks pass isFieldSafe here, while '|', CR and LF
            // do not.
            if (v.size() > 1023 || !isFieldSafe(v)) {
                error = "--bill-text wants at most 1023 characters without '|', CR or LF";
                return false;
            }
            options.trade.services.billText = v;
        } else if (arg == "--equity-mode") {
            long mode = 0;
            // The lower bound is -2147483647, so -2147483648 is refused although it fits int.
            if (!value(v) || !parseNumber(v, -2147483647L, 2147483647L, mode)) {
                error = "--equity-mode wants a number";
                return false;
            }
            options.trade.services.equityMode = static_cast<int>(mode);
        } else if (arg == "--control") {
            options.control = true;
        } else if (arg == "--instruments") {
            if (!value(v) || !readInstrumentsFile(v, options.trade.instruments, error)) {
                return false;
            }
        } else if (arg == "--trading-day") {
            if (!value(v)) return false;
            if (!isDate(v)) {
                error = "--trading-day wants YYYYMMDD";
                return false;
            }
            options.trade.tradingDay = v;
        } else if (arg == "--key") {
            if (!value(v)) return false;
            if (!isFieldSafe(v)) {
                error = "--key must not contain '|', CR or LF";
                return false;
            }
            options.trade.versionAnswer.keyText = v;
        } else if (arg == "--query-interval") {
            if (!value(v)) return false;
            long ms = 0;
            // An empty value passes and is stored as empty; any other value is stored as typed, so
            // "0985" stays "0985", and ms serves only for the check.
            if (!v.empty() && !parseNumber(v, 0, 2147483647L, ms)) {
                error = "--query-interval wants milliseconds";
                return false;
            }
            options.trade.versionAnswer.queryInterval = v;
        } else if (arg == "--rate-limits") {
            if (!value(v)) return false;
            if (!parseRateLimits(v, options.trade.versionAnswer)) {
                error = "--rate-limits wants four numbers Q,O,QW,OW";
                return false;
            }
        } else if (arg == "--check") {
            if (!value(v)) return false;
            if (!parseCheck(v, options.trade.versionReply)) {
                error = "unknown --check mode '" + v + "'";
                return false;
            }
        } else if (arg == "--front-heartbeat") {
            if (!value(v)) return false;
            long ms = 0;
            // Allows 0 to 86400000 ms; the usage text gives 0 as never.
            if (!parseNumber(v, 0, 86400000L, ms)) {
                error = "--front-heartbeat wants milliseconds";
                return false;
            }
            options.trade.frontHeartbeat = std::chrono::milliseconds(ms);
        } else if (isAccountOption(arg)) {
            if (!value(v) || !parseAccountOption(arg, v, options.trade, error)) return false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Without --account, --config, --bank or --banks, the lists already in options.trade stay as
    // they are.
    if (accountsGiven) options.trade.accounts = accounts;
    if (banksGiven) options.trade.services.bankLinks = banks;
    const MdUdpConfig& udp = options.md.udp;
    // The UDP outputs need --md, whatever order the options came in.
    if ((udp.broadcastPort > 0 || udp.groupPort > 0) && !options.runMd) {
        error = "--md-udpb and --md-udpm need --md";
        return false;
    }
    // --allow-non-loopback, kept on the trade listen settings, also permits a non-loopback
    // multicast interface.
    if (udp.groupPort > 0 && !options.trade.listen.allowNonLoopback &&
        !isLoopbackHost(udp.groupInterface)) {
        error = "--md-udpm sends through a loopback interface only (--allow-non-loopback)";
        return false;
    }
    // This is checked after the loop, so --allow-non-loopback may come after --trade.
    if (!options.trade.listen.allowNonLoopback && !isLoopbackHost(options.trade.listen.host)) {
        error = "refusing non-loopback address " + options.trade.listen.host +
                " (use --allow-non-loopback)";
        return false;
    }
    // The replay checks and the file load come last, after every address check.
    return finishReplayOptions(options, speedGiven, error);
}

}  // namespace talvo::sim
