// Combined-instrument subscriptions ("ASP leg1&leg2[&leg3]") of an md instance: a valid
// combination goes to the front as a check request (1010), whose answer adds or removes the
// group; an invalid one is answered locally (1016/1017) and never reaches the front.
// Program threads; each call returns at once.
#include <cstring>
#include <string>
#include <vector>

#include "mdapi/connection/BufferSend.h"
#include "mdapi/custom/Combination.h"
#include "mdapi/custom/CustomMdProc.h"
#include "mdapi/global/LocalLines.h"
#include "mdapi/global/TALVOGlobal.h"
#include "public/protocol/CustomMdLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOMdApiEx.h"

namespace TALVOZEPHRAMDAPI {

using namespace TALVOAPI;

namespace {

int customRequest(TALVOGlobal* g, const char* combined, int requestID, bool subscribe) {
    std::vector<std::string> legs;
    if (!SplitCombination(combined, &legs) || CustomMdProc::CheckInstruments(legs)) {
        // The text is reported as given (cut so that the answer fits one buffer).
        QueueLocalLine(g, "%d|%d|%.1024s\r\n",
                       subscribe ? md_code::kSubscribeFailed : md_code::kUnsubscribeFailed,
                       requestID, combined != nullptr ? combined : "");
        return -2;
    }
    CustomCheckRequestLine request;
    std::memset(&request, 0, sizeof request);
    request.requestID = requestID;
    request.operation = subscribe ? kCustomSubscribe : kCustomUnsubscribe;
    std::string list = legs[0] + kLegSeparator + legs[1];
    if (legs.size() == 3) list += kLegSeparator + legs[2];
    std::memcpy(request.legs, list.data(), list.size());  // at most three legs of 256 and two ","
    char line[1024];
    const int length =
        EncodeLine(kCustomCheckRequestLayout, md_code::kCustomCheck, request, line, sizeof line);
    if (length < 0) return -1;
    return BufferSend(g, line, static_cast<size_t>(length));
}

}  // namespace

int TALVOMdAPIEx::SubscribeCustomMktData(char* combined, int requestID) {
    return customRequest(global_, combined, requestID, true);
}

int TALVOMdAPIEx::UnSubscribeCustomMktData(char* combined, int requestID) {
    return customRequest(global_, combined, requestID, false);
}

}  // namespace TALVOZEPHRAMDAPI
