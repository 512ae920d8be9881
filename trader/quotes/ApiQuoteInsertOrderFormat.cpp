// Decoder of message 121 (the quote accepted return).
#include "trader/quotes/ApiQuoteInsertOrderFormat.h"

#include "public/protocol/OrderLayouts.h"
#include "public/protocol/QuoteLayouts.h"

namespace TALVOAPI {

bool ApiQuoteInsertOrderFormat::FrontRspSpiRecv(TALVOQuoteRtnField* rec, int& topicID,
                                                const char* line, int length) {
    // A null line or a negative length becomes an empty line, so decoding finds no fields and
    // never reads through the null pointer.
    if (line == nullptr || length < 0) length = 0;
    DecodeLineWithTopic(kQuoteReturnLayout, line != nullptr ? line : "",
                        static_cast<size_t>(length), rec, &topicID);
    return true;
}

}  // namespace TALVOAPI
