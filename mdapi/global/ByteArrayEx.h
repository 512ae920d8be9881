// A fixed-size, zero-terminated text key (an instrument ID) for ordered sets: compared as
// plain C strings. Value type; whoever holds it owns it.
#pragma once

#include <cstddef>
#include <cstring>

namespace TALVOAPI {

template <size_t N>
struct BYTEARRAYEx {
    char data[N + 1] = {};

    BYTEARRAYEx() = default;
    explicit BYTEARRAYEx(const char* text) {
        if (text != nullptr) std::strncpy(data, text, N);
    }
    bool operator<(const BYTEARRAYEx& other) const { return std::strcmp(data, other.data) < 0; }
    bool operator==(const BYTEARRAYEx& other) const { return std::strcmp(data, other.data) == 0; }
};

}  // namespace TALVOAPI
