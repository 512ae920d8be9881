// One buffer of the trader's event queue: raw bytes from the front or one
// generated line. Pool nodes circulate between the free ring and the event ring;
// heap nodes are allocated for one use and deleted by the callback task.
#pragma once

#include <cstring>

namespace TALVOAPI {

constexpr unsigned long kNodePayload = 2029;  // bytes a node stores; one more for the NUL
constexpr char kNodeStartsConnection = 1;     // `reserved`: the first bytes of a connection

struct data_node {
    char buffer[kNodePayload + 1];
    unsigned long length;  // bytes stored; kNodePayload while the node is empty
    int heapFlag;          // 1: allocated on its own and deleted after use
    char singleLine;       // 1: exactly one generated line ending in "\r\n"
    char reserved;

    void clear() {
        std::memset(buffer, 0, sizeof buffer);
        length = kNodePayload;
        singleLine = 0;
    }
};

}  // namespace TALVOAPI
