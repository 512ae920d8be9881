// The number of each API record (its place in the generated member table) and the number
// of a record's C++ type, so that code handling any record needs no template per record.
// Compile-time data; no thread concerns.
#pragma once

#include "talvo/TALVOApiStruct.h"
#include "talvo_gen/RecordMembers.h"

namespace talvo_py {

enum class RecordId : int {
#define TALVO_PY_ID(Rec) Rec,
    TALVO_RECORDS(TALVO_PY_ID)
#undef TALVO_PY_ID
};

constexpr int kRecordCount = TALVO_RECORD_COUNT;

// RecordIdOf<TALVOXField>::value is the number of TALVOXField.
template <class T>
struct RecordIdOf;
#define TALVO_PY_ID_OF(Rec)                              \
    template <>                                          \
    struct RecordIdOf<::Rec> {                           \
        static constexpr RecordId value = RecordId::Rec; \
    };
TALVO_RECORDS(TALVO_PY_ID_OF)
#undef TALVO_PY_ID_OF

// The size of the largest record: a buffer of it holds a copy of any record.
constexpr size_t LargestRecord() {
    size_t largest = 0;
#define TALVO_PY_SIZE(Rec) largest = sizeof(Rec) > largest ? sizeof(Rec) : largest;
    TALVO_RECORDS(TALVO_PY_SIZE)
#undef TALVO_PY_SIZE
    return largest;
}

}  // namespace talvo_py
