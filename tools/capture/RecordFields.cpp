// The field tables of talvo-capture from the generated member table (see RecordFields.h).
#include "RecordFields.h"

#include <charconv>
#include <cstddef>
#include <cstring>

#include "talvo/TALVOApiStruct.h"
#include "talvo_gen/RecordMembers.h"

namespace talvo_capture_tool {

namespace {

// Each entry of a generated layout macro expands to one FieldInfo: the member name as text, its
// byte offset within the record, its width and its kind. The tables therefore keep the members in
// the order the layout lists them.
#define TALVO_TOOL_FIELD(Rec, m, Kind, width) {#m, offsetof(Rec, m), width, FieldKind::Kind},
const FieldInfo snapshotFields[] = {
    TALVO_RECORD_LAYOUT_TALVODepthMarketDataField(TALVO_TOOL_FIELD)};
const FieldInfo orderReturnFields[] = {TALVO_RECORD_LAYOUT_TALVOOrderRtnField(TALVO_TOOL_FIELD)};
const FieldInfo tradeReturnFields[] = {TALVO_RECORD_LAYOUT_TALVOMatchRtnField(TALVO_TOOL_FIELD)};
#undef TALVO_TOOL_FIELD

// Reads through memcpy rather than a cast pointer, so a member at any offset is read without
// alignment or aliasing trouble.
template <class T>
T numberAt(const char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <class T>
void appendNumber(std::string& out, T value) {
    // 64 bytes hold any long, int or short, and the shortest round-trip form std::to_chars gives
    // for a double. So result.ptr always marks the end of the text.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

}  // namespace

// The counts come from the array sizes, so they follow the layout without any hand-kept number.
const FieldTable kSnapshotFields = {"TALVODepthMarketDataField", snapshotFields,
                                    sizeof snapshotFields / sizeof snapshotFields[0]};
const FieldTable kOrderReturnFields = {"TALVOOrderRtnField", orderReturnFields,
                                       sizeof orderReturnFields / sizeof orderReturnFields[0]};
const FieldTable kTradeReturnFields = {"TALVOMatchRtnField", tradeReturnFields,
                                       sizeof tradeReturnFields / sizeof tradeReturnFields[0]};

// Appends the member at record + offset as text. Numbers are written in decimal. A Char of NUL
// appends nothing. A Text member stops at its first NUL or at width, so "ABC" in an 8-wide member
// appends 3 characters, and a member with no NUL appends all 8.
void appendValue(std::string& out, const void* record, const FieldInfo& field) {
    const char* at = static_cast<const char*>(record) + field.offset;
    switch (field.kind) {
        case FieldKind::Long:
            appendNumber(out, numberAt<long>(at));
            break;
        case FieldKind::Int:
            appendNumber(out, numberAt<int>(at));
            break;
        case FieldKind::Short:
            appendNumber(out, numberAt<short>(at));
            break;
        case FieldKind::Double:
            appendNumber(out, numberAt<double>(at));
            break;
        case FieldKind::Char:
            if (*at != '\0') out.push_back(*at);
            break;
        case FieldKind::Text:
            out.append(at, ::strnlen(at, field.width));
            break;
    }
}

// Zero numbers and empty text count as unset. A double of -0.0 compares equal to 0, so it is unset
// too.
bool isSet(const void* record, const FieldInfo& field) {
    const char* at = static_cast<const char*>(record) + field.offset;
    switch (field.kind) {
        case FieldKind::Long:
            return numberAt<long>(at) != 0;
        case FieldKind::Int:
            return numberAt<int>(at) != 0;
        case FieldKind::Short:
            return numberAt<short>(at) != 0;
        case FieldKind::Double:
            return !(numberAt<double>(at) == 0);  // NaN is shown
        case FieldKind::Char:
        case FieldKind::Text:
            return *at != '\0';
    }
    // Reached only for a kind outside the enumerators handled above.
    return false;
}

}  // namespace talvo_capture_tool
