// Sets SIGPIPE to ignored for the process and tells the diagnostic log what it was before.
// Called by the md receive task and the send path after a failure; any thread.
#pragma once

namespace TALVOAPI {

void IgnoreSigPipeLogged();

}  // namespace TALVOAPI
