// The handlers of the md front's answer lines that the dispatch task calls with the line, its
// length and its field count (field 0 is the code). They run on the dispatch task only and
// raise the instance's callbacks on it.
#pragma once

#include <cstddef>

namespace TALVOZEPHRAMDAPI {
class TALVOMdSpi;
}  // namespace TALVOZEPHRAMDAPI

namespace TALVOAPI {

class TALVOGlobal;

// One line without its "\r\n", NUL-terminated at text[length].
struct MdLine {
    const char* text;
    size_t length;
    size_t fieldCount;  // fields cut at every "|", empty ones included
};

using MdSpi = TALVOZEPHRAMDAPI::TALVOMdSpi;

void RspHeartbeat(TALVOGlobal* global, MdSpi* spi, const MdLine& line);              // 1000
void RspCheckConnect(TALVOGlobal* global, MdSpi* spi, const MdLine& line);           // 1002
void RspTradingDay(TALVOGlobal* global, MdSpi* spi, const MdLine& line);             // 1003
void RtnDisconnected(TALVOGlobal* global, MdSpi* spi, const MdLine& line);           // 1008
void RtnErrorMsg(TALVOGlobal* global, MdSpi* spi, const MdLine& line);               // 1028
void RspUserLogin(TALVOGlobal* global, MdSpi* spi, const MdLine& line);              // 1055
void RspUserLogout(TALVOGlobal* global, MdSpi* spi, const MdLine& line);             // 1056
void RspSubMarketData(TALVOGlobal* global, MdSpi* spi, const MdLine& line);          // 1011, 1013
void RspUnSubMarketData(TALVOGlobal* global, MdSpi* spi, const MdLine& line);        // 1012
void RspSubMarketDataFailed(TALVOGlobal* global, MdSpi* spi, const MdLine& line);    // 1016
void RspUnSubMarketDataFailed(TALVOGlobal* global, MdSpi* spi, const MdLine& line);  // 1017
void RspSubForQuoteRsp(TALVOGlobal* global, MdSpi* spi, const MdLine& line);         // 1120
void RspUnSubForQuoteRsp(TALVOGlobal* global, MdSpi* spi, const MdLine& line);       // 1130
void RspUdpPort(TALVOGlobal* global, MdSpi* spi, const MdLine& line);                // 1014
void RspCustomCheck(TALVOGlobal* global, MdSpi* spi, const MdLine& line);            // 1010
void RtnCustomLegQuote(TALVOGlobal* global, MdSpi* spi, const MdLine& line);         // 1018
// 120, decoded on the whole line (fieldCount is not used).
void RtnForQuoteRsp(TALVOGlobal* global, MdSpi* spi, const MdLine& line);

}  // namespace TALVOAPI
