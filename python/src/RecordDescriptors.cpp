// The descriptor tables of RecordDescriptors.h, expanded from the generated member table
// (which its compile-time check proves complete). Constant data.
#include "python/src/RecordDescriptors.h"

#include <iterator>

namespace talvo_py {

namespace {

// Turns each generated layout entry into a MemberDesc of name, offset from offsetof, width and
// kind.
#define TALVO_PY_MEMBER(Rec, m, Kind, width) {#m, offsetof(Rec, m), width, MemberKind::Kind},
// Each member contributes its comment string to the comment table.
#define TALVO_PY_COMMENT(Rec, m, comment) comment,
// Defines two parallel arrays per record, kMembers_ and kComments_.
#define TALVO_PY_TABLES(Rec)                                                              \
    constexpr MemberDesc kMembers_##Rec[] = {TALVO_RECORD_LAYOUT_##Rec(TALVO_PY_MEMBER)}; \
    constexpr const char* kComments_##Rec[] = {TALVO_RECORD_MEMBERS_##Rec(TALVO_PY_COMMENT)};
// Expands the member and comment arrays for every record in TALVO_RECORDS.
TALVO_RECORDS(TALVO_PY_TABLES)
#undef TALVO_PY_TABLES
#undef TALVO_PY_COMMENT
#undef TALVO_PY_MEMBER

#define TALVO_PY_RECORD(Rec, doc)                              \
    {RecordId::Rec, #Rec,           "talvo._talvo." #Rec, doc, \
     sizeof(Rec),   kMembers_##Rec, kComments_##Rec,      std::size(kMembers_##Rec)},
constexpr RecordDesc kRecords[] = {TALVO_RECORD_DOCS(TALVO_PY_RECORD)};
#undef TALVO_PY_RECORD

// Record() indexes kRecords by id, so entry i must carry id i and the table must hold exactly
// kRecordCount entries.
constexpr bool InIdOrder() {
    for (int i = 0; i < kRecordCount; ++i) {
        if (static_cast<int>(kRecords[i].id) != i) return false;
    }
    return std::size(kRecords) == static_cast<size_t>(kRecordCount);
}
static_assert(InIdOrder(), "the record table follows the record numbers");

}  // namespace

// Constant-time lookup that relies on the order proven above.
const RecordDesc& Record(RecordId id) { return kRecords[static_cast<int>(id)]; }

}  // namespace talvo_py
