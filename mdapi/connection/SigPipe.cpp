// SIGPIPE disposition after a socket failure (see SigPipe.h).
#include "mdapi/connection/SigPipe.h"

#include <apr_signal.h>

#include <csignal>

#include "public/log/Log.h"

namespace TALVOAPI {

void IgnoreSigPipeLogged() {
    // apr_signal installs the ignore disposition and returns the previous one, which picks the
    // level-9 message below.
    apr_sigfunc_t* previous = apr_signal(SIGPIPE, SIG_IGN);
    if (previous == SIG_ERR) {
        LOG(9, "apr_signal SIGPIPE failed");
    } else if (previous == SIG_DFL) {
        LOG(9, "apr_signal SIGPIPE done,org action is defaut");
    } else if (previous == SIG_IGN) {
        LOG(9, "apr_signal SIGPIPE done,org action is ignore");
    } else {
        // Any other previous handler is replaced by ignore too, and logged with this text.
        LOG(9, "apr_signal SIGPIPE error");
    }
}

}  // namespace TALVOAPI
