// How a fuzz input becomes the reads a socket could deliver: the first byte chooses the read
// size (0: one read of everything; n: reads of n bytes), the rest are the bytes. Splits land
// anywhere, inside a code, between "\r" and "\n" or inside a long line, as on a real socket.
// Used by the fuzz targets only, each on its single fuzzing thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvo::fuzz {

template <class OnRead>
void forEachRead(const uint8_t* data, size_t size, size_t maxRead, OnRead&& onRead) {
    if (size == 0) return;
    size_t step = data[0] == 0 ? maxRead : data[0];
    if (step > maxRead) step = maxRead;
    ++data;
    --size;
    for (size_t at = 0; at < size; at += step) {
        onRead(reinterpret_cast<const char*>(data + at), size - at < step ? size - at : step);
    }
}

}  // namespace talvo::fuzz
