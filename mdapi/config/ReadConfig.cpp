// The md configuration file reader (see ReadConfig.h).
#include "mdapi/config/ReadConfig.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mdapi/global/TALVOGlobal.h"

namespace TALVOAPI {

namespace {

constexpr char kConfigFile[] = "talvo_api.conf";
constexpr size_t kLineChars = 254;

// "localip=": the value after the key, without leading blanks; values of four characters or
// fewer are ignored.
void takeLocalIp(TALVOGlobal* global, const char* line, size_t keyEnd) {
    const char* value = line + keyEnd;
    while (*value == ' ' || *value == '\t') ++value;
    size_t len = std::strlen(value);
    if (len <= 4) return;
    // Line ends of either convention are not part of the address.
    while (len > 0 && (value[len - 1] == '\n' || value[len - 1] == '\r')) --len;
    global->setLocalIP(value, len);
}

}  // namespace

void readConfig(TALVOGlobal* global) {
    FILE* file = std::fopen(kConfigFile, "r");
    if (file == nullptr) return;
    char line[kLineChars + 1];
    char lower[kLineChars + 1];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (line[0] == '#') continue;
        size_t n = 0;
        for (; line[n] != '\0'; ++n) {
            lower[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[n])));
        }
        lower[n] = '\0';
        if (const char* key = std::strstr(lower, "localip=")) {
            takeLocalIp(global, line, static_cast<size_t>(key - lower) + 8);
            continue;
        }
        if (std::strstr(lower, "loglevel=") != nullptr) {
            // The key is expected at the start of the line: the value is read from column ten on.
            global->setLogLevel(n > 9 ? std::atoi(line + 9) : 0);
        }
    }
    std::fclose(file);
}

}  // namespace TALVOAPI
