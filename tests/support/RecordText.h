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

#include "talvo/TALVOApiStruct.h"
#include "talvo_gen/RecordMembers.h"

namespace talvo::test {

namespace record_text {

enum class FieldKind { Long, Int, Short, Double, Char, Text };

struct Field {
    const char* name;
    size_t offset;
    size_t width;
    FieldKind kind;
};

template <class R>
struct Fields;  // the members of record R, for every record

#define TALVO_TEST_FIELD(Rec, m, Kind, width) {#m, offsetof(Rec, m), width, FieldKind::Kind},
#define TALVO_TEST_FIELDS(Rec)                                                         \
    template <>                                                                        \
    struct Fields<::Rec> {                                                             \
        static constexpr Field list[] = {TALVO_RECORD_LAYOUT_##Rec(TALVO_TEST_FIELD)}; \
    };
TALVO_RECORDS(TALVO_TEST_FIELDS)
#undef TALVO_TEST_FIELDS
#undef TALVO_TEST_FIELD

template <class T>
std::string Number(const char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return std::to_string(v);
}

inline std::string Value(const char* record, const Field& f) {
    const char* at = record + f.offset;
    switch (f.kind) {
        case FieldKind::Long:
            return Number<long>(at);
        case FieldKind::Int:
            return Number<int>(at);
        case FieldKind::Short:
            return Number<short>(at);
        case FieldKind::Double: {
            double v;
            std::memcpy(&v, at, sizeof v);
            char text[32];
            return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
        }
        case FieldKind::Char:
            return *at == '\0' ? std::string() : std::string(1, *at);
        case FieldKind::Text:
            return std::string(at, strnlen(at, f.width));
    }
    return std::string();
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
