// Readable dumps of records for the instance log, driven by a WireLayout that
// lists the shown members in the record's member order.
// Writes into a caller's stream; cold path (only with record logging on).
#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>

#include "public/wire/MessageLayout.h"

namespace TALVOAPI {

// Layout of a dump (every line ends with "\r\n"):
//   ""                                   (empty line)
//   "##### TypeName begin #####"
//   "member=[value]"                     one per shown member
//   "label=[value]"                      optional extra line(s)
//   "##### TypeName end   #####"
// marks is the number of "#" on each side (5; a few hand-written dumps use 4).
void DumpBegin(std::ostream& os, const char* typeName, int marks = 5);
void DumpEnd(std::ostream& os, const char* typeName, int marks = 5);

// One "label=[value]" line.
void DumpValue(std::ostream& os, const char* label, long value);
void DumpValue(std::ostream& os, const char* label, int value);
void DumpValue(std::ostream& os, const char* label, short value);
void DumpValue(std::ostream& os, const char* label, double value);  // stream default notation
void DumpValue(std::ostream& os, const char* label,
               char value);  // the character; NUL prints nothing
void DumpValue(std::ostream& os, const char* label, bool value);  // 1 or 0
void DumpText(std::ostream& os, const char* label, const char* text, size_t width);

// The member lines of a slot table (RecordDump.cpp).
void DumpSlots(std::ostream& os, const FieldSlot* slots, size_t count, const void* rec);

// The member lines only, for dumps that add a context label in front of them
// or extra lines after them.
template <class L>
inline void DumpMembers(std::ostream& os, const L& layout, const typename L::Record& rec) {
    DumpSlots(os, layout.slots.data(), L::kEntries, &rec);
}

// A whole dump without extra lines.
template <class L>
inline void DumpRecord(std::ostream& os, const char* typeName, const L& layout,
                       const typename L::Record& rec) {
    DumpBegin(os, typeName);
    DumpMembers(os, layout, rec);
    DumpEnd(os, typeName);
}

// A whole dump with one extra line ("rv", "iTopicID", "Flag", ...).
template <class L, class X>
inline void DumpRecord(std::ostream& os, const char* typeName, const L& layout,
                       const typename L::Record& rec, const char* extraLabel, X extra) {
    DumpBegin(os, typeName);
    DumpMembers(os, layout, rec);
    DumpValue(os, extraLabel, extra);
    DumpEnd(os, typeName);
}

}  // namespace TALVOAPI
