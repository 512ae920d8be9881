// Fuzz target: bytes from an md front, queued in buffers as the receive side queues them and
// cut into lines and dispatched by the md dispatch task's own processing, with callbacks that
// do nothing and the instance log on at every level (to /dev/null). libFuzzer's single thread calls
// it; the instance's workers stay idle.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FuzzChunks.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/processing/DataProcThread.h"
#include "public/threadpool/AprInit.h"
#include "talvo/TALVOMdApi.h"

namespace {

struct QuietSpi : TALVOZEPHRAMDAPI::TALVOMdSpi {};

struct Harness {
    Harness() {
        global.setCallback(&spi);
        // Every level logged (to /dev/null): the log lines quote what the front sent.
        global.link().log().open("/dev/null");
        global.setLogLevel(0);
    }
    // Lines the handlers queue themselves are not what is under test here.
    void drain() {
        TALVOAPI::data_node* node = nullptr;
        while (global.link().ring().pop(node)) {
            if (node != nullptr) global.recycle(node);
        }
    }
    bool aprReady = TALVOAPI::EnsureAprInitialized();
    QuietSpi spi;
    TALVOAPI::TALVOGlobal global;
    TALVOAPI::DataProcThread task{&global};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness* h = new Harness;
    bool first = true;
    talvo::fuzz::forEachRead(data, size, TALVOAPI::kNodePayload, [&](const char* read, size_t n) {
        TALVOAPI::data_node* node = h->global.get_ptr();
        std::memcpy(node->buffer, read, n);
        node->length = n;
        node->reserved = first ? TALVOAPI::kNodeStartsConnection : 0;
        first = false;
        h->task.process(node);
        h->global.recycle(node);
    });
    h->drain();
    return 0;
}
