// Collects the lines the diagnostic channel writes, for checks. Thread-safe; an output
// function installed with set_log_out_func(level, LogCapture::out).
#pragma once

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

struct LogCapture {
    static void out(char* line) {
        std::lock_guard<std::mutex> lock(mu());
        lines().emplace_back(line);
        cv().notify_all();
    }
    static void clear() {
        std::lock_guard<std::mutex> lock(mu());
        lines().clear();
    }
    static std::vector<std::string> snapshot() {
        std::lock_guard<std::mutex> lock(mu());
        return lines();
    }
    // Waits until at least n lines arrived; false after the time limit.
    static bool waitFor(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mu());
        return cv().wait_for(lock, limit, [n] { return lines().size() >= n; });
    }
    static size_t countContaining(const std::string& text) {
        std::lock_guard<std::mutex> lock(mu());
        size_t n = 0;
        for (const std::string& l : lines()) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

  private:
    static std::mutex& mu() {
        static std::mutex m;
        return m;
    }
    static std::condition_variable& cv() {
        static std::condition_variable c;
        return c;
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
};

// True when text matches pattern, where '#' stands for one digit and every other character for
// itself (std::regex trips a false warning in sanitizer builds).
inline bool MatchesDigitPattern(const std::string& text, const std::string& pattern) {
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == '#' ? !isdigit(static_cast<unsigned char>(text[i]))
                              : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

// The 27-character time stamp every diagnostic line starts with.
constexpr const char* kStampPattern = "####/##/## ##:##:##:###### ";

inline bool StartsWithStamp(const std::string& line) {
    const std::string pattern(kStampPattern);
    return line.size() >= pattern.size() &&
           MatchesDigitPattern(line.substr(0, pattern.size()), pattern);
}
