// Whether an instance captures its front lines, and where: "capture=<dir>" in
// "talvo_api.conf" in the working directory, then the environment variable TALVO_CAPTURE,
// which wins. Read once per instance, before its reading thread starts. Default: off.
#pragma once

#include <string>

namespace TALVOAPI {

// The directory, or empty when capture is off. An empty value turns it off.
std::string ReadCaptureDir(const char* configPath, const char* variable);

constexpr char kCaptureVariable[] = "TALVO_CAPTURE";

}  // namespace TALVOAPI
