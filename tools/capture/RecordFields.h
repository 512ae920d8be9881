// The members of the records talvo-capture decodes (a market-data snapshot, an order return,
// a trade return), read from the generated member table: their names, places and kinds, and
// their values as text. Constant tables; pure functions.
#pragma once

#include <cstddef>
#include <string>

namespace talvo_capture_tool {

enum class FieldKind { Long, Int, Short, Double, Char, Text };

struct FieldInfo {
    const char* name;
    size_t offset;
    size_t width;
    FieldKind kind;
};

struct FieldTable {
    const char* record;  // the record's type name
    const FieldInfo* fields;
    size_t count;
};

extern const FieldTable kSnapshotFields;     // TALVODepthMarketDataField
extern const FieldTable kOrderReturnFields;  // TALVOOrderRtnField
extern const FieldTable kTradeReturnFields;  // TALVOMatchRtnField

// Appends the member's value: integers in decimal, doubles in their shortest form that reads
// back to the same value, a char as itself (nothing for NUL), a text up to its NUL.
void appendValue(std::string& out, const void* record, const FieldInfo& field);

// False for a zero number, a NUL char and an empty text.
bool isSet(const void* record, const FieldInfo& field);

}  // namespace talvo_capture_tool
