// The account queries: capital (1030), positions (1031) and position details (1041),
// answered from the venue's AccountBook for the account the session is logged in with.
// Positions and details end with the last-record flag.
#include "public/protocol/AccountQueryLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/QueryAnswerLines.h"

namespace talvo::sim {

namespace code = TALVOAPI::trade_code;

// Each handler captures `front` by reference, so the TradeFront must outlive the dispatcher table.
// Every handler first checks the request's account through loggedInAccount; an empty result means
// a NOT_LOGIN refusal and nothing else is sent.
void registerAccountQueryHandlers(LineDispatcher& table, TradeFront& front) {
    table.set(code::kQryCapital, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryCapitalLayout, f);
        auto account = loggedInAccount(session, req.accountID);
        if (!account) {
            // The capital refusal passes -1 for localOrderID and zphOrderID and no instrument. The
            // position refusal below passes 0 and 0 and echoes the instrument, so the refusals are
            // not interchangeable.
            session.send(refusalLine(code::kQryCapital, session, req.lRequestID, req.accountID,
                                     TALVOAPI::NOT_LOGIN, "", -1, -1, ""));
            return;
        }
        TALVOCapitalInfoRtnField c = front.venue().accounts().capital(*account);
        // The request ID is stamped after the book builds the record, so whatever the book put in
        // `requestID` is overwritten. This record uses `requestID`, while the position records use
        // `lRequestID`.
        c.requestID = req.lRequestID;
        session.send(encodeTradeLine(TALVOAPI::kCapitalAnswerLayout, code::kQryCapital, c));
    });

    table.set(code::kQryPosition, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryPositionLayout, f);
        auto account = loggedInAccount(session, req.accountID);
        if (!account) {
            session.send(refusalLine(code::kQryPosition, session, req.lRequestID, req.accountID,
                                     TALVOAPI::NOT_LOGIN, "", 0, 0, req.instrumentID));
            return;
        }
        auto records = front.venue().accounts().positions(*account, req.instrumentID);
        // Each record gets the request ID so the client can match every position line to its
        // query.
        for (auto& r : records) r.lRequestID = req.lRequestID;
        // The placeholder handed to sendRecords with the flag field carries the request ID, the
        // normalised account and the asked instrument, addressed like a real record.
        TALVOPositionInfoRtnField empty{};
        empty.lRequestID = req.lRequestID;
        copyText(empty.accountID, *account);
        copyText(empty.instrumentID, req.instrumentID);
        sendRecords(session, TALVOAPI::kPositionAnswerLayout, code::kQryPosition, records,
                    TALVOAPI::kPositionFlagField, empty);
    });

    table.set(code::kQryPositionDetail, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryPositionDetailLayout, f);
        auto account = loggedInAccount(session, req.accountID);
        if (!account) {
            session.send(refusalLine(code::kQryPositionDetail, session, req.lRequestID,
                                     req.accountID, TALVOAPI::NOT_LOGIN, "", -1, -1,
                                     req.instrumentID));
            return;
        }
        // Details follow the same steps as positions: filter by the requested instrument, stamp
        // the request ID, and pass an addressed placeholder and the detail flag field to
        // sendRecords.
        auto records = front.venue().accounts().positionDetails(*account, req.instrumentID);
        for (auto& r : records) r.lRequestID = req.lRequestID;
        TALVOPositionDetailRtnField empty{};
        empty.lRequestID = req.lRequestID;
        copyText(empty.accountID, *account);
        copyText(empty.instrumentID, req.instrumentID);
        sendRecords(session, TALVOAPI::kPositionDetailAnswerLayout, code::kQryPositionDetail,
                    records, TALVOAPI::kPositionDetailFlagField, empty);
    });
}

}  // namespace talvo::sim
