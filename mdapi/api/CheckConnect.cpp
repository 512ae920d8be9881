// TALVOMdAPIEx::CheckConnect: sends the check-connect request on a fresh or existing front
// socket and waits up to 5 s for the answer. Called by Init under the instance mutex; the
// dispatch task's answer handler ends the wait (also when it came before the wait began).
#include <apr_network_io.h>

#include "common/ApiLanguage.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "public/protocol/MessageCodes.h"
#include "public/threadpool/ThreadId.h"
#include "public/wire/LineFormat.h"
#include "talvo/TALVOMdApiEx.h"

namespace TALVOZEPHRAMDAPI {

using namespace TALVOAPI;

int TALVOMdAPIEx::CheckConnect(apr_socket_t* socket, const char* kind, TALVOMdSpi* spi) {
    (void)kind;  // the request always names the md front's own kind
    (void)spi;   // the answer goes to the callback object Init stored
    TALVOGlobal* g = global_;
    char line[128];
    // Not a layout: the version, language and kind are the library's own, not a record's.
    const int len = FormatLine(
        line, sizeof line, "%d|%d.%d.%d|%d|%s|%d\r\n", md_code::kCheckConnect, 15, 15, 1,
        __atomic_load_n(&g_api_lan, __ATOMIC_RELAXED), "cpp", TALVOGlobal::kCheckConstant);
    if (len < 0 || !g->link().sendCheck(socket, line, static_cast<size_t>(len), 329)) return -1;
    MD_LOG(g, 5, "CheckConnect[%u]: send rv=%d, len=%d, buff=%s",
           static_cast<unsigned>(GetCurThrID()), 0, len, line + 4);
    return g->link().awaitCheck() ? 0 : -1;
}

}  // namespace TALVOZEPHRAMDAPI
