// The md dispatch task: empties the instance's data queue, cuts raw TCP bytes into lines
// (keeping an incomplete tail for the next buffer), takes the library's own lines as they are,
// and dispatches every line by its code, raising the callbacks. One per instance, posted by the
// first successful Init; all its members run on its pool worker (tests may drive process and
// doHandleRsp directly while the task is not running).
#pragma once

#include <cstddef>

#include "public/protocol/DataNode.h"
#include "public/threadpool/CAbstractTask.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOZEPHRAMDAPI {
class TALVOMdSpi;
}  // namespace TALVOZEPHRAMDAPI

namespace TALVOAPI {

class TALVOGlobal;

class DataProcThread : public CAbstractTask {
  public:
    static constexpr size_t kLeftoverChars = 4095;

    explicit DataProcThread(TALVOGlobal* global);
    void run(void* arg) override;

    // One buffer from the queue (its text is changed in place; the caller recycles it).
    void process(data_node* node);
    // One line without "\r\n"; line[length] must be NUL.
    void doHandleRsp(const char* line, int length);
    // The 1015 line: decoded into the reused snapshot, raised, then cleared.
    void handleMktData(const char* line, int length);

    size_t leftoverLength() const { return leftoverLen_; }

  private:
    void dispatchText(char* text, size_t length);

    TALVOZEPHRAMDAPI::TALVOMdSpi* spi_ = nullptr;
    TALVOGlobal* global_;
    char leftover_[kLeftoverChars + 1];
    size_t leftoverLen_ = 0;
    // Leftover joined with a whole buffer: 4095 + 2029 bytes and a NUL.
    char joined_[kLeftoverChars + kNodePayload + 1];
    TALVODepthMarketDataField snapshot_;
};

}  // namespace TALVOAPI
