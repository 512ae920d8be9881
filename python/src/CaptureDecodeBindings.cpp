// The decoded side of talvo.capture: the snapshots, order returns and trade returns a
// captured record carries, decoded by the libraries' own functions (talvo/TALVOCaptureDecode.h)
// so that Python and C++ readers agree by construction, and market_data's columns: every
// snapshot of a file, one column per member, built here so that a day's capture needs no
// Python object per number. GIL held throughout.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "python/src/CaptureFile.h"
#include "python/src/RecordCodec.h"
#include "python/src/RecordDescriptors.h"
#include "python/src/RecordTypes.h"
#include "talvo/TALVOCaptureDecode.h"

namespace talvo_py {

namespace py = pybind11;

namespace {

namespace cap = talvo::capture;

// The C++ record of a Python one's fields; valid while `data` lives.
cap::Record RecordOf(int kind, int direction, int library, const py::bytes& data) {
    cap::Record r;
    r.kind = static_cast<cap::Kind>(kind);
    r.direction = static_cast<cap::Direction>(direction);
    r.library = static_cast<cap::Library>(library);
    r.data = PyBytes_AS_STRING(data.ptr());
    r.length = static_cast<size_t>(PyBytes_GET_SIZE(data.ptr()));
    return r;
}

// Every snapshot of `r` into `out` (grown when the record holds more); returns the count.
size_t DecodeAll(const cap::Record& r, std::vector<TALVODepthMarketDataField>* out) {
    size_t count = cap::decodeSnapshots(r, out->data(), out->size());
    if (count > out->size()) {
        out->resize(count);
        count = cap::decodeSnapshots(r, out->data(), out->size());
    }
    return count < out->size() ? count : out->size();
}

py::list Snapshots(int kind, int direction, int library, const py::bytes& data) {
    std::vector<TALVODepthMarketDataField> snapshots(8);
    const size_t count = DecodeAll(RecordOf(kind, direction, library, data), &snapshots);
    py::list out;
    for (size_t i = 0; i < count; ++i) {
        PyObject* object = NewRecord(RecordId::TALVODepthMarketDataField, &snapshots[i]);
        if (object == nullptr) throw py::error_already_set();
        out.append(py::reinterpret_steal<py::object>(object));
    }
    return out;
}

template <class Rec>
py::object DecodeOne(bool (*decode)(const cap::Record&, Rec*), int kind, int direction, int library,
                     const py::bytes& data) {
    Rec rec;
    std::memset(&rec, 0, sizeof rec);
    if (!decode(RecordOf(kind, direction, library, data), &rec)) return py::none();
    PyObject* object = NewRecord(RecordIdOf<Rec>::value, &rec);
    if (object == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(object);
}

// One column of market_data: numbers packed as the array module and numpy read them
// (typecode), or a list of str for texts and single characters.
class Column {
  public:
    Column(const char* name, const char* typecode, size_t width, size_t offset, bool text)
        : name_(name), typecode_(typecode), width_(width), offset_(offset), text_(text) {}

    static Column Of(const MemberDesc& m) {
        switch (m.kind) {
            case MemberKind::Long:
                return Column(m.name, "q", m.width, m.offset, false);
            case MemberKind::Int:
                return Column(m.name, "i", m.width, m.offset, false);
            case MemberKind::Short:
                return Column(m.name, "h", m.width, m.offset, false);
            case MemberKind::Double:
                return Column(m.name, "d", m.width, m.offset, false);
            case MemberKind::Char:
            case MemberKind::Text:
                break;
        }
        return Column(m.name, "", m.width, m.offset, true);
    }

    void AddNumber(const void* value) {
        const char* at = static_cast<const char*>(value);
        numbers_.insert(numbers_.end(), at, at + width_);
    }

    void AddMember(const char* record) {
        const char* at = record + offset_;
        if (!text_) return AddNumber(at);
        // Texts repeat from one snapshot to the next (the day, the exchange, often the
        // instrument): the same bytes as the row before share its str.
        if (texts_.empty() || std::memcmp(previous_.data(), at, width_) != 0) {
            PyObject* value = width_ == 1 ? CharToStr(*at) : TextToStr(at, width_);
            if (value == nullptr) throw py::error_already_set();
            last_ = py::reinterpret_steal<py::object>(value);
            previous_.assign(at, width_);
        }
        if (PyList_Append(texts_.ptr(), last_.ptr()) != 0) throw py::error_already_set();
    }

    // (name, typecode, bytes) or (name, "", list of str); frees this column's numbers.
    py::tuple Release() {
        py::object values = texts_;
        if (!text_) {
            values = py::bytes(numbers_.data(), numbers_.size());
            std::vector<char>().swap(numbers_);
        }
        return py::make_tuple(name_, typecode_, values);
    }

  private:
    const char* name_;
    const char* typecode_;
    size_t width_;
    size_t offset_;
    bool text_;
    std::vector<char> numbers_;
    py::list texts_;
    std::string previous_;
    py::object last_;
};

// (rows, [(name, typecode, values)], end): the capture's wall_ns, monotonic_ns and connection,
// then every member of TALVODepthMarketDataField, one entry per snapshot in file order; end is
// where the last whole record ends.
py::tuple MarketDataColumns(const std::string& path) {
    cap::Reader reader;
    OpenCapture(reader, path);
    const RecordDesc& desc = Record(RecordId::TALVODepthMarketDataField);
    std::vector<Column> columns = {Column("wall_ns", "q", 8, 0, false),
                                   Column("monotonic_ns", "q", 8, 0, false),
                                   Column("connection", "q", 8, 0, false)};
    for (size_t i = 0; i < desc.count; ++i) columns.push_back(Column::Of(desc.members[i]));

    std::vector<TALVODepthMarketDataField> snapshots(8);
    size_t rows = 0;
    cap::Record r;
    while (reader.next(&r)) {
        if (r.library != cap::Library::kMd) continue;
        const size_t count = DecodeAll(r, &snapshots);
        const int64_t capture[] = {static_cast<int64_t>(r.wallNs),
                                   static_cast<int64_t>(r.monotonicNs),
                                   static_cast<int64_t>(r.connection)};
        for (size_t s = 0; s < count; ++s) {
            for (size_t c = 0; c < 3; ++c) columns[c].AddNumber(&capture[c]);
            const char* record = reinterpret_cast<const char*>(&snapshots[s]);
            for (size_t c = 3; c < columns.size(); ++c) columns[c].AddMember(record);
        }
        rows += count;
    }
    py::list out;
    for (Column& column : columns) out.append(column.Release());
    return py::make_tuple(rows, out, reader.offset());
}

}  // namespace

void BindCaptureDecoding(py::module_& m) {
    m.def("_capture_snapshots", &Snapshots, py::arg("kind"), py::arg("direction"),
          py::arg("library"), py::arg("data"),
          "The TALVODepthMarketDataField snapshots a captured record carries.");
    m.def(
        "_capture_order_return",
        [](int kind, int direction, int library, const py::bytes& data) {
            return DecodeOne(&cap::decodeOrderReturn, kind, direction, library, data);
        },
        py::arg("kind"), py::arg("direction"), py::arg("library"), py::arg("data"),
        "The TALVOOrderRtnField of a captured order return line, else None.");
    m.def(
        "_capture_trade_return",
        [](int kind, int direction, int library, const py::bytes& data) {
            return DecodeOne(&cap::decodeTradeReturn, kind, direction, library, data);
        },
        py::arg("kind"), py::arg("direction"), py::arg("library"), py::arg("data"),
        "The TALVOMatchRtnField of a captured trade return line, else None.");
    m.def("_capture_market_data_columns", &MarketDataColumns, py::arg("path"),
          "(rows, [(name, typecode, values)], end): every snapshot of a capture file by column, "
          "and where its last whole record ends.");
}

}  // namespace talvo_py
