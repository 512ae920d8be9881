// talvo.MdApi and talvo.MdSpi: one market-data instance seen from Python. Requests and
// subscriptions run without the GIL (texts are encoded to GBK first, and refused with
// ValueError before anything is sent); callbacks arrive on the library's dispatch, UDP and
// combined-market-data threads. Any Python thread may call in.
#include <pybind11/pybind11.h>

#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "python/src/BindInto.h"
#include "python/src/InstanceGate.h"
#include "python/src/MdSpiBridge.h"
#include "python/src/RecordCodec.h"
#include "python/src/RecordDescriptors.h"
#include "python/src/RecordTypes.h"
#include "python/src/RequestDef.h"
#include "python/src/SpiCallbacks.h"
#include "talvo/TALVOMdApiEx.h"

namespace talvo_py {

namespace py = pybind11;

namespace {

using TALVOZEPHRAMDAPI::TALVOMdApi;
using TALVOZEPHRAMDAPI::TALVOMdAPIEx;
using MdRequest = RequestDef<TALVOMdAPIEx>;

// Each entry of the generated request list becomes a RequestDef that names the method, the record
// type it takes and the call into TALVOMdAPIEx; Request below serves all of them.
#define TALVO_PY_MD_REQUEST(Name, Rec) TALVO_PY_REQUEST_DEF(TALVOMdAPIEx, Name, Rec)
const MdRequest kRequests[] = {TALVO_MD_REQUESTS(TALVO_PY_MD_REQUEST)};
#undef TALVO_PY_MD_REQUEST

const CallbackInfo kCallbacks[] = {TALVO_MD_CALLBACKS(TALVO_PY_CALLBACK_INFO)};

// An instrument entry as the front gets it: at most as long as a record's instrument ID.
constexpr size_t kEntryWidth = sizeof(TALVOSpecificInstrumentField::instrumentID);

// The entry must fit with its terminating NUL, so an entry of kEntryWidth bytes or more is refused
// with ValueError before anything reaches the library.
std::string EncodeEntry(py::handle entry, const char* what) {
    char text[kEntryWidth + 8];
    if (!StoreText(entry.ptr(), text, sizeof text, what)) throw py::error_already_set();
    std::string out(text);
    if (out.size() >= kEntryWidth) {
        throw py::value_error(std::string(what) + " holds at most " +
                              std::to_string(kEntryWidth - 1) + " bytes");
    }
    return out;
}

// Holds the library instance and the Python SPI; the gate makes Release wait for requests already
// running on other threads and refuse later ones.
class MdHandle : public Releasable {
  public:
    MdHandle() {
        // TALVOMdAPIEx is the factory's one implementation (the library exports no type
        // information for a dynamic_cast).
        api_ = static_cast<TALVOMdAPIEx*>(TALVOMdApi::CreateTALVOMdApi());
    }

    ~MdHandle() override {
        // A false Close means Release already ended the instance, so the library is never released
        // twice.
        if (!gate_.Close()) return;
        // The library would wait for the running callback, which is this thread. The SPI reference
        // is given up without a decref so the bridge outlives that callback, and a detached thread
        // ends the instance.
        if (CallbackScope::InCallbackOf(spiPtr_)) {
            // Dropped inside its own callback: another thread ends the instance.
            spi_.release();
            TALVOMdAPIEx* api = api_;
            std::thread([api] { api->Release(); }).detach();
            return;
        }
        // Releasing waits for callbacks in flight, which need the GIL to finish.
        py::gil_scoped_release nogil;
        api_->Release();
    }

