// The trade front's answer and return lines, encoded from the library's records with the
// library's own wire layouts (public/protocol), so the two sides share one description.
// Each function returns a whole line with "\r\n"; an empty string when it does not fit.
// Stateless; any thread.
#pragma once

#include <string>

#include "common/CodeMsgPair.h"
#include "public/wire/LayoutCodec.h"
#include "sim/trade/VenueOrder.h"
#include "talvo/TALVOApiStruct.h"

namespace talvo::sim {

template <class L>
std::string encodeTradeLine(const L& layout, long code, const typename L::Record& record) {
    char buffer[2048];
    int length = TALVOAPI::EncodeLine(layout, code, record, buffer, sizeof buffer);
    return length < 0 ? std::string() : std::string(buffer, static_cast<size_t>(length));
}

// A catalogue text in the client's language (Chinese when chinese), formatted with arg.
std::string catalogueText(const TALVOAPI::CodeMsgPair& entry, bool chinese,
                          const std::string& arg = {});

// An error answer of `code`: the error record's fields, then "err".
std::string errorLine(int code, const TALVOErrorRtnField& error);

// The answers 1023 (insertion) and 1024 (cancellation) for an order.
std::string insertAnswerLine(const VenueOrder& order, long requestID);
std::string cancelAnswerLine(const VenueOrder& order, long requestID);

// The private returns, ending with their topic ID.
std::string orderReturnLine(const VenueOrder& order, int topic);                           // 25
std::string matchReturnLine(const VenueOrder& order, const VenueTrade& trade, int topic);  // 26
std::string canceledReturnLine(const VenueOrder& order, int topic);                        // 27
std::string eventReturnLine(const VenueEvent& event, int topic);  // 25, 26 or 27 by kind

// The failed-cancellation return 29 (no topic ID): the order as found, or only what the
// request named; reservedInt1 carries the error code and reservedText1 the reason.
std::string errCancelLine(const TALVOErrCancelOrderRtnField& record);

// Copies text into a fixed member, cut to width - 1 and NUL-terminated.
template <size_t N>
void copyText(char (&member)[N], const std::string& text) {
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(member, n);
    member[n] = '\0';
}

}  // namespace talvo::sim
