// Text and number conversion of record members (see RecordCodec.h). Texts are GBK on
// the C++ side: decoding replaces what GBK cannot read, so a front's bad bytes never
// raise in a callback; encoding refuses what does not fit before any request is sent.
// Called with the GIL held.
#include "python/src/RecordCodec.h"

#include <cstring>
#include <string>

namespace talvo_py {

namespace {

[[noreturn]] void ThrowValue(const std::string& text) { throw py::value_error(text); }

// The GBK bytes of a str or the bytes of a bytes object.
std::string BytesOf(py::handle value, const char* name) {
    if (PyBytes_Check(value.ptr())) {
        return std::string(PyBytes_AS_STRING(value.ptr()),
                           static_cast<size_t>(PyBytes_GET_SIZE(value.ptr())));
    }
    if (!PyUnicode_Check(value.ptr())) {
        throw py::type_error(std::string(name) + " takes a str");
    }
    PyObject* encoded = PyUnicode_AsEncodedString(value.ptr(), "gbk", "strict");
    if (encoded == nullptr) {
        PyErr_Clear();
        ThrowValue(std::string(name) + ": the text has characters GBK cannot hold");
    }
    py::bytes owned = py::reinterpret_steal<py::bytes>(encoded);
    return std::string(PyBytes_AS_STRING(encoded), static_cast<size_t>(PyBytes_GET_SIZE(encoded)));
}

}  // namespace

py::str TextToStr(const char* text, size_t width) {
    const void* nul = std::memchr(text, '\0', width);
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : width;
    PyObject* s = PyUnicode_Decode(text, static_cast<Py_ssize_t>(length), "gbk", "replace");
    if (s == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

void StoreText(py::handle value, char* text, size_t width, const char* name) {
    const std::string bytes = BytesOf(value, name);
    if (bytes.size() >= width) {
        ThrowValue(std::string(name) + " holds at most " + std::to_string(width - 1) +
                   " bytes, the text has " + std::to_string(bytes.size()));
    }
    if (bytes.find('\0') != std::string::npos) {
        ThrowValue(std::string(name) + ": the text has a NUL character");
    }
    std::memset(text, 0, width);
    std::memcpy(text, bytes.data(), bytes.size());
}

py::str CharToStr(char c) {
    if (c == '\0') return py::str("");
    return TextToStr(&c, 1);
}

char StrToChar(py::handle value, const char* name) {
    const std::string bytes = BytesOf(value, name);
    if (bytes.size() > 1) ThrowValue(std::string(name) + " holds one single-byte character");
    return bytes.empty() ? '\0' : bytes[0];
}

long long IntFrom(py::handle value, long long lo, long long hi, const char* name) {
    if (!PyLong_Check(value.ptr())) throw py::type_error(std::string(name) + " takes an int");
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (v == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (overflow != 0 || v < lo || v > hi) {
        ThrowValue(std::string(name) + " takes a value from " + std::to_string(lo) + " to " +
                   std::to_string(hi));
    }
    return v;
}

double DoubleFrom(py::handle value, const char* name) {
    if (!PyFloat_Check(value.ptr()) && !PyLong_Check(value.ptr())) {
        throw py::type_error(std::string(name) + " takes a float");
    }
    const double v = PyFloat_AsDouble(value.ptr());
    if (v == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return v;
}

}  // namespace talvo_py
