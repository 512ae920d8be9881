// The account queries: capital (1030), positions (1031) and position details (1041),
// answered from the venue's AccountBook for the account the session is logged in with.
// Positions and details end with the last-record flag.
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/QueryAnswerLines.h"
#include "trader/layouts/AccountQueryLayouts.h"
#include "trader/queries/QueryCodes.h"

namespace talvo::sim {

namespace code = TALVOAPI::query_code;

void registerAccountQueryHandlers(LineDispatcher& table, TradeFront& front) {
    table.set(code::kCapital, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryCapitalLayout, f);
        auto account = loggedInAccount(session, req.accountID);
        if (!account) {
            session.send(refusalLine(code::kCapital, session, req.lRequestID, req.accountID,
                                     TALVOAPI::NOT_LOGIN, "", -1, -1, ""));
            return;
        }
        TALVOCapitalInfoRtnField c = front.venue().accounts().capital(*account);
        c.requestID = req.lRequestID;
        session.send(encodeTradeLine(TALVOAPI::kCapitalAnswerLayout, code::kCapital, c));
    });

    table.set(code::kPosition, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryPositionLayout, f);
        auto account = loggedInAccount(session, req.accountID);
        if (!account) {
            session.send(refusalLine(code::kPosition, session, req.lRequestID, req.accountID,
                                     TALVOAPI::NOT_LOGIN, "", 0, 0, req.instrumentID));
            return;
        }
        auto records = front.venue().accounts().positions(*account, req.instrumentID);
        for (auto& r : records) r.lRequestID = req.lRequestID;
        TALVOPositionInfoRtnField empty{};
        empty.lRequestID = req.lRequestID;
        copyText(empty.accountID, *account);
        copyText(empty.instrumentID, req.instrumentID);
        sendRecords(session, TALVOAPI::kPositionAnswerLayout, code::kPosition, records,
                    TALVOAPI::kPositionFlagField, empty);
    });

    table.set(code::kPositionDetail, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryPositionDetailLayout, f);
        auto account = loggedInAccount(session, req.accountID);
        if (!account) {
            session.send(refusalLine(code::kPositionDetail, session, req.lRequestID,
                                     req.accountID, TALVOAPI::NOT_LOGIN, "", -1, -1,
                                     req.instrumentID));
            return;
        }
        auto records = front.venue().accounts().positionDetails(*account, req.instrumentID);
        for (auto& r : records) r.lRequestID = req.lRequestID;
        TALVOPositionDetailRtnField empty{};
        empty.lRequestID = req.lRequestID;
        copyText(empty.accountID, *account);
        copyText(empty.instrumentID, req.instrumentID);
        sendRecords(session, TALVOAPI::kPositionDetailAnswerLayout, code::kPositionDetail,
                    records, TALVOAPI::kPositionDetailFlagField, empty);
    });
}

}  // namespace talvo::sim
