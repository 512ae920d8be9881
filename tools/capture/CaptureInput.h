// One capture file read from its start for a talvo-capture command, which tells at the end
// whether the file was read whole or stopped at a damaged record.
#pragma once

#include <cstdint>

#include "talvo/TALVOCapture.h"

namespace talvo_capture_tool {

class CaptureInput {
  public:
    // False (and the reason on standard error) when the file cannot be read as a capture.
    bool open(const char* path);
    bool next(talvo::capture::Record* out) { return reader_.next(out); }
    // After the last record: 0 when the whole file was read; 1, with the place on standard
    // error, when a damaged or cut record ended the reading early.
    int finish();

  private:
    talvo::capture::Reader reader_;
    const char* path_ = "";
    uint64_t size_ = 0;
};

}  // namespace talvo_capture_tool
