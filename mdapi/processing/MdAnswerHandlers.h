// The handlers of the md front's lines, named in the md rows of the message table: the
// dispatch task calls them with the line (its field count is counted when a handler asks;
// field 0 is the code). They run on the dispatch task only and raise the callbacks on it.
#pragma once

#include <cstddef>
#include <cstring>

namespace TALVOZEPHRAMDAPI {
class TALVOMdSpi;
}  // namespace TALVOZEPHRAMDAPI

namespace TALVOAPI {

class TALVOGlobal;

// One line without its "\r\n", NUL-terminated at text[length].
struct MdLine {
    MdLine(const char* lineText, size_t lineLength) : text(lineText), length(lineLength) {}

    const char* text;
    size_t length;

    // Fields cut at every "|", empty ones included (counted once, on first use).
    size_t fieldCount() const {
        if (fields_ == 0) {
            fields_ = 1;
            for (const char* p = text;
                 (p = static_cast<const char*>(
                      std::memchr(p, '|', length - static_cast<size_t>(p - text)))) != nullptr;
                 ++p) {
                ++fields_;
            }
        }
        return fields_;
    }

  private:
    mutable size_t fields_ = 0;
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
void RtnForQuoteRsp(TALVOGlobal* global, MdSpi* spi, const MdLine& line);            // 120
void RtnMarketData(TALVOGlobal* global, MdSpi* spi, const MdLine& line);             // 1015

}  // namespace TALVOAPI