    int Init(const std::string& front, py::object spi) {
        // The library keeps the bridge as a raw pointer, so only the pybind11 bridge type is
        // accepted, and spi_ keeps its Python object alive for as long as the instance can call
        // it.
        if (!py::isinstance<PyTALVOMdSpi>(spi)) {
            throw py::type_error("Init takes an instance of a talvo.MdSpi subclass");
        }
        PyTALVOMdSpi* bridge = spi.cast<PyTALVOMdSpi*>();
        CheckCallbacks(spi, py::type::of<PyTALVOMdSpi>(), kCallbacks, std::size(kCallbacks));
        spi_ = spi;
        spiPtr_ = bridge;
        // The library takes a non-const char*, so it gets a copy of the address.
        std::string address = front;
        int result = -1;
        Run([&] { result = api_->Init(&address[0], bridge); });
        return result;
    }

    void Release() override {
        // From its own callback, Release would wait on the thread that is running it.
        if (CallbackScope::InCallbackOf(spiPtr_)) {
            throw std::runtime_error("Release cannot be called from the instance's own callback");
        }
        {
            py::gil_scoped_release nogil;
            if (!gate_.Close()) return;
            api_->Release();
        }
        // The SPI is dropped only after the library has returned, when no callback can reach it
        // any more, and with the GIL held again.
        spi_ = py::none();
    }

    // Runs fn without the GIL; the refusal is raised only after the GIL is held again, because a
    // Python exception must be built under it.
    template <class F>
    void Run(F&& fn) {
        bool ran;
        {
            py::gil_scoped_release nogil;
            ran = gate_.Run(fn);
        }
        if (!ran) ThrowReleased();
    }

    // A subscription operation over a list of instrument IDs or exchange names.
    int Subscription(int (TALVOMdAPIEx::*operation)(char**, int, int), const py::sequence& entries,
                     int requestID) {
        // A str is itself a sequence, and would be sent one character per instrument.
        if (py::isinstance<py::str>(entries)) {
            throw py::type_error("give a list of instrument IDs, not one str");
        }
        // All entries are encoded and checked before anything is sent. The pointers are taken only
        // once texts has stopped growing, so they stay valid through the call.
        std::vector<std::string> texts;
        for (py::handle entry : entries) texts.push_back(EncodeEntry(entry, "instrument ID"));
        std::vector<char*> pointers;
        for (std::string& text : texts) pointers.push_back(&text[0]);
        int result = -1;
        Run([&] {
            result =
                (api_->*operation)(pointers.data(), static_cast<int>(pointers.size()), requestID);
        });
        return result;
    }

    int Combined(int (TALVOMdAPIEx::*operation)(char*, int), py::handle combined, int requestID) {
        // A combined instrument that does not fit this field makes StoreText fail, and its Python
        // error is raised here.
        char text[sizeof(TALVOCustomMarketDataField::instrumentID)];
        if (!StoreText(combined.ptr(), text, sizeof text, "combined instrument")) {
            throw py::error_already_set();
        }
        int result = -1;
        Run([&] { result = (api_->*operation)(text, requestID); });
        return result;
    }

    // The library works on a copy, so another Python thread never sees a record it writes;
    // a record object gets back what the library changed in place, a dict is left alone.
    int Request(const MdRequest& def, py::handle object) {
        // One buffer, aligned for any record, serves every request type, whatever record the
        // definition names.
        alignas(16) unsigned char copy[LargestRecord()];
        void* record = RequestRecord(object.ptr(), def.record, def.name, copy);
        if (record == nullptr) throw py::error_already_set();
        int result = -1;
        Run([&] { result = def.call(api_, copy); });
        // When RequestRecord returned the storage of a record object, that object gets what the
        // library wrote into the copy; for a dict, record is the copy itself and nothing is
        // written back.
        if (record != copy) std::memcpy(record, copy, Record(def.record).size);
        return result;
    }

