// talvo.TraderApi and talvo.TraderSpi: one trader instance seen from Python. Every request
// copies its record, runs without the GIL and copies the record back (the library normalises
// some members in place); Init, Join and Release run without the GIL too, so the callback
// thread can take it meanwhile. Any Python thread may call in.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "python/src/InstanceGate.h"
#include "python/src/TraderSpiBridge.h"
#include "talvo/TALVOTraderApiEx.h"

namespace talvo_py {

namespace {

using TALVOZEPHRAAPI::TALVOTraderApi;

template <class F>
struct RequestRecord;
template <class R>
struct RequestRecord<int (CTALVOTraderApiEx::*)(R*)> {
    using Type = R;
};

class TraderHandle : public Releasable {
  public:
    explicit TraderHandle(const std::optional<std::string>& flowPath) {
        TALVOTraderApi* api =
            TALVOTraderApi::CreateTALVOTraderApi(flowPath ? flowPath->c_str() : nullptr);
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
        spi_ = spi;
        spiPtr_ = bridge;
        std::string address = front;
        int result = -1;
        bool ran;
        {
            py::gil_scoped_release nogil;
            ran = gate_.Run([&] { result = api_->Init(&address[0], bridge); });
        }
        if (!ran) ThrowReleased();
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
    // (without holding the gate, which Release needs).
    int Join() {
        py::gil_scoped_release nogil;
        std::unique_lock<std::mutex> lock(endedMutex_);
        endedCv_.wait(lock, [&] { return ended_; });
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

    template <auto F>
    int Request(typename RequestRecord<decltype(F)>::Type& req) {
        auto copy = req;
        int result = -1;
        Run([&] { result = (api_->*F)(&copy); });
        req = copy;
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

void BindTrader(py::module_& m) {
    py::class_<PyTALVOTraderSpi> spi(m, "TraderSpi",
                                     "Subclass and override the callbacks you want; each "
                                     "runs on the instance's callback thread.");
    spi.def(py::init<>());
#define TALVO_PY_NOOP(name) \
    spi.def(                \
        #name, [](PyTALVOTraderSpi&, py::args) {}, "Does nothing unless overridden.");
    TALVO_PY_TRADER_CALLBACKS(TALVO_PY_NOOP)
#undef TALVO_PY_NOOP

    py::class_<TraderHandle, std::shared_ptr<TraderHandle>> api(
        m, "TraderApi", "One trader instance; end it with Release().");
    api.def(py::init([](std::optional<std::string> flowPath) {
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
        [](TraderHandle& h, std::optional<std::string> path) {
            int result = -1;
            h.Run([&] { result = h.api()->OpenApiLog(path ? path->c_str() : nullptr); });
            return result;
        },
        py::arg("log_path"));
    api.def("ReqEquityComputMode", [](TraderHandle& h) {
        int result = -1;
        h.Run([&] { result = h.api()->ReqEquityComputMode(); });
        return result;
    });
    api.def_static("GetVersion", &Version, "(text, major, minor)");

#define TALVO_PY_REQUEST(name) \
    api.def(#name, &TraderHandle::Request<&CTALVOTraderApiEx::name>, py::arg("req"));
    TALVO_PY_REQUEST(ReqUserLogin)
    TALVO_PY_REQUEST(ReqUserLogout)
    TALVO_PY_REQUEST(ReqInsertOrder)
    TALVO_PY_REQUEST(ReqCancelOrder)
    TALVO_PY_REQUEST(ReqQryPosition)
    TALVO_PY_REQUEST(ReqQryCustomerCapital)
    TALVO_PY_REQUEST(ReqQryExchangeInstrument)
    TALVO_PY_REQUEST(ReqQryArbitrageInstrument)
    TALVO_PY_REQUEST(ReqQryOrderInfo)
    TALVO_PY_REQUEST(ReqQryMatchInfo)
    TALVO_PY_REQUEST(ReqQrySpecifyInstrument)
    TALVO_PY_REQUEST(ReqQryPositionDetail)
    TALVO_PY_REQUEST(ReqConfirmProductInfo)
    TALVO_PY_REQUEST(ReqResetPassword)
    TALVO_PY_REQUEST(ReqBillConfirm)
    TALVO_PY_REQUEST(ReqQryTradeCode)
    TALVO_PY_REQUEST(ReqQryBill)
    TALVO_PY_REQUEST(ReqTradingDay)
    TALVO_PY_REQUEST(ReqQryQuoteNotice)
    TALVO_PY_REQUEST(ReqQuoteInsert)
    TALVO_PY_REQUEST(ReqQuoteCancel)
    TALVO_PY_REQUEST(ReqCancelAllOrder)
    TALVO_PY_REQUEST(ReqForQuote)
    TALVO_PY_REQUEST(ReqQryForQuote)
    TALVO_PY_REQUEST(ReqQryQuoteOrderInfo)
    TALVO_PY_REQUEST(ReqQryTransferBank)
    TALVO_PY_REQUEST(ReqQryTransferSerial)
    TALVO_PY_REQUEST(ReqFromBankToFutureByFuture)
    TALVO_PY_REQUEST(ReqFromFutureToBankByFuture)
    TALVO_PY_REQUEST(ReqQryExchangeStatus)
    TALVO_PY_REQUEST(ReqQryDepthMarketData)
    TALVO_PY_REQUEST(ReqQryExchangeRate)
    TALVO_PY_REQUEST(ReqPricesTrigger)
    TALVO_PY_REQUEST(ReqQryExtOrder)
    TALVO_PY_REQUEST(ReqCancelExtOrder)
    TALVO_PY_REQUEST(ReqQryBillConfirm)
    TALVO_PY_REQUEST(ReqQryTradingNotice)
    TALVO_PY_REQUEST(ReqPricesTriggerModify)
    TALVO_PY_REQUEST(ReqMatchTrigger)
    TALVO_PY_REQUEST(ReqMatchTriggerModify)
    TALVO_PY_REQUEST(ReqProfitLoss)
    TALVO_PY_REQUEST(ReqProfitLossModify)
    TALVO_PY_REQUEST(ReqArbitrage)
    TALVO_PY_REQUEST(ReqArbitrageModify)
#undef TALVO_PY_REQUEST

    py::enum_<TALVOZEPHRAAPI::TALVO_TE_RESUME_TYPE>(m, "ResumeType")
        .value("RESUME_FROM_BEGINNING", TALVOZEPHRAAPI::RESUME_FROM_BEGINNING)
        .value("RESUME_FROM_LAST", TALVOZEPHRAAPI::RESUME_FROM_LAST)
        .value("RESUME_NEW_ONLY", TALVOZEPHRAAPI::RESUME_NEW_ONLY)
        .export_values();
}

}  // namespace talvo_py
