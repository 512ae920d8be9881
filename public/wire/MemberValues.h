// Every API record's members as data, from the generated member table: name, place, width and
// kind, and their values as text (integers in decimal, doubles in their shortest form that
// reads back exactly, a char as itself and nothing for NUL, a text up to its NUL). For the
// tools and tests that show records member by member; not for the libraries' hot paths, which
// have their own layouts.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>

#include "talvo/TALVOApiStruct.h"
#include "talvo_gen/RecordMembers.h"

namespace TALVOAPI {

enum class MemberKind { Long, Int, Short, Double, Char, Text };

struct MemberInfo {
    const char* name;
    size_t offset;
    size_t width;
    MemberKind kind;
};

template <class R>
struct MembersOf;  // list: the members of record R in declaration order

#define TALVO_MEMBER_INFO(Rec, m, Kind, width) {#m, offsetof(Rec, m), width, MemberKind::Kind},
#define TALVO_MEMBERS_OF(Rec)                                                                \
    template <>                                                                              \
    struct MembersOf<::Rec> {                                                                \
        static constexpr MemberInfo list[] = {TALVO_RECORD_LAYOUT_##Rec(TALVO_MEMBER_INFO)}; \
    };
TALVO_RECORDS(TALVO_MEMBERS_OF)
#undef TALVO_MEMBERS_OF
#undef TALVO_MEMBER_INFO

namespace member_values {

template <class T>
T at(const char* place) {
    T v;
    std::memcpy(&v, place, sizeof v);
    return v;
}

template <class T>
void append(std::string& out, T value) {
    char text[64];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace member_values

inline void AppendMemberValue(std::string& out, const void* record, const MemberInfo& member) {
    using member_values::append;
    using member_values::at;
    const char* place = static_cast<const char*>(record) + member.offset;
    switch (member.kind) {
        case MemberKind::Long:
            return append(out, at<long>(place));
        case MemberKind::Int:
            return append(out, at<int>(place));
        case MemberKind::Short:
            return append(out, at<short>(place));
        case MemberKind::Double:
            return append(out, at<double>(place));
        case MemberKind::Char:
            if (*place != '\0') out.push_back(*place);
            return;
        case MemberKind::Text:
            out.append(place, ::strnlen(place, member.width));
            return;
    }
}

// False for a zero number, a NUL char and an empty text (a NaN counts as set).
inline bool MemberIsSet(const void* record, const MemberInfo& member) {
    using member_values::at;
    const char* place = static_cast<const char*>(record) + member.offset;
    switch (member.kind) {
        case MemberKind::Long:
            return at<long>(place) != 0;
        case MemberKind::Int:
            return at<int>(place) != 0;
        case MemberKind::Short:
            return at<short>(place) != 0;
        case MemberKind::Double:
            return !(at<double>(place) == 0);
        case MemberKind::Char:
        case MemberKind::Text:
            return *place != '\0';
    }
    return false;
}

}  // namespace TALVOAPI
