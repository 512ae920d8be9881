// Banner and value lines of record dumps. Stateless; any thread, caller's stream.
#include "public/wire/RecordDump.h"

#include <cstring>

namespace TALVOAPI {

namespace {

// Writes `marks` '#' characters; zero or a negative count writes none.
void Marks(std::ostream& os, int marks) {
    for (int i = 0; i < marks; ++i) os.put('#');
}

// Copies sizeof(T) bytes from the member into a T, so a member at any offset in the record is read
// without an aligned pointer cast.
template <class T>
T Load(const char* member) {
    T value;
    std::memcpy(&value, member, sizeof value);
    return value;
}

}  // namespace

// The leading "\r\n" gives the empty line before the banner; with marks 5 and type Foo the banner
// reads "##### Foo begin #####".
void DumpBegin(std::ostream& os, const char* typeName, int marks) {
    os << "\r\n";
    Marks(os, marks);
    os << ' ' << typeName << " begin ";
    Marks(os, marks);
    os << "\r\n";
}

void DumpEnd(std::ostream& os, const char* typeName, int marks) {
    Marks(os, marks);
    // "end" is padded with three spaces so the end banner has the same length as the begin banner,
    // e.g. "##### Foo end   #####".
    os << ' ' << typeName << " end   ";
    Marks(os, marks);
    os << "\r\n";
}

void DumpValue(std::ostream& os, const char* label, long value) {
    os << label << "=[" << value << "]\r\n";
}

void DumpValue(std::ostream& os, const char* label, int value) {
    os << label << "=[" << value << "]\r\n";
}

void DumpValue(std::ostream& os, const char* label, short value) {
    os << label << "=[" << value << "]\r\n";
}

void DumpValue(std::ostream& os, const char* label, double value) {
    os << label << "=[" << value << "]\r\n";
}

void DumpValue(std::ostream& os, const char* label, char value) {
    os << label << "=[";
    // A NUL byte would end the log line for every reader; it shows as nothing.
    if (value != '\0') os.put(value);
    os << "]\r\n";
}

void DumpValue(std::ostream& os, const char* label, bool value) {
    os << label << "=[" << (value ? 1 : 0) << "]\r\n";
}

void DumpText(std::ostream& os, const char* label, const char* text, size_t width) {
    os << label << "=[";
    // strnlen stops at width, so a text that fills its whole member without a NUL prints width
    // characters and the read never passes the member.
    os.write(text, static_cast<std::streamsize>(::strnlen(text, width)));
    os << "]\r\n";
}

// Walks the slots in table order, reading each member at rec plus the slot's offset; count must
// not exceed the table's length.
void DumpSlots(std::ostream& os, const FieldSlot* slots, size_t count, const void* rec) {
    const char* base = static_cast<const char*>(rec);
    for (size_t i = 0; i < count; ++i) {
        const FieldSlot& slot = slots[i];
        const char* member = base + slot.offset;
        switch (slot.kind) {
            case WireKind::kInt:
                DumpValue(os, slot.name, Load<int>(member));
                break;
            case WireKind::kLong:
                // long and long long both map to kLong, so the width decides: a width other than
                // sizeof(long) is read as long long and narrowed to long.
                DumpValue(os, slot.name,
                          slot.width == sizeof(long) ? Load<long>(member)
                                                     : static_cast<long>(Load<long long>(member)));
                break;
            case WireKind::kShort:
                DumpValue(os, slot.name, Load<short>(member));
                break;
            case WireKind::kDouble:
                DumpValue(os, slot.name, Load<double>(member));
                break;
            case WireKind::kChar:
                DumpValue(os, slot.name, *member);
                break;
            case WireKind::kText:
                DumpText(os, slot.name, member, slot.width);
                break;
            // A skipped field has no member and no name, so it prints no line.
            case WireKind::kSkip:
                break;
        }
    }
}

}  // namespace TALVOAPI
