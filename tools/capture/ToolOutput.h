// What the talvo-capture commands print alike: times, directions, field lists.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "talvo/TALVOCapture.h"

namespace talvo_capture_tool {

struct FieldTable;

// "YYYY-MM-DD HH:MM:SS.nnnnnnnnn", UTC.
std::string utcTime(uint64_t wallNs);
const char* directionName(talvo::capture::Direction direction);
// "name=value" of the record's set members, space-separated, in declaration order. A text
// with a blank, a quote, a backslash or a control character is quoted, with \" \\ \xNN.
std::string setFields(const FieldTable& table, const void* record);

}  // namespace talvo_capture_tool
