// The record classes of RecordTypes.h, written against the Python C API: each class is a
// type object whose instances carry the record's bytes right after the object header. One
// getter and one setter serve every member, switching on the member's kind; to_dict(),
// keyword construction and == walk the descriptors without looking attributes up.
// Type objects live for the life of the process. GIL held throughout.
#include "python/src/RecordTypes.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "python/src/RecordCodec.h"
#include "python/src/RecordDescriptors.h"

namespace talvo_py {

namespace {

// The record's bytes start here in every record object (aligned for any member).
constexpr Py_ssize_t kDataOffset = 16;
// The record bytes begin at kDataOffset, so the object header must fit in front of them;
// tp_basicsize is this offset plus the record size.
static_assert(sizeof(PyObject) <= kDataOffset, "the record follows the object header");

// Extends a Python type object with the record's descriptor and lookup tables. g_types holds one
// per RecordId, and RecordTypeOf recognises a record class by its address falling inside that
// array.
struct RecordType {
    PyTypeObject type;  // first: a RecordType* is its PyTypeObject*
    const RecordDesc* desc;
    PyObject* names;      // tuple of the member names (the class's `members`)
    PyObject* index;      // dict: member name -> its place
    PyGetSetDef* getset;  // one per member and the end mark
    char* doc;
};

// Zero until AddRecordTypes fills them; never freed (Python may hold the classes to the end).
RecordType g_types[kRecordCount];

// Record bytes sit at a fixed offset from the object start. The same address therefore works for
// instances of Python subclasses, whose extra slots come after tp_basicsize.
char* DataOf(PyObject* self) { return reinterpret_cast<char*>(self) + kDataOffset; }

// The record class `type` is or derives from; null for any other class.
RecordType* RecordTypeOf(PyTypeObject* type) {
    // Addresses are compared as integers, so the membership test against g_types is well defined
    // for any type pointer. Walking tp_base lets a Python subclass of a record class resolve to
    // the record class it derives from.
    const auto first = reinterpret_cast<uintptr_t>(&g_types[0]);
    const auto end = reinterpret_cast<uintptr_t>(&g_types[kRecordCount]);
    for (; type != nullptr; type = type->tp_base) {
        const auto at = reinterpret_cast<uintptr_t>(type);
        if (at >= first && at < end) return reinterpret_cast<RecordType*>(type);
    }
    return nullptr;
}

// There is no null check. This relies on self being an instance of a record class or subclass,
// which holds for the slots and methods MakeType installs.
RecordType& TypeOfSelf(PyObject* self) { return *RecordTypeOf(Py_TYPE(self)); }

template <class T>
T Load(const char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// The bytes are written only after IntFrom succeeds with T's limits. The cast therefore narrows a
// value already bounded to T; on the usual 16-bit short the bounds passed are -32768 and 32767.
template <class T>
bool StoreInteger(char* at, PyObject* value, const char* name) {
    long long v;
    if (!IntFrom(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), name, &v)) {
        return false;
    }
    const T narrow = static_cast<T>(v);
    std::memcpy(at, &narrow, sizeof narrow);
    return true;
}

// Returns a new reference built from the member's bytes at its offset, or null when the conversion
// fails.
PyObject* GetValue(const MemberDesc& m, const char* record) {
    const char* at = record + m.offset;
    switch (m.kind) {
        case MemberKind::Long:
            return PyLong_FromLong(Load<long>(at));
        case MemberKind::Int:
            return PyLong_FromLong(Load<int>(at));
        case MemberKind::Short:
            return PyLong_FromLong(Load<short>(at));
        case MemberKind::Double:
            return PyFloat_FromDouble(Load<double>(at));
        case MemberKind::Char:
            return CharToStr(*at);
        case MemberKind::Text:
            return TextToStr(at, m.width);
    }
    return nullptr;
}

// Stores `value` into member m; on refusal the member is unchanged and an error is set.
bool SetValue(const MemberDesc& m, char* record, PyObject* value) {
    char* at = record + m.offset;
    switch (m.kind) {
        case MemberKind::Long:
            return StoreInteger<long>(at, value, m.name);
        case MemberKind::Int:
            return StoreInteger<int>(at, value, m.name);
        case MemberKind::Short:
            return StoreInteger<short>(at, value, m.name);
        case MemberKind::Double: {
            // The value is converted first and copied only on success, so the member stays intact
            // on refusal.
            double v;
            if (!DoubleFrom(value, m.name, &v)) return false;
            std::memcpy(at, &v, sizeof v);
            return true;
        }
        case MemberKind::Char:
            return StrToChar(value, m.name, at);
        case MemberKind::Text:
            return StoreText(value, at, m.width, m.name);
    }
    return false;
}

// Members compare as their Python values do: numbers by value, texts up to their NUL.
bool SameValue(const MemberDesc& m, const char* a, const char* b) {
    a += m.offset;
    b += m.offset;
    switch (m.kind) {
        // Doubles compare with ==, so 0.0 equals -0.0, and a NaN member makes two records unequal,
        // as Python floats do.
        case MemberKind::Double:
            return Load<double>(a) == Load<double>(b);
        case MemberKind::Text:
            // strncmp stops at the first NUL, so bytes left behind a terminator do not matter; for
            // example "ab\0x" equals "ab\0y".
            return std::strncmp(a, b, m.width) == 0;
        default:
            // Other kinds compare their raw bytes over m.width.
            return std::memcmp(a, b, m.width) == 0;
    }
}

PyObject* GetMember(PyObject* self, void* closure) {
    // The closure is the MemberDesc that MakeType stored in this member's PyGetSetDef, which is
    // how one getter serves all members.
    return GetValue(*static_cast<const MemberDesc*>(closure), DataOf(self));
}

int SetMember(PyObject* self, PyObject* value, void* closure) {
    const MemberDesc& m = *static_cast<const MemberDesc*>(closure);
    // value is null for `del obj.member`. Records have fixed members, so deletion is refused.
    if (value == nullptr) {
        PyErr_Format(PyExc_AttributeError, "record member %s cannot be deleted", m.name);
        return -1;
    }
    return SetValue(m, DataOf(self), value) ? 0 : -1;
}

// Stores every entry of dict `members` (member name -> value) into `record` of `type`.
bool SetMembers(RecordType& type, char* record, PyObject* members) {
    Py_ssize_t pos = 0;
    PyObject* key;
    PyObject* value;
    // Stops at the first bad entry, and members stored before it keep their new values.
    while (PyDict_Next(members, &pos, &key, &value)) {
        // A borrowed reference, and null both for a missing key and for an error such as an
        // unhashable key; PyErr_Occurred tells the two apart.
        PyObject* place = PyDict_GetItemWithError(type.index, key);
        if (place == nullptr) {
            if (!PyErr_Occurred()) {
                PyErr_Format(PyExc_TypeError, "%s has no member %S", type.desc->name, key);
            }
            return false;
        }
        // place is an int that MakeType made from the member's index, so it indexes members within
        // range.
        if (!SetValue(type.desc->members[PyLong_AsSsize_t(place)], record, value)) return false;
    }
    return true;
}

// Every call re-zeroes the record, so calling __init__ again resets all unnamed members; for
// example, R(a=1).__init__(b=2) leaves a at 0.
int Init(PyObject* self, PyObject* args, PyObject* kwargs) {
    RecordType& type = TypeOfSelf(self);
    // Members are identified by name only, so positional arguments are refused.
    if (PyTuple_GET_SIZE(args) != 0) {
        PyErr_Format(PyExc_TypeError, "%s takes keyword arguments only", type.desc->name);
        return -1;
    }
    char* record = DataOf(self);
    std::memset(record, 0, type.desc->size);
    if (kwargs == nullptr) return 0;
    return SetMembers(type, record, kwargs) ? 0 : -1;
}

PyObject* ToDict(PyObject* self, PyObject*) {
    RecordType& type = TypeOfSelf(self);
    PyObject* out = PyDict_New();
    if (out == nullptr) return nullptr;
    const char* record = DataOf(self);
    for (size_t i = 0; i < type.desc->count; ++i) {
        PyObject* value = GetValue(type.desc->members[i], record);
        // Keys come from the interned names tuple in declaration order, so the dict's order
        // matches `members`. Each value is dropped whether or not the insert succeeded.
        if (value == nullptr || PyDict_SetItem(out, PyTuple_GET_ITEM(type.names, i), value) != 0) {
            Py_XDECREF(value);
            Py_DECREF(out);
            return nullptr;
        }
        Py_DECREF(value);
    }
    return out;
}

// Builds "Name(a=1, b='x')" from each member's repr joined by ", ". The name is desc->name, not a
// subclass's name.
PyObject* Repr(PyObject* self) {
    RecordType& type = TypeOfSelf(self);
    PyObject* parts = PyList_New(0);
    if (parts == nullptr) return nullptr;
    const char* record = DataOf(self);
    for (size_t i = 0; i < type.desc->count; ++i) {
        PyObject* value = GetValue(type.desc->members[i], record);
        PyObject* part =
            value ? PyUnicode_FromFormat("%s=%R", type.desc->members[i].name, value) : nullptr;
        Py_XDECREF(value);
        if (part == nullptr || PyList_Append(parts, part) != 0) {
            Py_XDECREF(part);
            Py_DECREF(parts);
            return nullptr;
        }
        Py_DECREF(part);
    }
    PyObject* separator = PyUnicode_FromString(", ");
    PyObject* joined = separator ? PyUnicode_Join(separator, parts) : nullptr;
    Py_XDECREF(separator);
    Py_DECREF(parts);
    if (joined == nullptr) return nullptr;
    PyObject* out = PyUnicode_FromFormat("%s(%U)", type.desc->name, joined);
    Py_DECREF(joined);
    return out;
}

PyObject* Compare(PyObject* self, PyObject* other, int op) {
    RecordType& type = TypeOfSelf(self);
    // Only == and != are handled, and only between objects resolving to the same record class, so
    // a subclass instance can equal its base. Anything else returns NotImplemented, and Python
    // falls back to identity.
    if ((op != Py_EQ && op != Py_NE) || RecordTypeOf(Py_TYPE(other)) != &type) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    bool same = true;
    // Stops at the first differing member.
    for (size_t i = 0; i < type.desc->count && same; ++i) {
        same = SameValue(type.desc->members[i], DataOf(self), DataOf(other));
    }
    // same == (op == Py_EQ) serves both operators: for !=, a difference yields True.
    return PyBool_FromLong(same == (op == Py_EQ));
}

// Serves both __copy__ and __deepcopy__ (the memo is ignored), since members are plain bytes
// holding no references. NewRecord allocates the base record class, so a subclass instance copies
// to its base.
PyObject* Copy(PyObject* self, PyObject*) {
    return NewRecord(TypeOfSelf(self).desc->id, DataOf(self));
}

// Pickles as (class, (), members by name): a record pickled by another build of the module
// still loads member by member, and a member that no longer exists is refused by name.
PyObject* Reduce(PyObject* self, PyObject*) {
    PyObject* members = ToDict(self, nullptr);
    if (members == nullptr) return nullptr;
    // N hands ownership of members to the tuple, while O takes a new reference to the class.
    // Unpickling calls the class with no arguments, which zeroes the record, and then __setstate__
    // stores the members by name.
    return Py_BuildValue("(O()N)", reinterpret_cast<PyObject*>(Py_TYPE(self)), members);
}

PyObject* SetState(PyObject* self, PyObject* state) {
    if (!PyDict_Check(state)) {
        PyErr_SetString(PyExc_TypeError, "a record's state is a dict of its members");
        return nullptr;
    }
    // Only the named members change; the rest keep their values.
    if (!SetMembers(TypeOfSelf(self), DataOf(self), state)) return nullptr;
    Py_RETURN_NONE;
}

// "int, 64-bit" or "str, at most 12 bytes in GBK", then the header's comment on the member.
// Kept for the life of the process, as the class is.
const char* MemberDoc(const MemberDesc& m, const char* comment) {
    std::string doc;
    switch (m.kind) {
        case MemberKind::Long:
            doc = "int, 64-bit signed";
            break;
        case MemberKind::Int:
            doc = "int, 32-bit signed";
            break;
        case MemberKind::Short:
            doc = "int, 16-bit signed";
            break;
        case MemberKind::Double:
            doc = "float";
            break;
        case MemberKind::Char:
            doc = "str, one single-byte character (\"\" for none)";
            break;
        case MemberKind::Text:
            // width counts the terminating NUL, so a 13-byte member documents at most 12 bytes.
            doc = "str, at most " + std::to_string(m.width - 1) + " bytes in GBK";
            break;
    }
    // An empty comment adds nothing.
    if (comment[0] != '\0') doc += std::string(". ") + comment;
    // A heap copy is made because PyGetSetDef keeps only the pointer.
    char* out = new char[doc.size() + 1];
    std::memcpy(out, doc.c_str(), doc.size() + 1);
    return out;
}

// Shared by every record class. ToDict's unused second parameter matches METH_NOARGS, which passes
// null.
PyMethodDef g_methods[] = {
    {"to_dict", ToDict, METH_NOARGS, "The members in declaration order."},
    {"__copy__", Copy, METH_NOARGS, nullptr},
    {"__deepcopy__", Copy, METH_O, nullptr},
    {"__reduce__", Reduce, METH_NOARGS, nullptr},
    {"__setstate__", SetState, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// Fills a static type object in place. The getset table and doc come first, since PyType_Ready
// reads them; the names tuple and index are built after readying and stored in the ready type's
// dict.
bool MakeType(RecordType& type, const RecordDesc& desc) {
    type.desc = &desc;
    // Value-initialised so the extra last entry is all null, the end mark PyType_Ready expects.
    type.getset = new PyGetSetDef[desc.count + 1]();
    for (size_t i = 0; i < desc.count; ++i) {
        // Each entry's closure points at its member's descriptor. The const_cast only fits the
        // void* slot; GetMember and SetMember read it as const.
        type.getset[i] = {desc.members[i].name, GetMember, SetMember,
                          MemberDoc(desc.members[i], desc.comments[i]),
                          const_cast<MemberDesc*>(&desc.members[i])};
    }
    const std::string doc = std::string(desc.name) + "(**members)\n\n" + desc.doc +
                            " Keyword arguments name members; the others are zero.";
    type.doc = new char[doc.size() + 1];
    std::memcpy(type.doc, doc.c_str(), doc.size() + 1);

    PyTypeObject& t = type.type;
    // The type object lives in zeroed static storage, not memory Python allocated, so it needs a
    // starting reference count.
    Py_SET_REFCNT(&t, 1);
    t.tp_name = desc.qualifiedName;
    // PyType_GenericAlloc zero-fills instances of this size, header padding included.
    t.tp_basicsize = kDataOffset + static_cast<Py_ssize_t>(desc.size);
    // BASETYPE allows Python subclasses, which RecordTypeOf resolves through tp_base.
    t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
    t.tp_doc = type.doc;
    t.tp_new = PyType_GenericNew;
    t.tp_init = Init;
    t.tp_repr = Repr;
    t.tp_richcompare = Compare;
    // Records are mutable and define ==, so hashing is refused.
    t.tp_hash = PyObject_HashNotImplemented;
    t.tp_methods = g_methods;
    t.tp_getset = type.getset;
    if (PyType_Ready(&t) != 0) return false;

    type.names = PyTuple_New(static_cast<Py_ssize_t>(desc.count));
    type.index = PyDict_New();
    if (type.names == nullptr || type.index == nullptr) return false;
    // The dict holds its own reference to place, so place is dropped. PyTuple_SET_ITEM steals the
    // name's reference, which therefore is not released on success.
    for (size_t i = 0; i < desc.count; ++i) {
        PyObject* name = PyUnicode_InternFromString(desc.members[i].name);
        PyObject* place = PyLong_FromSize_t(i);
        const bool ok = name && place && PyDict_SetItem(type.index, name, place) == 0;
        Py_XDECREF(place);
        if (!ok) {
            Py_XDECREF(name);
            return false;
        }
        PyTuple_SET_ITEM(type.names, static_cast<Py_ssize_t>(i), name);
    }
    // `members` is written straight into tp_dict after readying, so PyType_Modified invalidates
    // the type's attribute cache.
    if (PyDict_SetItemString(t.tp_dict, "members", type.names) != 0) return false;
    PyType_Modified(&t);
    return true;
}

}  // namespace

// Builds the classes in RecordId order and stops at the first failure; classes already added stay
// in the module.
bool AddRecordTypes(PyObject* module) {
    for (int i = 0; i < kRecordCount; ++i) {
        RecordType& type = g_types[i];
        if (!MakeType(type, Record(static_cast<RecordId>(i)))) return false;
        // PyModule_AddObject steals a reference only on success. The extra reference is taken
        // beforehand and dropped on failure.
        Py_INCREF(&type.type);
        if (PyModule_AddObject(module, type.desc->name, reinterpret_cast<PyObject*>(&type.type)) !=
            0) {
            Py_DECREF(&type.type);
            return false;
        }
    }
    return true;
}

// Allocates the base record class without running Init, then copies desc->size bytes. data must
// hold a full record of kind id.
PyObject* NewRecord(RecordId id, const void* data) {
    RecordType& type = g_types[static_cast<int>(id)];
    PyObject* object = PyType_GenericAlloc(&type.type, 0);
    if (object != nullptr) std::memcpy(DataOf(object), data, type.desc->size);
    return object;
}

void* RecordData(PyObject* object, RecordId id, const char* what) {
    PyTypeObject* type = &g_types[static_cast<int>(id)].type;
    // Accepts subclasses. The pointer is into the object, so it is valid only while the object
    // lives.
    if (PyObject_TypeCheck(object, type)) return DataOf(object);
    PyErr_Format(PyExc_TypeError, "%s takes a %s or a dict of its members, not %s", what,
                 g_types[static_cast<int>(id)].desc->name, Py_TYPE(object)->tp_name);
    return nullptr;
}

bool RecordFromDict(PyObject* members, RecordId id, void* out) {
    RecordType& type = g_types[static_cast<int>(id)];
    // Zeroing first makes unnamed members match keyword construction.
    std::memset(out, 0, type.desc->size);
    return SetMembers(type, static_cast<char*>(out), members);
}

void* RequestRecord(PyObject* object, RecordId id, const char* what, void* copy) {
    // A dict is filled straight into copy. For a record object the bytes are copied into copy and
    // the object's own pointer is returned, so callers tell the cases apart by comparing the
    // result with copy.
    if (PyDict_Check(object)) return RecordFromDict(object, id, copy) ? copy : nullptr;
    void* record = RecordData(object, id, what);
    if (record != nullptr) std::memcpy(copy, record, g_types[static_cast<int>(id)].desc->size);
    return record;
}

}  // namespace talvo_py
