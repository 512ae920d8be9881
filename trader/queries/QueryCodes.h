// Message codes of the queries: each request's line and its answer share the code.
#pragma once

namespace TALVOAPI::query_code {

constexpr int kCapital = 1030;
constexpr int kPosition = 1031;
constexpr int kPositionDetail = 1041;
constexpr int kOrderInfo = 1032;
constexpr int kMatchInfo = 1033;
constexpr int kQuoteOrderInfo = 1136;
constexpr int kExchangeInstrument = 1036;
constexpr int kArbitrageInstrument = 1035;
constexpr int kSpecifyInstrument = 1034;
constexpr int kDepthMarketData = 1019;
constexpr int kExchangeStatus = 1005;
constexpr int kExchangeStatusReturn = 1006;
constexpr int kExchangeRate = 1038;
constexpr int kTradeCode = 1071;
constexpr int kErrorMessage = 1028;  // refusals of requests whose callback has no error record

}  // namespace TALVOAPI::query_code
