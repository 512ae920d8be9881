// Reading the spinning mode's settings (see SpinSettings.h).
#include "public/link/SpinSettings.h"

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace TALVOAPI {

namespace {

constexpr long kLongestSpin = 3600L * 1000000L;  // an hour: beyond it, say "forever"

// A whole decimal number, blanks and a line end around it allowed.
bool parseWhole(const char* text, long* value) {
    // Null, empty and blank-only text are refused. strtol accepts a sign, so "-1" parses. Any
    // trailing text other than blanks and line ends is refused: "12ms" fails, " 250\n" gives 250.
    if (text == nullptr) return false;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text == '\0') return false;
    // errno is cleared so that an ERANGE seen next can only come from this strtol; end == text
    // means no digits were found.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    if (*end != '\0') return false;
    *value = v;
    return true;
}

bool isForever(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    // The match ignores case and allows only blanks or line ends after the word: "Forever\n"
    // matches, "forevermore" does not.
    if (::strncasecmp(text, "forever", 7) != 0) return false;
    for (text += 7; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
    }
    return true;
}

// The value after `key` at the start of `line` (blanks before it allowed), or null.
const char* valueOf(const char* line, const char* key) {
    while (*line == ' ' || *line == '\t') ++line;
    const size_t n = std::strlen(key);
    // The key match ignores case. "spin_cpu=" never matches the key "spin=", because its fifth
    // character is '_', so the order of the tests in readFile does not matter.
    return ::strncasecmp(line, key, n) == 0 ? line + n : nullptr;
}

// A missing file leaves the defaults. A '#' only in the first column marks a comment. A bad value
// keeps the earlier one and records its key in *rejected, and a later valid line overrides an
// earlier one.
void readFile(const char* path, SpinSettings* out, const char** rejected) {
    FILE* file = path != nullptr ? std::fopen(path, "r") : nullptr;
    if (file == nullptr) return;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (line[0] == '#') continue;
        if (const char* v = valueOf(line, "spin=")) {
            if (!ParseSpinMicros(v, &out->spinMicros)) *rejected = "spin=";
        } else if (const char* c = valueOf(line, "spin_cpu=")) {
            if (!ParseSpinCpu(c, &out->cpu)) *rejected = "spin_cpu=";
        }
    }
    std::fclose(file);
}

}  // namespace

bool ParseSpinMicros(const char* text, long* micros) {
    if (text == nullptr) return false;
    if (isForever(text)) {
        *micros = SpinSettings::kForever;
        return true;
    }
    long v = 0;
    // Accepted range is -1 to one hour in microseconds; *micros is written only on success.
    if (!parseWhole(text, &v) || v < -1 || v > kLongestSpin) return false;
    *micros = v;
    return true;
}

bool ParseSpinCpu(const char* text, int* cpu) {
    long v = 0;
    if (!parseWhole(text, &v) || v < 0 || v > INT_MAX) return false;
    *cpu = static_cast<int>(v);
    return true;
}

// The text is "micros[,cpu]", for example "200,3" or "forever,2". Both parts are parsed into a
// copy, so if either fails *out is left unchanged. Text of 64 characters or more is refused.
bool ParseSpinVariable(const char* text, SpinSettings* out) {
    if (text == nullptr) return false;
    char copy[64];
    if (std::strlen(text) >= sizeof copy) return false;
    std::strcpy(copy, text);
    SpinSettings read = *out;
    char* comma = std::strchr(copy, ',');
    if (comma != nullptr) {
        *comma = '\0';
        if (!ParseSpinCpu(comma + 1, &read.cpu)) return false;
    }
    if (!ParseSpinMicros(copy, &read.spinMicros)) return false;
    *out = read;
    return true;
}

SpinSettings ReadSpinSettings(const char* configPath, const char* variable, const char** rejected) {
    SpinSettings settings;
    *rejected = nullptr;
    readFile(configPath, &settings, rejected);
    // The variable is applied after the file, so its values override the file's. A bad variable
    // sets *rejected to kSpinVariable, replacing any key from the file, and keeps the file's
    // values.
    if (variable != nullptr && !ParseSpinVariable(variable, &settings)) *rejected = kSpinVariable;
    return settings;
}

}  // namespace TALVOAPI
