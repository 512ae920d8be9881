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
#include "mdapi/udp/UdpReceiverControl.h"
#include "public/threadpool/MutexLock.h"

namespace TALVOZEPHRAMDAPI {

using TALVOAPI::TALVOGlobal;

TALVOMdApi* TALVOMdApi::CreateTALVOMdApi() { return new TALVOMdAPIEx(); }

TALVOMdAPIEx::TALVOMdAPIEx() : global_(new TALVOGlobal()) {
    global_->api = this;
    TALVOAPI::MdErrorTable().Init();
    TALVOAPI::readConfig(global_);
    if (global_->logLevel > 0) TALVOAPI::OpenMdInstanceLog(global_);
}

void TALVOMdAPIEx::Release() {
    global_->exitFlag.store(true, std::memory_order_release);
    delete this;
}

TALVOMdAPIEx::~TALVOMdAPIEx() {
    TALVOGlobal* g = global_;
    TALVOAPI::PrintTimed("Release the MdApi instance.\n");
    TALVOAPI::MD_LOG(g, 5, "Release the MdApi instance");

    // From here on no callback is raised; waits end so a reconnecting Init lets go of the mutex.
    g->threadPool->set_quit();
    g->exitFlag.store(true, std::memory_order_release);
    g->spi.store(nullptr, std::memory_order_release);
    g->connectWait.signal();
    g->heartbeatWait.signal();

    {
        TALVOAPI::MutexLockGuard lock(g->instanceMutex);
        // Shut down now (the receive task sees the end at once); closed after the tasks ended, so
        // no task ever reads a closed descriptor.
        if (g->socket != nullptr) {
            apr_socket_shutdown(g->socket, APR_SHUTDOWN_READWRITE);
            apr_sleep(10 * 1000);
        }
    }
    g->dataQueue.push(nullptr);
    g->queueWait.notify();
    g->connectWait.signal();
    g->heartbeatWait.signal();

    apr_sleep(1000);
    g->threadPool->stop_thread_pool();
    g->threadPool->join();
    TALVOAPI::DeleteUdpReceiver(g);  // after the dispatch task, which may start it
    TALVOAPI::StopCustomProcessor(g);
    {
        TALVOAPI::MutexLockGuard lock(g->instanceMutex);
        if (g->socket != nullptr) apr_socket_close(g->socket);
        g->socket = nullptr;
    }

    TALVOAPI::PrintTimed("All threads stopped.\n");
    TALVOAPI::MD_LOG(g, 5, "All threads stopped.");
    TALVOAPI::CloseMdInstanceLog(g);
    delete g;
    global_ = nullptr;
}

}  // namespace TALVOZEPHRAMDAPI
