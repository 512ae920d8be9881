// The md instance's life: factory, constructor (state, error table, configuration, log) and
// the destruction that Release runs. Init lives in MdInit.cpp, requests in their own files.
// Release must be called from a program thread, never from a callback.
#include "talvo/TALVOMdApiEx.h"

#include <apr_network_io.h>
#include <apr_time.h>

#include "mdapi/config/ReadConfig.h"
#include "mdapi/custom/CustomMdHooks.h"
#include "mdapi/errors/TALVOError.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "mdapi/testing/MdApiForTest.h"
#include "mdapi/udp/UdpReceiverControl.h"
#include "public/link/StateIndex.h"
#include "public/threadpool/ThreadPool.h"

namespace TALVOZEPHRAMDAPI {

using TALVOAPI::TALVOGlobal;

TALVOMdApi* TALVOMdApi::CreateTALVOMdApi() { return new TALVOMdAPIEx(); }

namespace {
TALVOAPI::StateIndex& States() {
    static auto* index = new TALVOAPI::StateIndex;  // outlives instances released at exit
    return *index;
}
}  // namespace

TALVOMdAPIEx::TALVOMdAPIEx() : global_(new TALVOGlobal()) {
    global_->setApi(this);
    States().add(this, global_);
    TALVOAPI::MdErrorTable().Init();
    TALVOAPI::readConfig(global_);
    if (global_->logLevel() > 0) TALVOAPI::OpenMdInstanceLog(global_);
}

void TALVOMdAPIEx::Release() { delete this; }

TALVOMdAPIEx::~TALVOMdAPIEx() {
    States().remove(this);
    TALVOGlobal* g = global_;
    TALVOAPI::FrontLink& link = g->link();
    TALVOAPI::PrintTimed("Release the MdApi instance.\n");
    TALVOAPI::MD_LOG(g, 5, "Release the MdApi instance");

    // From here on no callback is raised; waits end so a reconnecting Init lets go of the mutex.
    g->threadPool().set_quit();
    g->setCallback(nullptr);
    link.beginStop();
    // Shut down now (the dispatch task sees the end at once); closed after the tasks ended, so
    // no task ever reads a closed descriptor.
    if (link.currentSocket() != nullptr) {
        link.shutdownSockets();
        apr_sleep(10 * 1000);
    }
    apr_sleep(1000);
    g->threadPool().stop_thread_pool();
    g->threadPool().join();
    TALVOAPI::DeleteUdpReceiver(g);  // after the dispatch task, which may start it
    TALVOAPI::StopCustomProcessor(g);
    link.closeSockets();

    TALVOAPI::PrintTimed("All threads stopped.\n");
    TALVOAPI::MD_LOG(g, 5, "All threads stopped.");
    TALVOAPI::CloseMdInstanceLog(g);
    delete g;
    global_ = nullptr;
}

}  // namespace TALVOZEPHRAMDAPI

TALVOAPI::TALVOGlobal* TALVOAPI::GlobalForTest(const TALVOZEPHRAMDAPI::TALVOMdAPIEx* api) {
    return static_cast<TALVOGlobal*>(TALVOZEPHRAMDAPI::States().find(api));
}
