// The md front's message handlers, registered in one place. Handlers run on the io thread.
#pragma once

#include <string>

#include "sim/md/MdFrontConfig.h"

namespace talvo::sim {

class LineDispatcher;
class MdFront;

void registerMdHandlers(LineDispatcher& table, MdFront& front);
// The subscription codes (MdSubscriptionHandlers.cpp), registered by registerMdHandlers.
void registerMdSubscriptionHandlers(LineDispatcher& table, MdFront& front);
// The combination check 1010 (MdCustomHandlers.cpp), registered by registerMdHandlers.
void registerMdCustomHandlers(LineDispatcher& table, MdFront& front);

// The check-connect answer line (without "\r\n"); empty for NoAnswer.
std::string mdCheckAnswerLine(const MdFrontConfig& config);

}  // namespace talvo::sim
