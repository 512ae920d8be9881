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

}  // namespace talvo_py
