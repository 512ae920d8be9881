// Message codes of the md front protocol. Constants; shared by the library and the simulator.
#pragma once

namespace TALVOAPI {
namespace md_code {

constexpr int kQuoteRequestNotice = 120;
constexpr int kHeartbeat = 1000;
constexpr int kCheckConnect = 1002;
constexpr int kTradingDay = 1003;
constexpr int kDisconnected = 1008;  // generated locally
constexpr int kCustomCheck = 1010;
constexpr int kSubscribe = 1011;
constexpr int kUnsubscribe = 1012;
constexpr int kSubscribeMore = 1013;
constexpr int kUdpPort = 1014;
constexpr int kMarketData = 1015;
constexpr int kSubscribeFailed = 1016;
constexpr int kUnsubscribeFailed = 1017;
constexpr int kCustomLegQuote = 1018;
constexpr int kErrorReturn = 1028;
constexpr int kLogin = 1055;
constexpr int kLogout = 1056;
constexpr int kQuoteSubscribe = 1120;
constexpr int kQuoteUnsubscribe = 1130;

}  // namespace md_code
}  // namespace TALVOAPI
