// Reading the capture setting (see CaptureSettings.h).
#include "public/capture/CaptureSettings.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace TALVOAPI {

namespace {

std::string trimmed(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' ||
                     text[n - 1] == '\n')) {
        --n;
    }
    return std::string(text, n);
}

}  // namespace

std::string ReadCaptureDir(const char* configPath, const char* variable) {
    std::string dir;
    if (FILE* file = configPath != nullptr ? std::fopen(configPath, "r") : nullptr) {
        char line[1024];
        while (std::fgets(line, sizeof line, file) != nullptr) {
            const char* p = line;
            while (*p == ' ' || *p == '\t') ++p;
            if (::strncasecmp(p, "capture=", 8) == 0) dir = trimmed(p + 8);
        }
        std::fclose(file);
    }
    if (variable != nullptr) dir = trimmed(variable);
    return dir;
}

}  // namespace TALVOAPI
