// The md dispatch task: empties the instance's data queue, cuts raw TCP bytes into lines
// (keeping an incomplete tail for the next buffer), takes the library's own lines as they are,
// and dispatches every line by its code, raising the callbacks. One per instance, posted by the
// first successful Init; all its members run on its pool worker (tests may drive process and
// doHandleRsp directly while the task is not running).
#pragma once

#include <cstddef>

#include "mdapi/connection/TcpConnection.h"
#include "public/link/LineReader.h"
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
    explicit DataProcThread(TALVOGlobal* global);
    void run(void* arg) override;

    // One buffer from the queue (its text is changed in place; the caller recycles it).
    void process(data_node* node);
    // One line without "\r\n"; line[length] must be NUL.
    void doHandleRsp(const char* line, int length);
    // The 1015 line: decoded into the reused snapshot, raised, then cleared.
    void handleMktData(const char* line, int length);

    size_t leftoverLength() const { return reader_.carried(); }

  private:
    TALVOZEPHRAMDAPI::TALVOMdSpi* spi_ = nullptr;
    TALVOGlobal* global_;
    void dispatchQueued();

    LineReader reader_;   // raw buffers queued by hand (tests)
    TcpConnection link_;  // the front connection, read on this task's thread
    TALVODepthMarketDataField snapshot_;
};

}  // namespace TALVOAPI
