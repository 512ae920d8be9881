// A burst of order return lines as the trade front writes them, topic numbers 1..n,
// for the benchmarks that stream returns through the simulator.
#pragma once

#include <cstring>
#include <string>

#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"

namespace talvo::bench {

inline std::string OrderReturnBurst(long burst) {
    TALVOOrderRtnField r{};
    r.localOrderID = 11;
    r.zphOrderID = 123456;
    std::strcpy(r.OrderSysID, "123456");
    r.orderStatus = 1;
    r.sessionID = 1001;
    std::strcpy(r.instrumentID, "IF2612");
    std::strcpy(r.exchangeID, "CFFEX");
    r.buySellType = 1;
    r.insertPrice = 4012.4;
    std::strcpy(r.accountID, "000000000123");
    r.orderAmount = 5;
    std::strcpy(r.statusMsg, "accepted");
    std::string bytes;
    char line[1024];
    for (long i = 0; i < burst; ++i) {
        int n = TALVOAPI::EncodeLineWithTopic(TALVOAPI::kOrderReturnLayout,
                                              TALVOAPI::trade_code::kOrderReturn, r,
                                              static_cast<int>(i + 1), line, sizeof line);
        bytes.append(line, static_cast<size_t>(n));
    }
    return bytes;
}

}  // namespace talvo::bench
