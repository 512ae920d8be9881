// The slot walkers: one compiled loop decodes or encodes any layout's members.
#include "public/wire/LayoutCodec.h"

#include <cstring>

namespace TALVOAPI {

namespace {

// Writes through memcpy, so a member at any offset can be stored without alignment or aliasing
// rules; sizeof(T) bytes are written, so T must match the member's real type.
template <class T>
inline void Store(char* member, T value) noexcept {
    std::memcpy(member, &value, sizeof value);
}

// Reads back the same way, so it needs no alignment either.
template <class T>
inline T Load(const char* member) noexcept {
    T value;
    std::memcpy(&value, member, sizeof value);
    return value;
}

// An int, long or short member as the long the encoder writes.
inline long IntegerMember(const FieldSlot& slot, const char* member) noexcept {
    switch (slot.kind) {
        case WireKind::kInt:
            return Load<int>(member);
        case WireKind::kShort:
            return Load<short>(member);
        default:
            // A kLong slot whose width is not sizeof(long) holds a long long, as DecodeSlots
            // stores it; the value is narrowed to long for the encoder.
            return slot.width == sizeof(long) ? Load<long>(member)
                                              : static_cast<long>(Load<long long>(member));
    }
}

}  // namespace

size_t DecodeSlots(const FieldSlot* slots, size_t count, FieldScanner& scanner, void* rec,
                   size_t firstEntry) noexcept {
    char* base = static_cast<char*>(rec);
    size_t decoded = 0;
    // Starting at firstEntry skips those entries without taking any field: with firstEntry 2 and
    // count 5, at most three fields are read, into slots 2, 3 and 4.
    for (size_t i = firstEntry; i < count; ++i) {
        FieldView f;
        // When the line ends, the remaining members keep their values and are not counted.
        if (!scanner.Next(&f)) break;
        const FieldSlot& slot = slots[i];
        char* member = base + slot.offset;
        switch (slot.kind) {
            case WireKind::kInt:
                Store(member, FieldToInt(f));
                break;
            case WireKind::kLong:
                if (slot.width == sizeof(long)) {
                    Store(member, FieldToLong(f));
                } else {
                    Store(member, static_cast<long long>(FieldToLong(f)));
                }
                break;
            case WireKind::kShort:
                Store(member, FieldToShort(f));
                break;
            case WireKind::kDouble:
                Store(member, FieldToDouble(f));
                break;
            case WireKind::kChar:
                FieldToChar(f, member);
                break;
            case WireKind::kText:
                FieldToText(f, member, slot.width);
                break;
            // A skipped entry still consumes its field and counts as decoded.
            case WireKind::kSkip:
                break;
        }
        ++decoded;
    }
    return decoded;
}

// The walk never stops early: once a field fails, the encoder ignores later appends and Finish
// reports -1.
void EncodeSlots(const FieldSlot* slots, size_t count, const void* rec,
                 FieldEncoder& enc) noexcept {
    const char* base = static_cast<const char*>(rec);
    for (size_t i = 0; i < count; ++i) {
        const FieldSlot& slot = slots[i];
        const char* member = base + slot.offset;
        switch (slot.kind) {
            case WireKind::kDouble:
                enc.AddPrice(Load<double>(member));
                break;
            case WireKind::kChar:
                // A NUL cannot travel inside a line; an empty field decodes as "unchanged".
                if (*member != '\0') {
                    enc.AddChar(*member);
                } else {
                    enc.AddEmpty();
                }
                break;
            case WireKind::kText:
                // At most width - 1 characters, as decoding keeps: an unterminated member is cut.
                enc.AddText(member, ::strnlen(member, slot.width - 1));
                break;
            case WireKind::kSkip:
                // The empty field keeps every later field at its wire position.
                enc.AddEmpty();
                break;
            default:
                // kInt, kLong and kShort all go out as a decimal long through AddInt.
                enc.AddInt(IntegerMember(slot, member));
                break;
        }
    }
}

}  // namespace TALVOAPI
