// Decoder of the quote accepted return (message 121) into TALVOQuoteRtnField, with the
// private topic number that ends the line. Stateless; callback thread; decodes in place.
#pragma once

#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

class ApiQuoteInsertOrderFormat {
  public:
    // Zeroes *rec, decodes the fields present and stores the topic number in topicID (0 when
    // the line ends before it). Always true: a short line is not an error.
    static bool FrontRspSpiRecv(TALVOQuoteRtnField* rec, int& topicID, const char* line,
                                int length);
};

}  // namespace TALVOAPI
