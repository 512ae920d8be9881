// The Python reader's one way into a capture file (CaptureFile.h).
#include "python/src/CaptureFile.h"

#include <pybind11/pybind11.h>
#include <sys/stat.h>

#include <cerrno>

namespace talvo_py {

namespace py = pybind11;

namespace {

[[noreturn]] void RaiseErrno(int error, const std::string& path) {
    errno = error;
    PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
    throw py::error_already_set();
}

}  // namespace

void OpenCapture(talvo::capture::Reader& reader, const std::string& path) {
    // A name cut at a NUL would open another file.
    if (path.find('\0') != std::string::npos) throw py::value_error("the path holds a NUL byte");
    // stdio opens a directory for reading; its first read fails, which the reader would
    // report as "not a capture file".
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) RaiseErrno(EISDIR, path);
    errno = 0;
    if (reader.open(path.c_str())) return;
    const int error = errno;
    const std::string why = reader.error();
    if (why == "cannot open the file") RaiseErrno(error != 0 ? error : EIO, path);
    py::object name = py::reinterpret_steal<py::object>(
        PyUnicode_DecodeFSDefaultAndSize(path.data(), static_cast<Py_ssize_t>(path.size())));
    if (!name) throw py::error_already_set();
    PyErr_Format(PyExc_ValueError, "%U: %s", name.ptr(), why.c_str());
    throw py::error_already_set();
}

}  // namespace talvo_py
