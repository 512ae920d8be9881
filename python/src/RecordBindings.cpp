// One Python class per API record, built from the member lists of RecordTable.h: an
// attribute per member, keyword construction (every other member zero), to_dict() and
// repr. Records are copied by value into and out of Python. Runs at import, GIL held.
#include "python/src/RecordBindings.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "python/src/RecordCodec.h"
#include "python/src/RecordTable.h"
#include "talvo/TALVOApiStruct.h"

namespace talvo_py {

namespace {

// Rounds n up to the next multiple of a, which must be nonzero: AlignUp(13, 8) is 16 and
// AlignUp(16, 8) stays 16.
constexpr size_t AlignUp(size_t n, size_t a) { return (n + a - 1) / a * a; }

// Each member list must name the record's members in declaration order with nothing left
// out: every member sits right after the one before it (plus alignment), and the last one
// ends where the record does. A member added to a record and not to its list fails here.
#define TALVO_PY_CHECK_MEMBER(m)                                                       \
    if (offsetof(R, m) != AlignUp(end, alignof(std::remove_extent_t<decltype(R::m)>))) \
        return false;                                                                  \
    end = offsetof(R, m) + sizeof(R::m);
// For each record, a constexpr lambda walks the member list with a running end offset, and a
// static_assert checks the result; array members are aligned as their element type. Example: an
// int at 0 gives end 4, a following double is expected at AlignUp(4, 8) = 8 and gives end 16, and
// with record alignment 8 the record's sizeof must then be 16.
#define TALVO_PY_CHECK_RECORD(Rec)                                                           \
    static_assert(                                                                           \
        [] {                                                                                 \
            using R = Rec;                                                                   \
            size_t end = 0;                                                                  \
            TALVO_PY_MEMBERS_##Rec(TALVO_PY_CHECK_MEMBER) return AlignUp(end, alignof(R)) == \
                sizeof(R);                                                                   \
        }(),                                                                                 \
        "the member list of " #Rec " does not cover the record");
// Expands one static_assert per record named in TALVO_PY_RECORDS, so each listed record is checked
// at compile time.
TALVO_PY_RECORDS(TALVO_PY_CHECK_RECORD)
#undef TALVO_PY_CHECK_RECORD
#undef TALVO_PY_CHECK_MEMBER

template <class R, class T>
void AddMember(py::class_<R>& cls, const char* name, T R::*member) {
    // Each attribute converts through MemberCodec for the member's own type. The setter also
    // captures the member name so that conversion errors can name it. The member pointer is
    // captured by value, so the lambdas need nothing else from this call.
    cls.def_property(
        name, [member](const R& r) { return MemberCodec<T>::Get(r.*member); },
        [member, name](R& r, py::handle value) { MemberCodec<T>::Set(r.*member, value, name); });
}

// Builds the dict through the same attribute getters Python uses, so to_dict values match what
// reading each attribute returns.
template <class R>
py::dict ToDict(const R& record, const py::tuple& names) {
    py::dict out;
    // A non-owning Python view of the caller's record. It is valid only while that record lives,
    // which holds because it never leaves this function.
    py::object self = py::cast(&record, py::return_value_policy::reference);
    // Keys come from the names tuple, so the dict follows the member list's order.
    for (py::handle name : names) out[name] = self.attr(name);
    return out;
}

// Defines construction, to_dict, repr, equality and copying. Member attributes are added
// afterwards by the caller, and these lambdas only reach them when they run.
template <class R>
py::class_<R> BindRecord(py::module_& m, const char* className, py::tuple names) {
    py::class_<R> cls(m, className);
    // Zeroes the whole record, padding included, then assigns each keyword through the attribute
    // setter, so keyword values go through the same conversions and checks as attribute
    // assignment. An unknown keyword raises TypeError, and the partly filled local record is
    // dropped.
    cls.def(py::init([names, className](py::kwargs kwargs) {
                R record;
                std::memset(&record, 0, sizeof record);
                // Because the view refers to the local record, setattr below writes straight into
                // it before it is returned by value.
                py::object self = py::cast(&record, py::return_value_policy::reference);
                for (auto item : kwargs) {
                    if (!names.contains(item.first)) {
                        throw py::type_error(std::string(className) + " has no member " +
                                             std::string(py::str(item.first)));
                    }
                    self.attr(item.first) = item.second;
                }
                return record;
            }),
            "Keyword arguments name members; the others are zero.");
    cls.def(
        "to_dict", [names](const R& r) { return ToDict(r, names); },
        "The members in declaration order.");
    // Produces text such as "ClassName(a=..., b=...)" in member-list order, with each value shown
    // by its Python repr.
    cls.def("__repr__", [names, className](const R& r) {
        std::string text = std::string(className) + "(";
        const char* separator = "";
        for (auto item : ToDict(r, names)) {
            text += separator + std::string(py::str(item.first)) + "=" +
                    std::string(py::repr(item.second));
            separator = ", ";
        }
        return text + ")";
    });
    // Compares the members' Python values, not raw bytes, so padding never affects equality.
    cls.def(
        "__eq__",
        [names](const R& a, const R& b) { return ToDict(a, names).equal(ToDict(b, names)); },
        py::is_operator());
    // Both copy hooks return the record by value, so pybind11 wraps a separate copy and later
    // changes to one instance do not touch the other.
    cls.def("__copy__", [](const R& r) { return r; });
    cls.def("__deepcopy__", [](const R& r, py::handle) { return r; });
    // Instances are unhashable.
    cls.attr("__hash__") = py::none();
    // Exposes the names tuple on the class, in declaration order.
    cls.attr("members") = names;
    return cls;
}

// Turns a static name array into a tuple of str once per record; BindRecord's lambdas then share
// that tuple.
template <size_t N>
py::tuple NamesTuple(const char* const (&names)[N]) {
    py::tuple out(N);
    for (size_t i = 0; i < N; ++i) out[i] = py::str(names[i]);
    return out;
}

}  // namespace

// For each record, builds its name array from the member list, binds the class, then adds one
// property per member in the same order.
void BindRecords(py::module_& m) {
#define TALVO_PY_NAME(member) #member,
#define TALVO_PY_ADD_MEMBER(member) AddMember(cls, #member, &R::member);
#define TALVO_PY_BIND_RECORD(Rec)                                                    \
    {                                                                                \
        using R = Rec;                                                               \
        static const char* const kNames[] = {TALVO_PY_MEMBERS_##Rec(TALVO_PY_NAME)}; \
        py::class_<R> cls = BindRecord<R>(m, #Rec, NamesTuple(kNames));              \
        TALVO_PY_MEMBERS_##Rec(TALVO_PY_ADD_MEMBER)                                  \
    }
    // Python classes are registered in the order of TALVO_PY_RECORDS.
    TALVO_PY_RECORDS(TALVO_PY_BIND_RECORD)
#undef TALVO_PY_BIND_RECORD
#undef TALVO_PY_ADD_MEMBER
#undef TALVO_PY_NAME
}

}  // namespace talvo_py
