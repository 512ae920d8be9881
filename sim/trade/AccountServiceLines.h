// The trade front's transfer, bill and notice lines, encoded with the library's own layouts
// (public/protocol), and the control actions that push unsolicited ones: a bank repeal (1067)
// and a trading notice (1060). Lines end with "\r\n". Any thread.
#pragma once

#include <string>

#include "sim/trade/AccountServiceConfig.h"
#include "sim/trade/TransferDesk.h"
#include "talvo/TALVOApiStruct.h"

namespace talvo::sim {

class TradeFront;

// Layout T: request|session|account|direction|error|message|err (code 1063 or 1066).
std::string transferErrorLine(int code, int direction, const TALVOErrorRtnField& error);
std::string transferAnswerLine(const TransferDesk::Record& record);                        // 1063
std::string transferReturnLine(const TransferDesk::Record& record);                        // 1066
std::string repealLine(const TransferDesk::Record& record);                                // 1067
std::string transferBankLine(long requestID, const SimBankLink& link, bool last);          // 1064
std::string transferSerialLine(long requestID, const TransferDesk::Record& r, bool last);  // 1065
std::string billLine(long requestID, const std::string& account, const std::string& text,
                     bool last);                                                    // 1092
std::string noticeReturnLine(const std::string& account, const SimNotice& notice);  // 1060

// The bank takes back a futures-to-bank transfer: the money returns to the account and 1067
// goes to every session logged in with it. False for an unknown or not repealable serial.
bool repealTransfer(TradeFront& front, int serial);
// Adds a trading notice and sends 1060 to every logged-in session; returns how many.
size_t pushTradingNotice(TradeFront& front, const SimNotice& notice);

}  // namespace talvo::sim
