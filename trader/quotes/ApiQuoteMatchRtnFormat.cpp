// Decoder of message 123 (the quote traded return).
#include "trader/quotes/ApiQuoteMatchRtnFormat.h"

#include "public/protocol/OrderLayouts.h"
#include "public/protocol/QuoteLayouts.h"

namespace TALVOAPI {

// Same shape as the accepted-return decoder but with kQuoteMatchLayout: it always returns true,
// and a null line or negative length is read as an empty line.
bool ApiQuoteMatchRtnFormat::SpiFromFront(TALVOQuoteMatchRtnField* rec, int& topicID,
                                          const char* line, int length) {
    if (line == nullptr || length < 0) length = 0;
    DecodeLineWithTopic(kQuoteMatchLayout, line != nullptr ? line : "", static_cast<size_t>(length),
                        rec, &topicID);
    return true;
}

}  // namespace TALVOAPI
