// talvo-capture: prints what a capture file holds.
//   talvo-capture cat FILE    one line per record: UTC time, direction, connection, code, line
//                             (a UDP datagram: its size)
//   talvo-capture stats FILE  the lines per direction and code, the datagrams, the connections,
//                             the lost lines
// Exit status: 0, 1 when the file cannot be read, 2 on a usage error.
#include <talvo/TALVOCapture.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <utility>

namespace {

using talvo::capture::Direction;
using talvo::capture::Kind;
using talvo::capture::Record;

int usage() {
    std::fprintf(stderr,
                 "usage: talvo-capture cat FILE     the records, one a line\n"
                 "       talvo-capture stats FILE   counts per code, connections, lost lines\n");
    return 2;
}

void printTime(uint64_t wallNs) {
    const time_t seconds = static_cast<time_t>(wallNs / 1000000000u);
    tm utc;
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    std::printf("%s.%09" PRIu64, text, wallNs % 1000000000u);
}

const char* directionName(Direction d) { return d == Direction::kOut ? "out" : "in"; }

int cat(talvo::capture::Reader& reader) {
    Record r;
    while (reader.next(&r)) {
        printTime(r.wallNs);
        if (r.kind == Kind::kLost) {
            std::printf(" lost %" PRIu64 " lines\n", r.lost);
            continue;
        }
        if (r.kind == Kind::kDatagram) {
            std::printf(" %-3s #%u datagram %zu bytes\n", directionName(r.direction), r.connection,
                        r.length);
            continue;
        }
        std::printf(" %-3s #%u %ld ", directionName(r.direction), r.connection, r.code());
        std::fwrite(r.data, 1, r.length, stdout);
        std::putchar('\n');
    }
    return 0;
}

int stats(talvo::capture::Reader& reader) {
    std::map<std::pair<int, long>, uint64_t> perCode;  // (direction, code) -> lines
    std::set<uint32_t> connections;
    uint64_t lines = 0, datagrams = 0, lost = 0, lostPlaces = 0;
    uint64_t firstNs = 0, lastNs = 0;
    Record r;
    while (reader.next(&r)) {
        if (lines + datagrams + lostPlaces == 0) firstNs = r.wallNs;
        lastNs = r.wallNs;
        if (r.kind == Kind::kLost) {
            lost += r.lost;
            ++lostPlaces;
            continue;
        }
        connections.insert(r.connection);
        if (r.kind == Kind::kDatagram) {
            ++datagrams;
            continue;
        }
        ++lines;
        ++perCode[{static_cast<int>(r.direction), r.code()}];
    }
    std::printf("lines %" PRIu64 "\n", lines);
    std::printf("datagrams %" PRIu64 "\n", datagrams);
    if (lines + datagrams + lostPlaces > 0) {
        std::printf("from ");
        printTime(firstNs);
        std::printf("\nto   ");
        printTime(lastNs);
        std::printf("\n");
    }
    std::printf("connections %zu\n", connections.size());
    std::printf("reconnections %zu\n", connections.empty() ? 0 : connections.size() - 1);
    std::printf("lost %" PRIu64 " lines at %" PRIu64 " places\n", lost, lostPlaces);
    for (const auto& [key, count] : perCode) {
        std::printf("%-3s %6ld %" PRIu64 "\n", directionName(static_cast<Direction>(key.first)),
                    key.second, count);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const bool isCat = std::strcmp(argv[1], "cat") == 0;
    if (!isCat && std::strcmp(argv[1], "stats") != 0) return usage();
    talvo::capture::Reader reader;
    if (!reader.open(argv[2])) {
        std::fprintf(stderr, "talvo-capture: %s: %s\n", argv[2], reader.error());
        return 1;
    }
    return isCat ? cat(reader) : stats(reader);
}
