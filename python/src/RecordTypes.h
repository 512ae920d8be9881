// The Python classes of the API records (talvo.TALVOInsertOrderField, ...): one class per
// record, each object holding a copy of its record. Members are attributes, read and written
// through their descriptors (RecordDescriptors.h); keyword construction, to_dict(), members,
// repr, == and copy work the same for every record. Call with the GIL held.
#pragma once

#include <Python.h>

#include "python/src/RecordIds.h"

namespace talvo_py {

// Creates the classes and adds them to the module; false with a Python error set.
bool AddRecordTypes(PyObject* module);

// A new Python object holding a copy of record `data` of kind `id`; null with an error set.
PyObject* NewRecord(RecordId id, const void* data);

// The record inside `object`, which must be of class `id` (or derive from it); null with a
// TypeError naming `what` (the request) otherwise.
void* RecordData(PyObject* object, RecordId id, const char* what);

// Fills `out` (a record of kind `id`) from a dict of member values, the others zero, as
// keyword construction does; false with an error set.
bool RecordFromDict(PyObject* members, RecordId id, void* out);

// The record a request takes: `object` is a record of class `id` or a dict of its members.
// Copies it into `copy` and returns the record object's bytes (for the caller to copy back
// what the library changed in place), or `copy` itself for a dict; null with an error set.
void* RequestRecord(PyObject* object, RecordId id, const char* what, void* copy);

}  // namespace talvo_py
