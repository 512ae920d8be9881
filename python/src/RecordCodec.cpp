// Text and number conversion of record members (see RecordCodec.h). Texts are GBK on
// the C++ side: decoding replaces what GBK cannot read, so a front's bad bytes never
// raise in a callback; encoding refuses what does not fit before any request is sent.
// Called with the GIL held.
#include "python/src/RecordCodec.h"

#include <cstring>
#include <string>

namespace talvo_py {

namespace {

bool Refuse(PyObject* type, const std::string& text) {
    PyErr_SetString(type, text.c_str());
    return false;
}

// The GBK bytes of a str or the bytes of a bytes object, as a new bytes object.
PyObject* BytesOf(PyObject* value, const char* name) {
    if (PyBytes_Check(value)) {
        Py_INCREF(value);
        return value;
    }
    if (!PyUnicode_Check(value)) {
        Refuse(PyExc_TypeError, std::string(name) + " takes a str");
        return nullptr;
    }
    PyObject* encoded = PyUnicode_AsEncodedString(value, "gbk", "strict");
    if (encoded == nullptr) {
        PyErr_Clear();
        Refuse(PyExc_ValueError, std::string(name) + ": the text has characters GBK cannot hold");
    }
    return encoded;
}

}  // namespace

PyObject* TextToStr(const char* text, size_t width) {
    const void* nul = std::memchr(text, '\0', width);
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : width;
    return PyUnicode_Decode(text, static_cast<Py_ssize_t>(length), "gbk", "replace");
}

bool StoreText(PyObject* value, char* text, size_t width, const char* name) {
    PyObject* bytes = BytesOf(value, name);
    if (bytes == nullptr) return false;
    const char* data = PyBytes_AS_STRING(bytes);
    const size_t size = static_cast<size_t>(PyBytes_GET_SIZE(bytes));
    bool ok = false;
    if (size >= width) {
        Refuse(PyExc_ValueError, std::string(name) + " holds at most " + std::to_string(width - 1) +
                                     " bytes, the text has " + std::to_string(size));
    } else if (std::memchr(data, '\0', size) != nullptr) {
        Refuse(PyExc_ValueError, std::string(name) + ": the text has a NUL character");
    } else {
        std::memset(text, 0, width);
        std::memcpy(text, data, size);
        ok = true;
    }
    Py_DECREF(bytes);
    return ok;
}

PyObject* CharToStr(char c) {
    if (c == '\0') return PyUnicode_FromStringAndSize("", 0);
    return TextToStr(&c, 1);
}

bool StrToChar(PyObject* value, const char* name, char* out) {
    PyObject* bytes = BytesOf(value, name);
    if (bytes == nullptr) return false;
    const Py_ssize_t size = PyBytes_GET_SIZE(bytes);
    const char first = size > 0 ? PyBytes_AS_STRING(bytes)[0] : '\0';
    Py_DECREF(bytes);
    if (size > 1) {
        return Refuse(PyExc_ValueError, std::string(name) + " holds one single-byte character");
    }
    *out = first;
    return true;
}

bool IntFrom(PyObject* value, long long lo, long long hi, const char* name, long long* out) {
    // Anything with __index__ (numpy and pandas integers, IntEnum members); never a float.
    if (!PyIndex_Check(value)) return Refuse(PyExc_TypeError, std::string(name) + " takes an int");
    PyObject* number = PyNumber_Index(value);
    if (number == nullptr) return false;
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(number, &overflow);
    Py_DECREF(number);
    if (v == -1 && PyErr_Occurred()) return false;
    if (overflow != 0 || v < lo || v > hi) {
        return Refuse(PyExc_ValueError, std::string(name) + " takes a value from " +
                                            std::to_string(lo) + " to " + std::to_string(hi));
    }
    *out = v;
    return true;
}

bool DoubleFrom(PyObject* value, const char* name, double* out) {
    // Anything with __float__ or __index__ (numpy floats and integers, Decimal); not a str.
    PyNumberMethods* number = Py_TYPE(value)->tp_as_number;
    if (!PyFloat_Check(value) &&
        (number == nullptr || (number->nb_float == nullptr && number->nb_index == nullptr))) {
        return Refuse(PyExc_TypeError, std::string(name) + " takes a float");
    }
    const double v = PyFloat_AsDouble(value);
    if (v == -1.0 && PyErr_Occurred()) return false;
    *out = v;
    return true;
}

}  // namespace talvo_py
