// talvo.TraderApi and talvo.TraderSpi: one trader instance seen from Python. Every request
// copies its record, runs without the GIL and copies the record back (the library normalises
// some members in place); Init, Join and Release run without the GIL too, so the callback
// thread can take it meanwhile. Any Python thread may call in.
#include <pybind11/pybind11.h>

#include <condition_variable>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "python/src/BindInto.h"
#include "python/src/InstanceGate.h"
#include "python/src/RecordDescriptors.h"
#include "python/src/RecordTypes.h"
#include "python/src/RequestDef.h"
#include "python/src/SignalWait.h"
#include "python/src/SpiCallbacks.h"
#include "python/src/TraderSpiBridge.h"
#include "talvo/TALVOTraderApiEx.h"

namespace talvo_py {

namespace py = pybind11;

namespace {

using TALVOZEPHRAAPI::TALVOTraderApi;
using TraderRequest = RequestDef<CTALVOTraderApiEx>;

#define TALVO_PY_TRADER_REQUEST(Name, Rec) TALVO_PY_REQUEST_DEF(CTALVOTraderApiEx, Name, Rec)
const TraderRequest kRequests[] = {TALVO_TRADER_REQUESTS(TALVO_PY_TRADER_REQUEST)};
#undef TALVO_PY_TRADER_REQUEST

const CallbackInfo kCallbacks[] = {TALVO_TRADER_CALLBACKS(TALVO_PY_CALLBACK_INFO)};

// None or a str, as the C string the library takes (null for None).
const char* OptionalText(const py::object& value, std::string& storage, const char* what) {
    if (value.is_none()) return nullptr;
    if (!py::isinstance<py::str>(value) && !py::isinstance<py::bytes>(value)) {
        throw py::type_error(std::string(what) + " takes a str");
    }
    storage = value.cast<std::string>();
    return storage.c_str();
}

class TraderHandle : public Releasable {
  public:
    explicit TraderHandle(const py::object& flowPath) {
        std::string storage;
        TALVOTraderApi* api =
            TALVOTraderApi::CreateTALVOTraderApi(OptionalText(flowPath, storage, "flow_path"));
        api_ = dynamic_cast<CTALVOTraderApiEx*>(api);
        if (api_ == nullptr) {
            api->Release();
            throw std::runtime_error("the trader library returned an unknown instance");
        }
    }

    ~TraderHandle() override {
        if (!gate_.Close()) return;
        if (CallbackScope::InCallbackOf(spiPtr_)) {
            // Dropped inside its own callback: the callback thread cannot wait for itself, so
            // another thread ends the instance; the callback object stays alive for it.
            spi_.release();
            CTALVOTraderApiEx* api = api_;
            std::thread([api] { api->Release(); }).detach();
            return;
        }
        py::gil_scoped_release nogil;
        api_->Release();
    }

    int Init(const std::string& front, py::object spi) {
        if (!py::isinstance<PyTALVOTraderSpi>(spi)) {
            throw py::type_error("Init takes an instance of a talvo.TraderSpi subclass");
        }
        PyTALVOTraderSpi* bridge = spi.cast<PyTALVOTraderSpi*>();
        CheckCallbacks(spi, py::type::of<PyTALVOTraderSpi>(), kCallbacks, std::size(kCallbacks));
        spi_ = spi;
        spiPtr_ = bridge;
        std::string address = front;
        int result = -1;
        Run([&] { result = api_->Init(&address[0], bridge); });
        return result;
    }

    void Release() override {
        if (CallbackScope::InCallbackOf(spiPtr_)) {
            throw std::runtime_error("Release cannot be called from the instance's own callback");
        }
        {
            py::gil_scoped_release nogil;
            if (!gate_.Close()) return;
            api_->Release();
            MarkEnded();
        }
        spi_ = py::none();
    }

    // The instance's threads end only in Release: Join waits for a Release on another thread
    // (without holding the gate, which Release needs); Ctrl-C ends the wait.
    int Join() {
        WaitWakingForSignals(endedMutex_, endedCv_, [&] { return ended_; });
        return 0;
    }

    template <class F>
    void Run(F&& fn) {
        bool ran;
        {
            py::gil_scoped_release nogil;
            ran = gate_.Run(fn);
        }
        if (!ran) ThrowReleased();
    }

