// Moves one record member between its C++ form and Python: numbers as int or float,
// single characters and NUL-terminated texts as str (GBK, undecodable bytes replaced
// on the way in; refused with ValueError on the way out when they do not fit).
// Stateless helpers; called with the GIL held, from any thread.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <limits>
#include <type_traits>

namespace talvo_py {

namespace py = pybind11;

// The text of a char[width] member up to its NUL, decoded from GBK.
py::str TextToStr(const char* text, size_t width);
// Stores a str (encoded to GBK) or bytes (as they are) into a char[width] member, NUL
// included. ValueError when the text needs more than width-1 bytes or has no GBK form;
// the member is unchanged then.
void StoreText(py::handle value, char* text, size_t width, const char* name);
// A single char member: "" for NUL, else a one-character str.
py::str CharToStr(char c);
char StrToChar(py::handle value, const char* name);
// Integer members: ValueError when the value does not fit the member's type.
long long IntFrom(py::handle value, long long lo, long long hi, const char* name);
double DoubleFrom(py::handle value, const char* name);

// Reads and writes member T of record R; one specialisation per member kind.
template <class T>
struct MemberCodec {
    static_assert(std::is_integral_v<T>, "record members are numbers, chars or char arrays");
    static py::object Get(const T& v) { return py::int_(static_cast<long long>(v)); }
    static void Set(T& v, py::handle value, const char* name) {
        v = static_cast<T>(IntFrom(value, static_cast<long long>(std::numeric_limits<T>::min()),
                                   static_cast<long long>(std::numeric_limits<T>::max()), name));
    }
};

template <>
struct MemberCodec<double> {
    static py::object Get(const double& v) { return py::float_(v); }
    static void Set(double& v, py::handle value, const char* name) { v = DoubleFrom(value, name); }
};

template <>
struct MemberCodec<char> {
    static py::object Get(const char& v) { return CharToStr(v); }
    static void Set(char& v, py::handle value, const char* name) { v = StrToChar(value, name); }
};

template <size_t W>
struct MemberCodec<char[W]> {
    static py::object Get(const char (&v)[W]) { return TextToStr(v, W); }
    static void Set(char (&v)[W], py::handle value, const char* name) {
        StoreText(value, v, W, name);
    }
};

}  // namespace talvo_py
