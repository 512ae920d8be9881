// Decoder of the price-triggered order return (message 131) into TALVOPricesTriggerRtnField.
// The line carries no topic number. Stateless; callback thread; decodes in place.
#pragma once

#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

class ApiRtnPriceOrderFormat {
  public:
    // Zeroes *rec and decodes the fields present. Always true: a short line is not an error.
    static bool SpiFromFrontPricesTrigger(TALVOPricesTriggerRtnField* rec, const char* line,
                                          int length);
};

}  // namespace TALVOAPI
