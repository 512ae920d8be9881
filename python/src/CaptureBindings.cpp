// talvo._talvo._CaptureFile: the records of one capture file, read by the C++ reader of
// talvo/TALVOCapture.h, so that Python reads exactly the records a C++ program reads.
// talvo/capture.py turns each record's tuple into a record object. GIL held throughout.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <exception>
#include <string>

#include "python/src/BindInto.h"
#include "python/src/CaptureFile.h"

namespace talvo_py {

// The decoding functions of CaptureDecodeBindings.cpp.
void BindCaptureDecoding(pybind11::module_& m);

namespace py = pybind11;

namespace {

class CaptureFile {
  public:
    explicit CaptureFile(const std::string& path) {
        OpenCapture(reader_, path);
        open_ = true;
        offset_ = reader_.offset();  // the records start after the file's header
    }

    // (monotonic_ns, wall_ns, kind, direction, library, instance, connection, code, data,
    // lost); StopIteration after the last whole record, and the file is closed then.
    py::tuple Next() {
        talvo::capture::Record r;
        if (!open_ || !reader_.next(&r)) {
            Close();
            throw py::stop_iteration();
        }
        offset_ = reader_.offset();
        return py::make_tuple(r.monotonicNs, r.wallNs, static_cast<int>(r.kind),
                              static_cast<int>(r.direction), static_cast<int>(r.library),
                              r.instance, r.connection, r.code(), py::bytes(r.data, r.length),
                              r.lost);
    }

    uint64_t Offset() const { return offset_; }

    void Close() {
        reader_.close();
        open_ = false;
    }

  private:
    talvo::capture::Reader reader_;
    bool open_ = false;
    uint64_t offset_ = 0;
};

void BindCapture(py::module_& m) {
    py::class_<CaptureFile> file(m, "_CaptureFile",
                                 "The records of one capture file as tuples (talvo.capture "
                                 "reads through it).");
    file.def(py::init<const std::string&>(), py::arg("path"));
    file.def("__iter__", [](py::object self) { return self; });
    file.def("__next__", &CaptureFile::Next);
    file.def_property_readonly("offset", &CaptureFile::Offset,
                               "Where the records read so far end.");
    file.def("close", &CaptureFile::Close);
    BindCaptureDecoding(m);
}

}  // namespace

bool AddCaptureClasses(PyObject* module) noexcept { return BindInto(module, BindCapture); }

}  // namespace talvo_py
