// RecordText(record, {"member", ...}): "member=value member=value" of the named members of
// any API record, in the order named (every member in declaration order when none is
// named), read through the generated member table instead of a formatter per record.
// Texts up to their NUL, a char as itself (nothing for NUL), integers in decimal, doubles in
// their shortest exact form. A name the record lacks shows as "name=<no such member>", so
// the test that expects a value fails. Pure functions; any thread.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "public/wire/MemberValues.h"

namespace talvo::test {

namespace record_text {

using FieldKind = TALVOAPI::MemberKind;
using Field = TALVOAPI::MemberInfo;
template <class R>
using Fields = TALVOAPI::MembersOf<R>;  // the members of record R, for every record

inline std::string Value(const char* record, const Field& f) {
    std::string out;
    TALVOAPI::AppendMemberValue(out, record, f);
    return out;
}

inline std::string Text(const void* record, const Field* fields, size_t count,
                        std::initializer_list<const char*> names) {
    const char* bytes = static_cast<const char*>(record);
    std::string out;
    auto append = [&](const char* name, const std::string& value) {
        if (!out.empty()) out += ' ';
        out += name;
        out += '=';
        out += value;
    };
    if (names.size() == 0) {
        for (size_t i = 0; i < count; ++i) append(fields[i].name, Value(bytes, fields[i]));
        return out;
    }
    for (const char* name : names) {
        const Field* f = fields;
        while (f != fields + count && std::strcmp(f->name, name) != 0) ++f;
        append(name, f != fields + count ? Value(bytes, *f) : "<no such member>");
    }
    return out;
}

}  // namespace record_text

template <class R>
std::string RecordText(const R& record, std::initializer_list<const char*> names = {}) {
    const auto& fields = record_text::Fields<R>::list;
    return record_text::Text(&record, fields, std::size(fields), names);
}

}  // namespace talvo::test
