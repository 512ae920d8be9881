// talvo.MdApi and talvo.MdSpi: one market-data instance seen from Python. Requests and
// subscriptions run without the GIL (texts are encoded to GBK first, and refused with
// ValueError before anything is sent); callbacks arrive on the library's dispatch, UDP and
// combined-market-data threads. Any Python thread may call in.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <thread>
#include <vector>

#include "python/src/InstanceGate.h"
#include "python/src/MdSpiBridge.h"
#include "python/src/RecordCodec.h"
#include "talvo/TALVOMdApiEx.h"

namespace talvo_py {

namespace {

using TALVOZEPHRAMDAPI::TALVOMdApi;
using TALVOZEPHRAMDAPI::TALVOMdAPIEx;

// An instrument entry as the front gets it: at most as long as a record's instrument ID.
constexpr size_t kEntryWidth = sizeof(TALVOSpecificInstrumentField::instrumentID);

std::string EncodeEntry(py::handle entry, const char* what) {
    char text[kEntryWidth + 8];
    StoreText(entry, text, sizeof text, what);
    std::string out(text);
    if (out.size() >= kEntryWidth) {
        throw py::value_error(std::string(what) + " holds at most " +
                              std::to_string(kEntryWidth - 1) + " bytes");
    }
    return out;
}

class MdHandle : public Releasable {
  public:
    MdHandle() {
        // TALVOMdAPIEx is the factory's one implementation (the library exports no type
        // information for a dynamic_cast).
        api_ = static_cast<TALVOMdAPIEx*>(TALVOMdApi::CreateTALVOMdApi());
    }

    ~MdHandle() override {
        if (!gate_.Close()) return;
        if (CallbackScope::InCallbackOf(spiPtr_)) {
            // Dropped inside its own callback: another thread ends the instance.
            spi_.release();
            TALVOMdAPIEx* api = api_;
            std::thread([api] { api->Release(); }).detach();
            return;
        }
        py::gil_scoped_release nogil;
        api_->Release();
    }

    int Init(const std::string& front, py::object spi) {
        if (!py::isinstance<PyTALVOMdSpi>(spi)) {
            throw py::type_error("Init takes an instance of a talvo.MdSpi subclass");
        }
        PyTALVOMdSpi* bridge = spi.cast<PyTALVOMdSpi*>();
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
        }
        spi_ = py::none();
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

    // A subscription operation over a list of instrument IDs or exchange names.
    template <int (TALVOMdAPIEx::*F)(char**, int, int)>
    int Subscription(const py::sequence& entries, int requestID) {
        if (py::isinstance<py::str>(entries)) {
            throw py::type_error("give a list of instrument IDs, not one str");
        }
        std::vector<std::string> texts;
        for (py::handle entry : entries) texts.push_back(EncodeEntry(entry, "instrument ID"));
        std::vector<char*> pointers;
        for (std::string& text : texts) pointers.push_back(&text[0]);
        int result = -1;
        Run([&] {
            result = (api_->*F)(pointers.data(), static_cast<int>(pointers.size()), requestID);
        });
        return result;
    }

    template <int (TALVOMdAPIEx::*F)(char*, int)>
    int Combined(py::handle combined, int requestID) {
        char text[sizeof(TALVOCustomMarketDataField::instrumentID)];
        StoreText(combined, text, sizeof text, "combined instrument");
        int result = -1;
        Run([&] { result = (api_->*F)(text, requestID); });
        return result;
    }

    template <class R, int (TALVOMdAPIEx::*F)(R*)>
    int Request(R& req) {
        R copy = req;
        int result = -1;
        Run([&] { result = (api_->*F)(&copy); });
        req = copy;
        return result;
    }

  private:
    InstanceGate gate_;
    TALVOMdAPIEx* api_ = nullptr;
    py::object spi_;
    const void* spiPtr_ = nullptr;
};

}  // namespace

void BindMd(py::module_& m) {
    py::class_<PyTALVOMdSpi> spi(m, "MdSpi",
                                 "Subclass and override the callbacks you want; they run on "
                                 "the library's threads, one at a time under the GIL.");
    spi.def(py::init<>());
#define TALVO_PY_NOOP(name) \
    spi.def(                \
        #name, [](PyTALVOMdSpi&, py::args) {}, "Does nothing unless overridden.");
    TALVO_PY_MD_CALLBACKS(TALVO_PY_NOOP)
#undef TALVO_PY_NOOP

    py::class_<MdHandle, std::shared_ptr<MdHandle>> api(
        m, "MdApi", "One market-data instance; end it with Release().");
    api.def(py::init([] {
        auto handle = std::make_shared<MdHandle>();
        RegisterLive(handle);
        return handle;
    }));
    api.def("Init", &MdHandle::Init, py::arg("front_address"), py::arg("spi"));
    api.def("Release", &MdHandle::Release);
    api.def("SubscribeMarketData", &MdHandle::Subscription<&TALVOMdAPIEx::SubscribeMarketData>,
            py::arg("instrument_ids"), py::arg("request_id") = 0);
    api.def("UnSubscribeMarketData", &MdHandle::Subscription<&TALVOMdAPIEx::UnSubscribeMarketData>,
            py::arg("instrument_ids"), py::arg("request_id") = 0);
    api.def("SubscribeForQuoteRsp", &MdHandle::Subscription<&TALVOMdAPIEx::SubscribeForQuoteRsp>,
            py::arg("instrument_ids"), py::arg("request_id") = 0);
    api.def("UnSubscribeForQuoteRsp",
            &MdHandle::Subscription<&TALVOMdAPIEx::UnSubscribeForQuoteRsp>,
            py::arg("instrument_ids"), py::arg("request_id") = 0);
    api.def("SubscribeCustomMktData", &MdHandle::Combined<&TALVOMdAPIEx::SubscribeCustomMktData>,
            py::arg("combined"), py::arg("request_id") = 0);
    api.def("UnSubscribeCustomMktData",
            &MdHandle::Combined<&TALVOMdAPIEx::UnSubscribeCustomMktData>, py::arg("combined"),
            py::arg("request_id") = 0);
    api.def("ReqUserLogin", &MdHandle::Request<TALVOUserLoginField, &TALVOMdAPIEx::ReqUserLogin>,
            py::arg("req"));
    api.def("ReqUserLogout", &MdHandle::Request<TALVOUserLogoutField, &TALVOMdAPIEx::ReqUserLogout>,
            py::arg("req"));
    api.def("ReqTradingDay", &MdHandle::Request<TALVOTradingDayField, &TALVOMdAPIEx::ReqTradingDay>,
            py::arg("req"));
}

}  // namespace talvo_py
