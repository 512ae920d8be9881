// Decoder of message 26 (the trade return line).
#include "trader/orders/ApiDealRtnFormat.h"

#include "public/protocol/OrderLayouts.h"

namespace TALVOAPI {

bool ApiDealRtnFormat::SpiFromFront(TALVOMatchRtnField* rec, int& topicID, const char* line,
                                    int length) {
    // A null line or negative length decodes zero bytes. As the header states, topicID is then 0
    // and the result is true.
    if (line == nullptr || length < 0) length = 0;
    DecodeLineWithTopic(kMatchReturnLayout, line != nullptr ? line : "",
                        static_cast<size_t>(length), rec, &topicID);
    return true;
}

}  // namespace TALVOAPI
