// Pieces of a line described by more than one layout: a field the record does not keep
// (the transfer direction, a last-record flag) sits between or after layout parts
// (EncodeFields and DecodeFields of LayoutCodec.h). Stateless; any thread.
#pragma once

#include <cstddef>

#include "public/wire/FieldScanner.h"
#include "public/wire/LayoutCodec.h"

namespace TALVOAPI {

// The field at `index` (0 is the code); false when the line has fewer fields.
inline bool FieldAt(const char* line, size_t length, size_t index, FieldView* field) {
    FieldScanner scanner(line, length);
    if (scanner.Skip(index) < index) return false;
    return scanner.Next(field);
}

// The last-record flag at `index`: true when it converts to 1; a missing field gives
// `whenMissing`.
inline bool LastFlagAt(const char* line, size_t length, size_t index, bool whenMissing) {
    FieldView f;
    if (!FieldAt(line, length, index, &f)) return whenMissing;
    return FieldToInt(f) == 1;
}

}  // namespace TALVOAPI
