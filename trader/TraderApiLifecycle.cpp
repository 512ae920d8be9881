// CTALVOTraderApiEx: construction, Init, Join, Release and the instance settings.
// The requests live beside it, one file per family (trader/requests). Requests
// may be called from any thread; Release must not be called from a callback.
#include <memory>

#include "public/link/StateIndex.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/connection/FrontConnector.h"
#include "trader/flow/TALVOTopicMaster.h"
#include "trader/requests/QueryThrottleState.h"
#include "trader/session/CSessionHandle.h"
#include "trader/session/JoinLatch.h"
#include "trader/testing/TraderApiForTest.h"

using TALVOAPI::CSessionHandle;

namespace TALVOAPI {
namespace {
StateIndex& Sessions() {
    static StateIndex* index = new StateIndex;  // outlives instances released at exit
    return *index;
}
}  // namespace

CSessionHandle* SessionForTest(const CTALVOTraderApiEx* api) {
    return static_cast<CSessionHandle*>(Sessions().find(api));
}
}  // namespace TALVOAPI

CTALVOTraderApiEx::CTALVOTraderApiEx(const char* flowPath)
    : session_(new CSessionHandle()), throttle_(new TALVOAPI::CQueryThrottleState()) {
    session_->setApi(this);
    if (flowPath != nullptr) session_->setTopicMaster(new TALVOAPI::TALVOTopicMaster(flowPath));
    TALVOAPI::Sessions().add(this, session_);
}

// The session's destructor performs the ordered shutdown.
CTALVOTraderApiEx::~CTALVOTraderApiEx() {
    TALVOAPI::Sessions().remove(this);
    delete session_;
    delete throttle_;
}

void CTALVOTraderApiEx::Release() { delete this; }

int CTALVOTraderApiEx::Init(char* frontAddress, TALVOZEPHRAAPI::TALVOTraderSpi* spi) {
    return TALVOAPI::TraderInit(*session_, frontAddress, spi);
}

int CTALVOTraderApiEx::Join() {
    TALVOAPI::JoinLatch* latch = session_->acquireJoinLatch();
    latch->wait();
    TALVOAPI::ReleaseJoinLatch(latch);
    return 0;
}

void CTALVOTraderApiEx::SubscribePrivateTopic(TALVOZEPHRAAPI::TALVO_TE_RESUME_TYPE resumeType) {
    unsigned type = static_cast<unsigned>(resumeType);
    session_->setResumeType(type > 2 ? 2u : type);
}

int CTALVOTraderApiEx::OpenApiLog(const char* logPath) { return session_->OpenApiLog(logPath); }
