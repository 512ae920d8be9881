// Small helpers the trade front's handlers share: the client's language, decoding a received
// line with a library layout, and the error line of an answer. Handlers' io thread only.
#pragma once

#include <string>

#include "common/CodeMsgPair.h"
#include "public/wire/LayoutCodec.h"
#include "sim/net/FrontSession.h"
#include "sim/net/LineFields.h"
#include "sim/trade/TradeLines.h"

namespace talvo::sim {

// Texts go out in the language the client announced in its version check (0: Chinese).
inline bool wantsChinese(const FrontSession& session) {
    ClientHello hello = session.hello();
    return hello.received && hello.language == 0;
}

// Decodes the received line into a record by the library's own rules (the decoder wants
// the line NUL-terminated, so it works on a copy).
template <class L>
typename L::Record decodeRequest(const L& layout, const LineFields& fields) {
    std::string line(fields.line());
    typename L::Record record;
    TALVOAPI::DecodeLine(layout, line.c_str(), line.size(), &record);
    return record;
}

// The error answer of `code` for a refused request of this session.
inline std::string refusalLine(int code, const FrontSession& session, long requestID,
                               const std::string& account, const TALVOAPI::CodeMsgPair& entry,
                               const std::string& arg, long localOrderID, long zphOrderID,
                               const std::string& instrumentID) {
    TALVOErrorRtnField error{};
    error.requestID = requestID;
    error.sessionID = session.sessionNumber();
    copyText(error.accountID, account);
    error.nErrorID = entry.code;
    error.localOrderID = localOrderID;
    error.zphOrderID = zphOrderID;
    copyText(error.errorMsg, catalogueText(entry, wantsChinese(session), arg));
    copyText(error.instrumentID, instrumentID);
    return errorLine(code, error);
}

}  // namespace talvo::sim
