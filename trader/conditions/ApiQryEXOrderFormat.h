// Decoder of one condition-order query answer line (message 1350) into
// TALVOQryPricesTriggerField, with the last-record flag the line carries in its 29th field.
// Stateless; callback thread; decodes in place.
#pragma once

#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

class ApiQryEXOrderFormat {
  public:
    // Zeroes *rec and decodes the fields present. isLast is true when field 29 holds 1 or
    // the line ends before it, false otherwise. Always true: a short line is not an error.
    static bool SpiFromFrontPricesTrigger(TALVOQryPricesTriggerField* rec, bool& isLast,
                                          const char* line, int length);
};

}  // namespace TALVOAPI
