// Moves one record member between its C++ form and Python: numbers as int or float,
// single characters and NUL-terminated texts as str (GBK, undecodable bytes replaced
// on the way in; refused with ValueError on the way out when they do not fit).
// Stateless helpers of the Python C API: each returns null or false with a Python error
// set. Called with the GIL held, from any thread.
#pragma once

#include <Python.h>

#include <cstddef>

namespace talvo_py {

// The text of a char[width] member up to its NUL, decoded from GBK.
PyObject* TextToStr(const char* text, size_t width);
// Stores a str (encoded to GBK) or bytes (as they are) into a char[width] member, NUL
// included. ValueError when the text needs more than width-1 bytes or has no GBK form;
// the member is unchanged then.
bool StoreText(PyObject* value, char* text, size_t width, const char* name);
// A single char member: "" for NUL, else a one-character str.
PyObject* CharToStr(char c);
bool StrToChar(PyObject* value, const char* name, char* out);
// Numbers take anything with __index__ (integers) or also __float__ (doubles), so numpy
// scalars and IntEnum members fit. Integer members: ValueError when the value does not fit
// [lo, hi].
bool IntFrom(PyObject* value, long long lo, long long hi, const char* name, long long* out);
bool DoubleFrom(PyObject* value, const char* name, double* out);

}  // namespace talvo_py
