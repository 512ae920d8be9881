// Shared printing of talvo-capture (see ToolOutput.h).
#include "ToolOutput.h"

#include <cinttypes>
#include <ctime>

#include "RecordFields.h"

namespace talvo_capture_tool {

namespace {

// An empty value stays bare. Bytes are read unsigned, so bytes 0x80 and above need no quotes,
// while blanks, control characters, quotes, backslashes and DEL do.
bool needsQuotes(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text) {
        if (c <= ' ' || c == '"' || c == '\\' || c == 0x7f) return true;
    }
    return false;
}

// A quote becomes \" and a backslash becomes \\. Other control bytes and DEL become \x with two
// hex digits, so a tab becomes \x09.
void appendQuoted(std::string& out, const std::string& text) {
    out.push_back('"');
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < ' ' || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
}

}  // namespace

std::string utcTime(uint64_t wallNs) {
    // The whole seconds go to gmtime_r. The remainder is appended as nine zero-padded digits, so 5
    // ns past a second prints ".000000005".
    const time_t seconds = static_cast<time_t>(wallNs / 1000000000u);
    tm utc;
    ::gmtime_r(&seconds, &utc);
    char text[64];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%09" PRIu64, wallNs % 1000000000u);
    return text;
}

const char* directionName(talvo::capture::Direction direction) {
    return direction == talvo::capture::Direction::kOut ? "out" : "in";
}

// One value buffer is reused for every member. Members that MemberIsSet rejects are skipped
// entirely, and a space is written only between pairs.
std::string setFields(const FieldTable& table, const void* record) {
    std::string out;
    std::string value;
    for (size_t i = 0; i < table.count; ++i) {
        const FieldInfo& field = table.fields[i];
        if (!MemberIsSet(record, field)) continue;
        value.clear();
        AppendMemberValue(value, record, field);
        if (!out.empty()) out.push_back(' ');
        out += field.name;
        out.push_back('=');
        if (needsQuotes(value)) {
            appendQuoted(out, value);
        } else {
            out += value;
        }
    }
    return out;
}

}  // namespace talvo_capture_tool
