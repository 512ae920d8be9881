// CTALVOTraderApiEx: construction, Init, Join, Release and the instance settings.
// The requests live beside it, one file per family (trader/requests). Requests
// may be called from any thread; Release must not be called from a callback.
#include <memory>

#include "talvo/TALVOTraderApiEx.h"
#include "trader/connection/FrontConnector.h"
#include "trader/flow/TALVOTopicMaster.h"
#include "trader/requests/QueryThrottleState.h"
#include "trader/session/CSessionHandle.h"

using TALVOAPI::CSessionHandle;

CTALVOTraderApiEx::CTALVOTraderApiEx(const char* flowPath)
    : session_(new CSessionHandle()), throttle_(new TALVOAPI::CQueryThrottleState()) {
    session_->api = this;
    if (flowPath != nullptr) session_->topicMaster = new TALVOAPI::TALVOTopicMaster(flowPath);
}

// The session's destructor performs the ordered shutdown.
CTALVOTraderApiEx::~CTALVOTraderApiEx() {
    delete session_;
    delete throttle_;
}

void CTALVOTraderApiEx::Release() { delete this; }

int CTALVOTraderApiEx::Init(char* frontAddress, TALVOZEPHRAAPI::TALVOTraderSpi* spi) {
    return TALVOAPI::TraderInit(*session_, frontAddress, spi);
}

int CTALVOTraderApiEx::Join() {
    std::shared_ptr<TALVOAPI::JoinLatch> latch = session_->joinLatch;
    latch->wait();
    return 0;
}

void CTALVOTraderApiEx::SubscribePrivateTopic(TALVOZEPHRAAPI::TALVO_TE_RESUME_TYPE resumeType) {
    unsigned type = static_cast<unsigned>(resumeType);
    session_->resumeType = type > 2 ? 2u : type;
}

int CTALVOTraderApiEx::OpenApiLog(const char* logPath) { return session_->OpenApiLog(logPath); }
