// The md dispatch task: serves the instance's front link, which reads the front connection and
// the data queue (raw bytes of UDP unicast datagrams, the library's own lines) and hands each
// whole line here; every line is dispatched by its code through the md rows of the message
// table, raising the callbacks. One per instance, posted by the first successful Init; all its
// members run on its pool worker (tests may drive process and doHandleRsp directly while the
// task is not running).
#pragma once

#include <cstddef>

#include "public/link/LinkClient.h"
#include "public/protocol/DataNode.h"
#include "public/threadpool/CAbstractTask.h"

namespace TALVOAPI {

class TALVOGlobal;

class DataProcThread : public CAbstractTask, private LineSink {
  public:
    explicit DataProcThread(TALVOGlobal* global) : global_(global) {}
    void run(void* arg) override;

    // One buffer as the queue would hand it over (its text is changed in place; the caller
    // recycles it).
    void process(data_node* node);
    // One line without "\r\n"; line[length] must be NUL.
    void doHandleRsp(const char* line, int length);

    // The incomplete line kept from the last raw buffer.
    size_t leftoverLength() const;

  private:
    void frontLine(char* line, size_t length) override;
    void localLine(data_node* node) override;
    void lineDropped(size_t seen, bool fromFront) override;
    void connectionLost(apr_status_t rv, bool current) override;

    TALVOGlobal* global_;
};

}  // namespace TALVOAPI
