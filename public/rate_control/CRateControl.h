// Window counters that keep a program below the front's order and query limits.
// The front sets the limits in its version-check answer; a window length of 0
// disables that family's limit. Called from any request thread without a lock:
// only the count increment is atomic, so the limits hold approximately under
// concurrent requests. Window ends are steady-clock times (SteadyMicros), not wall times.
#pragma once

#include <atomic>
#include <cstdint>

namespace TALVOAPI {

class CRateControl {
  public:
    CRateControl() = default;
    virtual ~CRateControl() = default;

    // True when the request may go out.
    bool RateCtrlOrd();
    bool RateCtrlQry();

    // Written by the version-check answer: counts per window and window lengths (µs).
    void configure(int queryNum, int orderNum, int64_t queryTime, int64_t orderTime);

    std::atomic<uint32_t> m_cur_order_num{0};
    std::atomic<uint32_t> m_cur_query_num{0};
    std::atomic<int64_t> m_cur_order_time{0};
    std::atomic<int64_t> m_cur_query_time{0};
    std::atomic<int> m_config_order_num{0};
    std::atomic<int> m_config_query_num{0};
    std::atomic<int64_t> m_config_order_time{0};
    std::atomic<int64_t> m_config_query_time{0};
};

class CRateRule : public CRateControl {};

}  // namespace TALVOAPI
