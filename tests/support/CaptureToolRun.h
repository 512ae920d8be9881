// Runs the talvo-capture command of the build (TALVO_CAPTURE_EXE, defined for the test files
// that use it) with its arguments, and gives its exit status and what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace talvo::test {

struct ToolRun {
    int status;
    std::string out;  // standard output and error
};

inline ToolRun runCaptureTool(const std::string& args) {
    // The tool links both libraries, and each exports its own g_api_lan: under
    // AddressSanitizer that reads as a one-definition violation, which it is by design.
    const std::string command =
        "ASAN_OPTIONS=\"detect_odr_violation=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}\" " +
        std::string(TALVO_CAPTURE_EXE) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace talvo::test
