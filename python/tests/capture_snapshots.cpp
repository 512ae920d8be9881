// The C++ side of the Python capture tests: prints every market-data snapshot of a capture
// file as the md library decodes it, one line each: "wall_ns monotonic_ns connection", then
// " member=value" for every member in declaration order. Integers in decimal, doubles as %a
// (exact), texts and single characters as the hex of their bytes up to the NUL.
//   talvo_capture_snapshots FILE
#include <cstdio>
#include <cstring>
#include <vector>

#include "talvo/TALVOCapture.h"
#include "talvo/TALVOCaptureDecode.h"
#include "talvo_gen/RecordMembers.h"

namespace {

void printHex(const char* bytes, size_t width) {
    const void* nul = std::memchr(bytes, '\0', width);
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : width;
    for (size_t i = 0; i < length; ++i) std::printf("%02x", static_cast<unsigned char>(bytes[i]));
}

template <size_t N>
void printValue(const char (&text)[N]) {
    printHex(text, N);
}
[[maybe_unused]] void printValue(char c) { printHex(&c, 1); }
void printValue(long v) { std::printf("%ld", v); }
void printValue(int v) { std::printf("%d", v); }
[[maybe_unused]] void printValue(short v) { std::printf("%d", v); }
void printValue(double v) { std::printf("%a", v); }

void print(const talvo::capture::Record& r, const TALVODepthMarketDataField& s) {
    std::printf("%llu %llu %u", static_cast<unsigned long long>(r.wallNs),
                static_cast<unsigned long long>(r.monotonicNs), r.connection);
#define TALVO_PRINT_MEMBER(Rec, m, Kind, width) \
    std::printf(" %s=", #m);                    \
    printValue(s.m);
    TALVO_RECORD_LAYOUT_TALVODepthMarketDataField(TALVO_PRINT_MEMBER);
#undef TALVO_PRINT_MEMBER
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvo_capture_snapshots FILE\n");
        return 2;
    }
    talvo::capture::Reader reader;
    if (!reader.open(argv[1])) {
        std::fprintf(stderr, "talvo_capture_snapshots: %s: %s\n", argv[1], reader.error());
        return 1;
    }
    std::vector<TALVODepthMarketDataField> snapshots(64);
    talvo::capture::Record r;
    while (reader.next(&r)) {
        size_t count = talvo::capture::decodeSnapshots(r, snapshots.data(), snapshots.size());
        if (count > snapshots.size()) {
            snapshots.resize(count);
            count = talvo::capture::decodeSnapshots(r, snapshots.data(), snapshots.size());
        }
        for (size_t i = 0; i < count && i < snapshots.size(); ++i) print(r, snapshots[i]);
    }
    return 0;
}
