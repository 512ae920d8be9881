// A program built against an installed talvo (CMake package or pkg-config): logs one account in
// on a trade front and on an md front and prints both answers. Exits 0 when both logins were
// accepted within a few seconds, and the capture decoders of both libraries link and refuse an
// empty record. Usage: consumer TRADE_URL MD_URL ACCOUNT PASSWORD
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "talvo/TALVOCaptureDecode.h"
#include "talvo/TALVOMdApi.h"
#include "talvo/TALVOTraderApi.h"

// Waits for one login answer: 1 accepted, -1 refused.
class LoginWait {
  public:
    // Stores 1 or -1 under the lock and wakes the waiter; a later answer overwrites an earlier
    // one.
    void answer(bool accepted) {
        std::lock_guard<std::mutex> lock(mutex_);
        result_ = accepted ? 1 : -1;
        cv_.notify_all();
    }
    // Blocks up to 5 s for an answer. On timeout result_ is still 0, so the login counts as not
    // accepted. An answer that came before this call returns at once, because the predicate is
    // checked before any wait.
    bool accepted() {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(5), [this] { return result_ != 0; });
        return result_ == 1;
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    // 0 means no answer has come yet.
    int result_ = 0;
};

class TraderSpi : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
    // The account is read from rsp only when no error came with the answer.
    void OnRspUserLogin(TALVOUserLoginInfoRtnField* rsp, TALVOErrorRtnField* err) override {
        if (err != nullptr)
            std::printf("trader login refused: %d %s\n", err->nErrorID, err->errorMsg);
        if (err == nullptr) std::printf("trader logged in: %s\n", rsp->accountID);
        login.answer(err == nullptr);
    }
    LoginWait login;
};

class MdSpi : public TALVOZEPHRAMDAPI::TALVOMdSpi {
  public:
    void OnRspUserLogin(TALVOUserLoginInfoRtnField* rsp, TALVOErrorRtnField* err) override {
        if (err != nullptr) std::printf("md login refused: %d %s\n", err->nErrorID, err->errorMsg);
        if (err == nullptr) std::printf("md logged in: %s\n", rsp->accountID);
        login.answer(err == nullptr);
    }
    LoginWait login;
};

// Zeroes the whole record first, so text fields end in a zero byte and unset members are 0.
// snprintf cuts an over-long account or password to fit its field.
TALVOUserLoginField loginRecord(const char* account, const char* password) {
    TALVOUserLoginField f;
    std::memset(&f, 0, sizeof f);
    f.lRequestID = 1;
    std::snprintf(f.accountID, sizeof f.accountID, "%s", account);
    std::snprintf(f.passwd, sizeof f.passwd, "%s", password);
    return f;
}

// Takes the URL by value because Init wants a writable char pointer.
bool traderLogin(std::string url, const char* account, const char* password) {
    TraderSpi spi;
    auto* api = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    TALVOUserLoginField f = loginRecord(account, password);
    const bool ok =
        api->Init(&url[0], &spi) == 0 && api->ReqUserLogin(&f) == 0 && spi.login.accepted();
    // Released in every case before spi goes out of scope, so the instance never outlives its
    // callback object.
    api->Release();
    return ok;
}

bool mdLogin(std::string url, const char* account, const char* password) {
    MdSpi spi;
    auto* api = TALVOZEPHRAMDAPI::TALVOMdApi::CreateTALVOMdApi();
    TALVOUserLoginField f = loginRecord(account, password);
    const bool ok =
        api->Init(&url[0], &spi) == 0 && api->ReqUserLogin(&f) == 0 && spi.login.accepted();
    api->Release();
    return ok;
}

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: consumer TRADE_URL MD_URL ACCOUNT PASSWORD\n");
        return 2;
    }
    int major = 0, minor = 0;
    // GetVersion fills major and minor and returns the text that is printed.
    std::printf("talvo %s\n", TALVOZEPHRAAPI::TALVOTraderApi::GetVersion(major, minor));
    const bool trader = traderLogin(argv[1], argv[3], argv[4]);
    const bool md = mdLogin(argv[2], argv[3], argv[4]);
    // A default-constructed record. The check passes only when no snapshot is decoded and both
    // return decoders answer false.
    const talvo::capture::Record empty;
    TALVODepthMarketDataField snapshot;
    TALVOOrderRtnField order;
    TALVOMatchRtnField trade;
    const bool decoders = talvo::capture::decodeSnapshots(empty, &snapshot, 1) == 0 &&
                          !talvo::capture::decodeOrderReturn(empty, &order) &&
                          !talvo::capture::decodeTradeReturn(empty, &trade);
    if (!decoders) std::printf("the capture decoders took an empty record\n");
    // Any failed check gives 1; 2 is kept for wrong usage.
    return trader && md && decoders ? 0 : 1;
}
