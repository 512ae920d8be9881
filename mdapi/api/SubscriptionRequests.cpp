// Market-data and quote-request subscriptions of an md instance. In the TCP modes the lines go
// to the front, which answers them; in the UDP broadcast and multicast modes market-data
// subscriptions change the local filter and are answered locally. Program threads; each call
// returns at once, refusals are also queued as local lines for the dispatch task.
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "mdapi/api/SubscriptionLine.h"
#include "mdapi/global/LocalLines.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/subscriptions/SubscriptionFilter.h"
#include "mdapi/subscriptions/SubscriptionNames.h"
#include "public/protocol/MessageCodes.h"
#include "talvo/TALVOMdApiEx.h"

namespace TALVOZEPHRAMDAPI {

using namespace TALVOAPI;

namespace {

// Every ordinary instrument ID travels in a line of its own; only very short IDs share one.
constexpr size_t kMarketDataLineAbove = 12;
constexpr size_t kQuoteLineAbove = 900;

bool usable(const char* entry) { return entry != nullptr && entry[0] != '\0'; }

bool udpOnlyMode(TALVOGlobal* g) {
    const int mode = g->mode();
    return mode == kModeUdpBroadcast || mode == kModeUdpMulticast;
}

int refuseNullArray(TALVOGlobal* g, int requestID) {
    QueueLocalLine(g, "%d|%d|%d|%s\r\n", md_code::kErrorReturn, requestID, -1, "Null pointer");
    return -1;
}

int refuseNotLoggedIn(TALVOGlobal* g, int requestID) {
    QueueLocalLine(g, "%d|%ld|%d|%s\r\n", md_code::kErrorReturn, static_cast<long>(requestID),
                   NOT_LOGIN.code, NOT_LOGIN.text());
    return NOT_LOGIN.code;
}

// A line break inside an entry would end the line early and let the rest pass as a request
// of its own; such entries are refused like those with "|".
bool breaksLine(const char* entry) { return std::strpbrk(entry, "|\r\n") != nullptr; }

void refuseEntry(TALVOGlobal* g, int requestID) {
    char text[128];
    FormatCatalogueText(text, sizeof text, INVAL_FEILD, "instrumentID");
    QueueLocalLine(g, "%d|%d|%d|%s\r\n", md_code::kErrorReturn, requestID, INVAL_FEILD.code, text);
}

// UDP broadcast and multicast: the filter changes, every entry is answered locally.
int localMarketDataSubscription(TALVOGlobal* g, char** ids, int count, int requestID,
                                bool subscribe) {
    for (int i = 0; i < count; ++i) {
        const char* entry = ids[i];
        if (!usable(entry) || std::strlen(entry) > kFilterEntryMaxChars) continue;
        if (g->filter().apply(entry, subscribe)) break;  // "*" decides for all the rest
    }
    const int code = subscribe ? md_code::kSubscribe : md_code::kUnsubscribe;
    for (int i = 0; i < count; ++i) {
        const char* entry = ids[i];
        if (!usable(entry)) continue;
        QueueLocalLine(g, "%d|%d|%s|%s|%d|%d\r\n", code, requestID, entry, "",
                       GetInstrumentType(entry), -1);
    }
    return 0;
}

int frontMarketDataSubscription(TALVOMdAPIEx* api, TALVOGlobal* g, char** ids, int count,
                                int requestID, bool subscribe) {
    if (g->logins().count() <= 0) return refuseNotLoggedIn(g, requestID);
    int code = md_code::kUnsubscribe;
    if (subscribe) code = g->mode() == kModeUdp ? md_code::kSubscribeMore : md_code::kSubscribe;
    SubscriptionLine line(g, code, requestID, kMarketDataLineAbove);
    bool anyEntry = false;
    for (int i = 0; i < count; ++i) {
        char* entry = ids[i];
        if (!usable(entry)) continue;
        anyEntry = true;
        if (breaksLine(entry)) {
            refuseEntry(g, requestID);
            continue;
        }
        if (std::strstr(entry, "ASP ") != nullptr) {  // combined instrument: its own request
            if (subscribe) {
                (void)api->SubscribeCustomMktData(entry, requestID);
            } else {
                (void)api->UnSubscribeCustomMktData(entry, requestID);
            }
            continue;
        }
        if (line.add(entry) != 0) return -1;
    }
    if (line.pending()) return line.flush();
    if (anyEntry) return 0;
    QueueLocalLine(g, "%d|%d\r\n",
                   subscribe ? md_code::kSubscribeFailed : md_code::kUnsubscribeFailed, requestID);
    return -1;
}

int quoteRequestSubscription(TALVOGlobal* g, char** ids, int count, int requestID, bool subscribe) {
    if (ids == nullptr) return refuseNullArray(g, requestID);
    if (g->logins().count() <= 0) return refuseNotLoggedIn(g, requestID);
    const int code = subscribe ? md_code::kQuoteSubscribe : md_code::kQuoteUnsubscribe;
    SubscriptionLine line(g, code, requestID, kQuoteLineAbove);
    bool anyEntry = false;
    for (int i = 0; i < count; ++i) {
        const char* entry = ids[i];
        if (!usable(entry)) continue;
        anyEntry = true;
        if (std::strpbrk(entry, "\r\n") != nullptr) {
            refuseEntry(g, requestID);
            continue;
        }
        if (line.add(entry) != 0) return -1;
    }
    if (line.pending()) return line.flush();
    if (anyEntry) return 0;
    QueueLocalLine(g, "%d|%d|-1||%d|-1|-1|%s||err\r\n", code, requestID, EMPTY_CONTRACT.code,
                   EMPTY_CONTRACT.text());
    return -1;
}

int marketDataSubscription(TALVOMdAPIEx* api, TALVOGlobal* g, char** ids, int count, int requestID,
                           bool subscribe) {
    if (ids == nullptr) return refuseNullArray(g, requestID);
    if (udpOnlyMode(g)) return localMarketDataSubscription(g, ids, count, requestID, subscribe);
    return frontMarketDataSubscription(api, g, ids, count, requestID, subscribe);
}

}  // namespace

int TALVOMdAPIEx::SubscribeMarketData(char** instrumentIDs, int count, int requestID) {
    return marketDataSubscription(this, global_, instrumentIDs, count, requestID, true);
}

int TALVOMdAPIEx::UnSubscribeMarketData(char** instrumentIDs, int count, int requestID) {
    return marketDataSubscription(this, global_, instrumentIDs, count, requestID, false);
}

int TALVOMdAPIEx::SubscribeForQuoteRsp(char** instrumentIDs, int count, int requestID) {
    return quoteRequestSubscription(global_, instrumentIDs, count, requestID, true);
}

int TALVOMdAPIEx::UnSubscribeForQuoteRsp(char** instrumentIDs, int count, int requestID) {
    return quoteRequestSubscription(global_, instrumentIDs, count, requestID, false);
}

}  // namespace TALVOZEPHRAMDAPI
