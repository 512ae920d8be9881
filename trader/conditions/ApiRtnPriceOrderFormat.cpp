// Decoder of message 131 (the price-triggered order return).
#include "trader/conditions/ApiRtnPriceOrderFormat.h"

#include "public/protocol/ConditionLayouts.h"
#include "public/wire/LayoutCodec.h"

namespace TALVOAPI {

bool ApiRtnPriceOrderFormat::SpiFromFrontPricesTrigger(TALVOPricesTriggerRtnField* rec,
                                                       const char* line, int length) {
    // A null line or a negative length is decoded as an empty line.
    if (line == nullptr || length < 0) length = 0;
    // DecodeLine fills only the fields that are present; its count is ignored, and true is always
    // returned.
    DecodeLine(kPricesTriggerReturnLayout, line != nullptr ? line : "", static_cast<size_t>(length),
               rec);
    return true;
}

}  // namespace TALVOAPI
