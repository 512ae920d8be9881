/*
 * Keeps order and query requests within fixed windows that share the one helper windowAllows. Each
 * call counts itself and compares the steady-clock time with the window end. Inside the window it
 * passes while the count stays within the configured number. Past the end it starts a new window
 * of the configured length. configure only writes the limits, and each call reads them again.
 */
#include "public/rate_control/CRateControl.h"

#include "public/clock/SteadyClock.h"
#include "public/log/Log.h"

namespace TALVOAPI {

namespace {

// One window counter; `overLimitFormat` is the GBK diagnostic of a rejection. Windows run on
// the steady clock: a wall clock stepped back would otherwise hold a window open for as long.
bool windowAllows(std::atomic<uint32_t>& curNum, std::atomic<int64_t>& curEnd,
                  const std::atomic<int>& configNum, const std::atomic<int64_t>& configTime,
                  const char* overLimitFormat) {
    int64_t window = configTime.load(std::memory_order_relaxed);
    // A zero length passes at once and leaves the counter untouched.
    if (window == 0) return true;
    // Counted before the window check, so rejected calls also raise the count, and the count
    // includes this call.
    uint32_t count = curNum.fetch_add(1) + 1;
    int64_t now = SteadyMicros();
    int64_t end = curEnd.load(std::memory_order_relaxed);
    // With a limit of 3 and a window of 1000000 µs, the first call finds the end at 0, so it opens
    // a window with count 1. Calls 2 and 3 pass. Call 4 gives count 4 > 3 and is rejected until
    // now reaches the end.
    if (now < end) {
        int limit = configNum.load(std::memory_order_relaxed);
        // A negative limit rejects every call made inside an open window.
        if (limit >= 0 && static_cast<uint32_t>(limit) >= count) return true;
        LOG(8, overLimitFormat, static_cast<long>(now), static_cast<long>(end),
            static_cast<long>(count), static_cast<long>(limit));
        return false;
    }
    // The new window counts this call as its first, and its end is now plus the configured length.
    curNum.store(1, std::memory_order_relaxed);
    curEnd.store(now + window, std::memory_order_relaxed);
    return true;
}

// "【实际报单时间=%ld】【限定报单时间=%ld】【实际报单次数=%ld】【限定报单次数=%ld】" in GBK.
const char kOrderOverLimit[] =
    "\xA1\xBE\xCA\xB5\xBC\xCA\xB1\xA8\xB5\xA5\xCA\xB1\xBC\xE4=%ld\xA1\xBF"
    "\xA1\xBE\xCF\xDE\xB6\xA8\xB1\xA8\xB5\xA5\xCA\xB1\xBC\xE4=%ld\xA1\xBF"
    "\xA1\xBE\xCA\xB5\xBC\xCA\xB1\xA8\xB5\xA5\xB4\xCE\xCA\xFD=%ld\xA1\xBF"
    "\xA1\xBE\xCF\xDE\xB6\xA8\xB1\xA8\xB5\xA5\xB4\xCE\xCA\xFD=%ld\xA1\xBF";
// "【实际查询时间=%ld】【限定查询时间=%ld】【实际查询次数=%ld】【规定查询次数=%ld】" in GBK.
const char kQueryOverLimit[] =
    "\xA1\xBE\xCA\xB5\xBC\xCA\xB2\xE9\xD1\xAF\xCA\xB1\xBC\xE4=%ld\xA1\xBF"
    "\xA1\xBE\xCF\xDE\xB6\xA8\xB2\xE9\xD1\xAF\xCA\xB1\xBC\xE4=%ld\xA1\xBF"
    "\xA1\xBE\xCA\xB5\xBC\xCA\xB2\xE9\xD1\xAF\xB4\xCE\xCA\xFD=%ld\xA1\xBF"
    "\xA1\xBE\xB9\xE6\xB6\xA8\xB2\xE9\xD1\xAF\xB4\xCE\xCA\xFD=%ld\xA1\xBF";

}  // namespace

bool CRateControl::RateCtrlOrd() {
    return windowAllows(m_cur_order_num, m_cur_order_time, m_config_order_num, m_config_order_time,
                        kOrderOverLimit);
}

bool CRateControl::RateCtrlQry() {
    return windowAllows(m_cur_query_num, m_cur_query_time, m_config_query_num, m_config_query_time,
                        kQueryOverLimit);
}

// The counters and the window end stay as they are. A new number applies to the running window on
// the next call, and a new length applies only when the next window opens.
void CRateControl::configure(int queryNum, int orderNum, int64_t queryTime, int64_t orderTime) {
    m_config_query_num = queryNum;
    m_config_order_num = orderNum;
    m_config_query_time = queryTime;
    m_config_order_time = orderTime;
}

}  // namespace TALVOAPI
