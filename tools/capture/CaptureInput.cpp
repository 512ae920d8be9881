// Reading a capture for talvo-capture (see CaptureInput.h).
#include "CaptureInput.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>

namespace talvo_capture_tool {

// stat comes first, so non-regular files are refused and the size that finish compares against is
// taken before reading; path is kept as a pointer, so the caller's string must outlive the object.
bool CaptureInput::open(const char* path) {
    path_ = path;
    struct stat info;
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "talvo-capture: %s: not a readable file\n", path);
        return false;
    }
    size_ = static_cast<uint64_t>(info.st_size);
    if (!reader_.open(path)) {
        std::fprintf(stderr, "talvo-capture: %s: %s\n", path, reader_.error());
        return false;
    }
    return true;
}

int CaptureInput::finish() {
    const uint64_t end = reader_.offset();
    // With size_ 1000 and the reader stopped at 940, the message names byte 940 with 60 bytes
    // unread, and 1 is returned.
    if (end >= size_) return 0;
    std::fprintf(stderr,
                 "talvo-capture: %s: damaged or cut record at byte %" PRIu64 "; %" PRIu64
                 " bytes not read\n",
                 path_, end, size_ - end);
    return 1;
}

}  // namespace talvo_capture_tool