  private:
    InstanceGate gate_;
    TALVOMdAPIEx* api_ = nullptr;
    py::object spi_;
    const void* spiPtr_ = nullptr;
};

struct SubscriptionDef {
    const char* name;
    int (TALVOMdAPIEx::*operation)(char**, int, int);
};
const SubscriptionDef kSubscriptions[] = {
    {"SubscribeMarketData", &TALVOMdAPIEx::SubscribeMarketData},
    {"UnSubscribeMarketData", &TALVOMdAPIEx::UnSubscribeMarketData},
    {"SubscribeForQuoteRsp", &TALVOMdAPIEx::SubscribeForQuoteRsp},
    {"UnSubscribeForQuoteRsp", &TALVOMdAPIEx::UnSubscribeForQuoteRsp},
};

struct CombinedDef {
    const char* name;
    int (TALVOMdAPIEx::*operation)(char*, int);
};
const CombinedDef kCombined[] = {
    {"SubscribeCustomMktData", &TALVOMdAPIEx::SubscribeCustomMktData},
    {"UnSubscribeCustomMktData", &TALVOMdAPIEx::UnSubscribeCustomMktData},
};

}  // namespace

// Returns a new reference to the override, or nullptr: with a Python error set when the lookup
// failed, without one when the subclass does not define the callback.
PyObject* MdOverride(const void* bridge, const char* name) {
    try {
        return py::get_override(static_cast<const PyTALVOMdSpi*>(bridge), name).release().ptr();
    } catch (py::error_already_set& e) {
        e.restore();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
    }
    return nullptr;
}

namespace {

void BindMd(py::module_& m) {
    py::class_<PyTALVOMdSpi> spi(m, "MdSpi",
                                 "Subclass and override the callbacks you want; they run on "
                                 "the library's threads, one at a time under the GIL.");
    spi.def(py::init<>());
    {
        // The docstrings carry the signatures (pybind11 would show `*args`).
        py::options options;
        options.disable_function_signatures();
        // Each callback gets a do-nothing method, so a subclass that leaves one out inherits it
        // and CheckCallbacks can compare the subclass against these.
        for (const CallbackInfo& callback : kCallbacks) {
            spi.def(
                callback.name, [](PyTALVOMdSpi&, py::args) {}, CallbackDoc(callback).c_str());
        }
    }

    // The shared_ptr holder lets RegisterLive keep a weak reference, so the exit hook can release
    // instances Python still holds without keeping any of them alive.
    py::class_<MdHandle, std::shared_ptr<MdHandle>> api(
        m, "MdApi", "One market-data instance; end it with Release().");
    api.def(py::init([] {
        auto handle = std::make_shared<MdHandle>();
        RegisterLive(handle);
        return handle;
    }));
    api.def("Init", &MdHandle::Init, py::arg("front_address"), py::arg("spi"));
    api.def_static(
        "GetVersion",
        [] {
            int major = 0;
            int minor = 0;
            const char* text = TALVOMdApi::GetVersion(major, minor);
            // GetVersion's text may be null, and is then returned as an empty str.
            return py::make_tuple(py::str(text ? text : ""), major, minor);
        },
        "(text, major, minor)");
    api.def("Release", &MdHandle::Release);
    // The lambdas capture entries of static tables, so the references outlive the module's
    // methods.
    for (const SubscriptionDef& def : kSubscriptions) {
        api.def(
            def.name,
            [&def](MdHandle& h, const py::sequence& entries, int requestID) {
                return h.Subscription(def.operation, entries, requestID);
            },
            py::arg("instrument_ids"), py::arg("request_id") = 0);
    }
    for (const CombinedDef& def : kCombined) {
        api.def(
            def.name,
            [&def](MdHandle& h, py::handle combined, int requestID) {
                return h.Combined(def.operation, combined, requestID);
            },
            py::arg("combined"), py::arg("request_id") = 0);
    }
    for (const MdRequest& def : kRequests) {
        api.def(
            def.name, [&def](MdHandle& h, py::handle req) { return h.Request(def, req); },
            py::arg("req"));
    }
}

}  // namespace

// Returns false with a Python error set when binding throws, as Module.cpp expects.
bool AddMdClasses(PyObject* module) noexcept { return BindInto(module, BindMd); }

}  // namespace talvo_py
