// talvo-capture: prints what a capture file holds (see docs/talvo-capture.1).
//   talvo-capture cat FILE                      each record, and the decoded market data and
//                                               order and trade returns
//   talvo-capture stats [--gap MS] FILE         counts per code, connections, gaps, lost lines
//   talvo-capture export --md FILE --csv OUT    the market-data snapshots as CSV rows
// Exit status: 0; 1 when the file cannot be read or is damaged (after what could be read);
// 2 on a usage error.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Commands.h"

namespace {

constexpr uint64_t kDefaultGapMs = 1000;

const char kUsage[] =
    "usage: talvo-capture cat FILE\n"
    "           each record with its UTC time, direction, connection and code, and the\n"
    "           members of the market data, order returns and trade returns it holds\n"
    "       talvo-capture stats [--gap MS] FILE\n"
    "           counts per direction and code, connections and reconnections, lost lines,\n"
    "           gaps in what was received longer than MS milliseconds (default 1000)\n"
    "       talvo-capture export --md FILE --csv OUT\n"
    "           one CSV row per market-data snapshot; OUT - is standard output\n"
    "       talvo-capture --help\n"
    "exit status: 0 done, 1 file unreadable or damaged, 2 usage error\n";

int usage(const char* why) {
    if (why != nullptr) std::fprintf(stderr, "talvo-capture: %s\n", why);
    std::fputs(kUsage, stderr);
    return 2;
}

bool readMilliseconds(const char* text, uint64_t* out) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > UINT64_MAX / 1000000) return false;
    *out = value;
    return true;
}

// The same file under two names (or one): writing the CSV would destroy the capture.
bool sameFile(const char* a, const char* b) {
    struct stat sa, sb;
    if (std::strcmp(a, b) == 0) return true;
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

int stats(int argc, char** argv) {
    uint64_t gapMs = kDefaultGapMs;
    const char* file = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gap") == 0) {
            if (!readMilliseconds(i + 1 < argc ? argv[i + 1] : nullptr, &gapMs)) {
                return usage("--gap takes a number of milliseconds");
            }
            ++i;
        } else if (file == nullptr && argv[i][0] != '-') {
            file = argv[i];
        } else {
            return usage("stats takes one FILE and --gap MS");
        }
    }
    if (file == nullptr) return usage("stats needs a FILE");
    return talvo_capture_tool::statsCommand(file, gapMs);
}

int exportCsv(int argc, char** argv) {
    const char* file = nullptr;
    const char* out = nullptr;
    for (int i = 2; i < argc; ++i) {
        const char** target = std::strcmp(argv[i], "--md") == 0    ? &file
                              : std::strcmp(argv[i], "--csv") == 0 ? &out
                                                                   : nullptr;
        if (target == nullptr || *target != nullptr || i + 1 >= argc) {
            return usage("export takes --md FILE --csv OUT");
        }
        *target = argv[++i];
    }
    if (file == nullptr || out == nullptr) return usage("export takes --md FILE --csv OUT");
    if (std::strcmp(out, "-") != 0 && sameFile(file, out)) {
        return usage("the CSV would overwrite the capture: choose another OUT");
    }
    return talvo_capture_tool::exportMdCommand(file, out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(nullptr);
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (std::strcmp(command, "cat") == 0) {
        if (argc != 3) return usage("cat takes one FILE");
        return talvo_capture_tool::catCommand(argv[2]);
    }
    if (std::strcmp(command, "stats") == 0) return stats(argc, argv);
    if (std::strcmp(command, "export") == 0) return exportCsv(argc, argv);
    return usage("unknown command");
}
