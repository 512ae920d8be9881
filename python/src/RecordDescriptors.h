// The layout of every API record as data: per member its name, offset, width and kind,
// taken from the generated member table. The record classes read and write members through
// these descriptors, one accessor per kind instead of one per member. Constant tables
// built at compile time; any thread.
#pragma once

#include <cstddef>

#include "python/src/RecordIds.h"

namespace talvo_py {

enum class MemberKind : unsigned char { Long, Int, Short, Double, Char, Text };

struct MemberDesc {
    const char* name;
    size_t offset;
    size_t width;  // bytes; a Text holds width - 1 characters and its NUL
    MemberKind kind;
};

struct RecordDesc {
    RecordId id;
    const char* name;           // "TALVOInsertOrderField"
    const char* qualifiedName;  // with the module: "talvo._talvo.TALVOInsertOrderField"
    const char* doc;            // the record's comment in the public header
    size_t size;
    const MemberDesc* members;    // in declaration order
    const char* const* comments;  // each member's comment ("" when it has none)
    size_t count;
};

const RecordDesc& Record(RecordId id);

}  // namespace talvo_py
