// Decoder of message 1350 (one condition-order query answer).
#include "trader/conditions/ApiQryEXOrderFormat.h"

#include "public/protocol/ConditionLayouts.h"
#include "public/wire/FieldDecode.h"
#include "public/wire/LayoutCodec.h"

namespace TALVOAPI {

bool ApiQryEXOrderFormat::SpiFromFrontPricesTrigger(TALVOQryPricesTriggerField* rec, bool& isLast,
                                                    const char* line, int length) {
    // A null line or a negative length is handled as an empty line.
    if (line == nullptr || length < 0) length = 0;
    ResetRecord(kQryPricesTriggerHead, rec);
    isLast = true;
    FieldScanner scanner(line != nullptr ? line : "", static_cast<size_t>(length));
    // With nothing after the code, the record stays reset and isLast stays true.
    if (scanner.Skip(1) < 1) return true;
    if (DecodeFields(kQryPricesTriggerHead, scanner, rec) <
        decltype(kQryPricesTriggerHead)::kEntries)
        return true;
    FieldView flag;
    if (!scanner.Next(&flag)) return true;
    // Only a flag of exactly 1 marks the last record; for example, 0 or 2 gives false.
    isLast = FieldToInt(flag) == 1;
    // The tail is optional, and its absent fields stay reset.
    DecodeFields(kQryPricesTriggerTail, scanner, rec);
    return true;
}

}  // namespace TALVOAPI