    // The library works on a copy, so another Python thread never sees a record it writes;
    // a record object gets back what the library changed in place, a dict is left alone.
    int Request(const TraderRequest& def, py::handle object) {
        alignas(16) unsigned char copy[LargestRecord()];
        void* record = RequestRecord(object.ptr(), def.record, def.name, copy);
        if (record == nullptr) throw py::error_already_set();
        int result = -1;
        Run([&] { result = def.call(api_, copy); });
        if (record != copy) std::memcpy(record, copy, Record(def.record).size);
        return result;
    }

    CTALVOTraderApiEx* api() { return api_; }

  private:
    void MarkEnded() {
        std::lock_guard<std::mutex> lock(endedMutex_);
        ended_ = true;
        endedCv_.notify_all();
    }

    InstanceGate gate_;
    std::mutex endedMutex_;
    std::condition_variable endedCv_;
    bool ended_ = false;
    CTALVOTraderApiEx* api_ = nullptr;
    py::object spi_;
    const void* spiPtr_ = nullptr;
};

py::tuple Version() {
    int major = 0;
    int minor = 0;
    const char* text = TALVOTraderApi::GetVersion(major, minor);
    return py::make_tuple(py::str(text ? text : ""), major, minor);
}

}  // namespace

PyObject* TraderOverride(const void* bridge, const char* name) {
    try {
        return py::get_override(static_cast<const PyTALVOTraderSpi*>(bridge), name).release().ptr();
    } catch (py::error_already_set& e) {
        e.restore();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
    }
    return nullptr;
}

namespace {

void BindTrader(py::module_& m) {
    py::class_<PyTALVOTraderSpi> spi(m, "TraderSpi",
                                     "Subclass and override the callbacks you want; each "
                                     "runs on the instance's callback thread.");
    spi.def(py::init<>());
    {
        // The docstrings carry the signatures (pybind11 would show `*args`).
        py::options options;
        options.disable_function_signatures();
        for (const CallbackInfo& callback : kCallbacks) {
            spi.def(
                callback.name, [](PyTALVOTraderSpi&, py::args) {}, CallbackDoc(callback).c_str());
        }
    }

    py::class_<TraderHandle, std::shared_ptr<TraderHandle>> api(
        m, "TraderApi", "One trader instance; end it with Release().");
    api.def(py::init([](py::object flowPath) {
                auto handle = std::make_shared<TraderHandle>(flowPath);
                RegisterLive(handle);
                return handle;
            }),
            py::arg("flow_path") = py::none());
    api.def("Init", &TraderHandle::Init, py::arg("front_address"), py::arg("spi"));
    api.def("Release", &TraderHandle::Release);
    api.def("Join", &TraderHandle::Join);
    api.def(
        "SubscribePrivateTopic",
        [](TraderHandle& h, py::object resumeType) {
            const auto type =
                static_cast<TALVOZEPHRAAPI::TALVO_TE_RESUME_TYPE>(py::int_(resumeType).cast<int>());
            h.Run([&] { h.api()->SubscribePrivateTopic(type); });
        },
        py::arg("resume_type"));
    api.def(
        "OpenApiLog",
        [](TraderHandle& h, py::object path) {
            std::string storage;
            const char* text = OptionalText(path, storage, "log_path");
            int result = -1;
            h.Run([&] { result = h.api()->OpenApiLog(text); });
            return result;
        },
        py::arg("log_path"));
    api.def("ReqEquityComputMode", [](TraderHandle& h) {
        int result = -1;
        h.Run([&] { result = h.api()->ReqEquityComputMode(); });
        return result;
    });
    api.def_static("GetVersion", &Version, "(text, major, minor)");
    for (const TraderRequest& def : kRequests) {
        api.def(
            def.name, [&def](TraderHandle& h, py::handle req) { return h.Request(def, req); },
            py::arg("req"));
    }

    py::enum_<TALVOZEPHRAAPI::TALVO_TE_RESUME_TYPE>(m, "ResumeType")
        .value("RESUME_FROM_BEGINNING", TALVOZEPHRAAPI::RESUME_FROM_BEGINNING)
        .value("RESUME_FROM_LAST", TALVOZEPHRAAPI::RESUME_FROM_LAST)
        .value("RESUME_NEW_ONLY", TALVOZEPHRAAPI::RESUME_NEW_ONLY)
        .export_values();
}

}  // namespace

bool AddTraderClasses(PyObject* module) noexcept { return BindInto(module, BindTrader); }

}  // namespace talvo_py
