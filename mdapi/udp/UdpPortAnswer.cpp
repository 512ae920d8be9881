// The front's answer to a UDP port announcement (1014|port|result). Dispatch task only.
#include <cstdlib>

#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/processing/MdAnswerHandlers.h"
#include "mdapi/udp/UdpReceiverControl.h"

namespace TALVOAPI {

// Exactly three fields, for an instance with a receiver (others are ignored); a refused port
// (result not 0) is followed by the next free one.
void RspUdpPort(TALVOGlobal* global, MdSpi*, const MdLine& line) {
    if (line.fieldCount() != 3 || !HasUdpReceiver(global)) return;
    const char* result = line.text;
    for (int bars = 0; bars < 2; ++result) bars += *result == '|' ? 1 : 0;
    if (std::atoi(result) != 0) {
        AnnounceUdpPort(global);
        return;
    }
    StartAnnouncedReceiver(global);
}

}  // namespace TALVOAPI
