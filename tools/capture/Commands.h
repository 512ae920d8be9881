// The talvo-capture commands. Each returns the exit status: 0, or 1 when the file cannot be
// read or a damaged record ended it (after printing what came before).
#pragma once

#include <cstdint>

namespace talvo_capture_tool {

int catCommand(const char* file);
// gapMs: the silence counted as a gap, in milliseconds.
int statsCommand(const char* file, uint64_t gapMs);
// out: a path, or "-" for standard output.
int exportMdCommand(const char* file, const char* out);

}  // namespace talvo_capture_tool
