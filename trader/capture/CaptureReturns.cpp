// talvo::capture::decodeOrderReturn / decodeTradeReturn (talvo/TALVOCaptureDecode.h): the
// layouts the trader's return callbacks decode with read captured 25 and 26 lines.
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "public/wire/LayoutCodec.h"
#include "public/wire/TerminatedLine.h"
#include "talvo/TALVOCaptureDecode.h"

namespace talvo {
namespace capture {

namespace {

// A received trader line of `code` whose every layout field is there.
template <class L>
bool decodeReturn(const Record& record, long code, const L& layout, typename L::Record* out) {
    if (out == nullptr || record.kind != Kind::kLine || record.direction != Direction::kIn ||
        record.library != Library::kTrader || record.data == nullptr || record.code() != code) {
        return false;
    }
    const TALVOAPI::TerminatedLine copy(record.data, record.length);
    typename L::Record decoded;
    if (TALVOAPI::DecodeLine(layout, copy.c_str(), copy.length(), &decoded) < L::kEntries) {
        return false;
    }
    *out = decoded;
    return true;
}

}  // namespace

bool decodeOrderReturn(const Record& record, TALVOOrderRtnField* out) {
    return decodeReturn(record, TALVOAPI::trade_code::kOrderReturn, TALVOAPI::kOrderReturnLayout,
                        out);
}

bool decodeTradeReturn(const Record& record, TALVOMatchRtnField* out) {
    return decodeReturn(record, TALVOAPI::trade_code::kMatchReturn, TALVOAPI::kMatchReturnLayout,
                        out);
}

}  // namespace capture
}  // namespace talvo
