// Fuzz target: bytes from a trade front, cut by the trader's line reader and dispatched by
// code to the real handlers of a session whose callbacks do nothing. Record dumps are on (to
// /dev/null), so the formatter reads every decoded field. libFuzzer's single thread calls it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzChunks.h"
#include "public/link/FrontLink.h"
#include "public/protocol/DataNode.h"
#include "public/threadpool/AprInit.h"
#include "public/threadpool/ThreadId.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CCallBackTask.h"

namespace {

struct QuietSpi : TALVOZEPHRAAPI::TALVOTraderSpi {};

struct Harness {
    Harness() {
        TALVOAPI::EnsureAprInitialized();
        session.setCallback(&spi);
        // Lines the handlers queue are dropped, not waited for, when the queue is full: no
        // callback thread runs to make room.
        session.OpenApiLog("/dev/null");
    }
    // Generated lines (local errors and the like) are not what is under test here.
    void drain() {
        TALVOAPI::data_node* node = nullptr;
        while (session.link().ring().pop(node)) {
            if (node != nullptr) session.link().ring().recycle(node);
        }
    }
    QuietSpi spi;
    TALVOAPI::CSessionHandle session;
    TALVOAPI::CCallBackTask task{&session};
    std::vector<char> buffer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness* h = new Harness;
    h->task.startConnection();
    talvo::fuzz::forEachRead(data, size, TALVOAPI::kNodePayload, [](const char* read, size_t n) {
        h->buffer.assign(read, read + n);
        h->buffer.push_back('\0');
        h->task.consumeRaw(h->buffer.data(), n);
    });
    h->drain();
    return 0;
}
