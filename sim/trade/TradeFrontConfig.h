// Settings of the simulated trade front: where it listens and every value it answers with.
// Plain data; a TradeFront keeps a copy that tests may change while it runs (updateConfig).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "sim/net/ListenConfig.h"
#include "sim/trade/AccountConfig.h"
#include "sim/trade/AccountServiceConfig.h"
#include "sim/trade/ReferenceData.h"
#include "sim/trade/VenueConfig.h"

namespace talvo::sim {

// How the front answers a version check.
enum class VersionCheckReply {
    Pass,           // the configured answer as it is
    NoAnswer,       // say nothing (the client's check times out)
    ApiTooOld,      // minimum API version 16: the client's version is refused
    FrontTooOld,    // front version "14.9": the client refuses the front
    NotTradeFront,  // front kind "FRONT_MD"
};

// The fields of the version-check answer, in line order after the code.
struct VersionCheckAnswer {
    std::string frontKind = "FRONT_TRADE";
    std::string keyText = "TalvoSimFrontKey";  // the password-cipher key (16 characters)
    int queryCountLimit = 0;                   // 0: no limit
    int orderCountLimit = 0;                   // 0: no limit
    long queryWindowUs = 0;  // window lengths in microseconds (1000000 = one second)
    long orderWindowUs = 0;
    int minApiVersion = 15;             // 16 or more refuses the client's API
    std::string frontVersion = "15.4";  // "major.minor"; major 14 or less is refused
    std::string queryInterval = "985";  // milliseconds; empty keeps the client's own
};

class VenueLink;

struct TradeFrontConfig {
    ListenConfig listen;
    VersionCheckAnswer versionAnswer;
    VersionCheckReply versionReply = VersionCheckReply::Pass;
    bool answerHeartbeat = true;                  // "1000" is answered with "1000"
    std::chrono::milliseconds frontHeartbeat{0};  // above 0: the front sends "1000" this often
    long firstSessionNumber = 1001;               // the venue's first session number
    // The venue: read once when the front is built (VenueState), not by updateConfig.
    std::vector<SimAccount> accounts = defaultAccounts();
    std::vector<SimInstrument> instruments = defaultInstruments();
    long firstOrderNumber = 1;  // the first zphOrderID (and exchange order number)
    // Starting balance, multipliers, margin and fee rates of the accounts' ledger.
    AccountConfig accountSetup = defaultAccountConfig();
    // Arbitrage instruments, exchange rates and exchange statuses (with their schedule).
    ReferenceData reference = defaultReferenceData();
    // Bank links, bill, notices and equity mode: read once when the front is built.
    AccountServiceConfig services;
    // The trading-day answer (1003); empty: today's local date, YYYYMMDD. updateConfig applies.
    std::string tradingDay;
    // Shared with the md front of the same process: quote requests (120) and trades reach it
    // through this. Null: no md front to tell.
    std::shared_ptr<VenueLink> link;
};

}  // namespace talvo::sim
