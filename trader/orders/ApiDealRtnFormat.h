// Decoder of the trade return line (message 26) into TALVOMatchRtnField, with the private
// topic number that ends the line. Stateless; runs on the callback thread (and
// in benchmarks); decodes in place, no allocation.
#pragma once

#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

class ApiDealRtnFormat {
  public:
    // Zeroes *rec (orderProperty preset where the record has one), decodes the
    // fields present and stores the topic number in topicID (0 when the line
    // ends before it). Always true: a short line is not an error.
    static bool SpiFromFront(TALVOMatchRtnField* rec, int& topicID, const char* line, int length);
};

}  // namespace TALVOAPI
