// Reading the capture settings (see CaptureSettings.h).
#include "public/capture/CaptureSettings.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace TALVOAPI {

namespace {

// Spaces and tabs are dropped from the front, and also CR and LF from the end, so a line read by
// fgets loses its line ending.
std::string trimmed(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' ||
                     text[n - 1] == '\n')) {
        --n;
    }
    return std::string(text, n);
}

// The last "<key>=value" line of the file; false when it has none (or there is no file).
bool readKey(const char* configPath, const char* key, std::string* value) {
    // A null path counts as a missing file: the key is not found.
    FILE* file = configPath != nullptr ? std::fopen(configPath, "r") : nullptr;
    if (file == nullptr) return false;
    const size_t keyLength = std::strlen(key);
    bool found = false;
    char line[1024];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        const char* p = line;
        while (*p == ' ' || *p == '\t') ++p;
        // The key matches regardless of case and must be followed directly by '='. For example,
        // "capture_max_mb=5" does not match the key "capture". Each later match overwrites the
        // value, so the last one wins.
        if (::strncasecmp(p, key, keyLength) == 0 && p[keyLength] == '=') {
            *value = trimmed(p + keyLength + 1);
            found = true;
        }
    }
    std::fclose(file);
    return found;
}

constexpr uint64_t kMaxMegabytes = uint64_t{1} << 20;

// A whole number of megabytes in [1, kMaxMegabytes], or 0.
uint64_t megabytes(const std::string& text) {
    // More than 7 characters is rejected before parsing, so n cannot overflow. The largest 7-digit
    // value, 9999999, is then range-checked.
    if (text.empty() || text.size() > 7) return 0;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    return n <= kMaxMegabytes ? n : 0;
}

}  // namespace

std::string ReadCaptureDir(const char* configPath, const char* variable) {
    std::string dir;
    readKey(configPath, "capture", &dir);
    // A set variable replaces the file's value even when it is empty, which turns capture off.
    if (variable != nullptr) dir = trimmed(variable);
    return dir;
}

uint64_t ReadCaptureMaxBytes(const char* configPath, const char* variable, const char** rejected) {
    *rejected = nullptr;
    std::string text;
    const char* from = "capture_max_mb";
    const bool inFile = readKey(configPath, from, &text);
    // The variable wins over the file, and `from` switches so a rejection names the variable.
    if (variable != nullptr) {
        text = trimmed(variable);
        from = kCaptureMaxVariable;
    } else if (!inFile) {
        return 0;
    }
    const uint64_t mb = megabytes(text);
    // A rejected value gives 0, and 0 << 20 is still 0. A valid "64" gives 67108864 bytes.
    if (mb == 0) *rejected = from;
    return mb << 20;
}

}  // namespace TALVOAPI
