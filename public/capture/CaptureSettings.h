// Whether an instance captures its front lines, where, and how large a file may grow:
// "capture=<dir>" and "capture_max_mb=<N>" in "talvo_api.conf" in the working directory, then
// the environment variables TALVO_CAPTURE and TALVO_CAPTURE_MAX_MB, which win. Read once per
// instance, before its reading thread starts. Default: off; no size limit.
#pragma once

#include <cstdint>
#include <string>

namespace TALVOAPI {

// The directory, or empty when capture is off. An empty value turns it off.
std::string ReadCaptureDir(const char* configPath, const char* variable);

// The size limit of one capture file in bytes; 0: none (one file a day). A value that is not
// a whole number of megabytes from 1 to 1048576 is ignored (no limit) and *rejected says
// where it came from ("capture_max_mb" or the variable's name); else *rejected is null.
uint64_t ReadCaptureMaxBytes(const char* configPath, const char* variable, const char** rejected);

constexpr char kCaptureVariable[] = "TALVO_CAPTURE";
constexpr char kCaptureMaxVariable[] = "TALVO_CAPTURE_MAX_MB";

}  // namespace TALVOAPI
