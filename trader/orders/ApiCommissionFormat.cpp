// Decoder of message 25 (the order return line).
#include "trader/orders/ApiCommissionFormat.h"

#include "public/protocol/OrderLayouts.h"

namespace TALVOAPI {

bool ApiCommissionFormat::SpiFromFront(TALVOOrderRtnField* rec, int& topicID, const char* line,
                                       int length) {
    // A null line or negative length decodes as an empty line of zero bytes. The function still
    // returns true.
    if (line == nullptr || length < 0) length = 0;
    DecodeLineWithTopic(kOrderReturnLayout, line != nullptr ? line : "",
                        static_cast<size_t>(length), rec, &topicID);
    return true;
}

}  // namespace TALVOAPI
