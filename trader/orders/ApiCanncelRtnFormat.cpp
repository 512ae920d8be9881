// Decoder of message 27 (the cancel return line).
#include "trader/orders/ApiCanncelRtnFormat.h"

#include "public/protocol/OrderLayouts.h"

namespace TALVOAPI {

bool ApiCanncelRtnFormat::SpiFromFront(TALVOOrderCanceledRtnField* rec, int& topicID,
                                       const char* line, int length) {
    // A null line is decoded as empty, and a negative length becomes 0, so both decode zero bytes.
    // The function still returns true.
    if (line == nullptr || length < 0) length = 0;
    DecodeLineWithTopic(kCanceledReturnLayout, line != nullptr ? line : "",
                        static_cast<size_t>(length), rec, &topicID);
    return true;
}

}  // namespace TALVOAPI
