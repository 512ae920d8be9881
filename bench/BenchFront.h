// A bare front for the latency and throughput benchmarks: one listening loopback
// socket, one accepted client, the version check answered with a given line, then
// lines written straight to the socket with a timestamp taken just before each
// send(). Also the floor's client: a thread that blocks in recv() (or spins on
// recv(MSG_DONTWAIT)) and splits lines; the busy loops of the contended runs; and the
// switch that puts a library instance created inside its scope in the spinning mode.
// Owned by one benchmark; its reader thread drains whatever the client sends.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace talvo::bench {

inline long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void setNoDelay(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

class BenchFront {
  public:
    // After the check, each whole line the client sends is given to `answerer`, and what it
    // returns (a whole line with its "\r\n", or nothing) is written back at once.
    using Answerer = std::function<std::string(const std::string& line)>;
    explicit BenchFront(std::string checkAnswer, Answerer answerer = nullptr)
        : answer_(std::move(checkAnswer) + "\r\n"), answerer_(std::move(answerer)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 4);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { serve(); });
    }
    ~BenchFront() {
        stop_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
        acceptor_.join();
        if (client_ >= 0) ::close(client_);
        ::close(listen_);
    }
    std::string url() const { return "tcp://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    bool waitChecked() const {
        for (int i = 0; i < 5000 && !checked_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return checked_;
    }

    // Writes line i at about start + i * gap, stamping sent[i] just before its send().
    void pace(const std::vector<std::string>& lines, long gapNs, std::vector<long>& sent) {
        long start = nowNs() + 1000000;
        for (size_t i = 0; i < lines.size(); ++i) {
            long due = start + static_cast<long>(i) * gapNs;
            // Sleeps rather than spins: the sender must not take a core from the reader.
            std::this_thread::sleep_until(
                std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due)));
            sent[i] = nowNs();
            ::send(client_, lines[i].data(), lines[i].size(), MSG_NOSIGNAL);
        }
    }
    // Writes the bytes as fast as the socket takes them.
    void blast(const std::string& bytes) {
        size_t off = 0;
        while (off < bytes.size()) {
            ssize_t n = ::send(client_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;
            off += static_cast<size_t>(n);
        }
    }

  private:
    void serve() {
        client_ = ::accept(listen_, nullptr, nullptr);
        if (client_ < 0) return;
        setNoDelay(client_);
        std::string got;
        std::string pending;
        char buf[4096];
        while (!stop_) {
            ssize_t n = ::recv(client_, buf, sizeof buf, 0);
            if (n <= 0) return;
            if (checked_) {
                if (answerer_) answerLines(pending, buf, static_cast<size_t>(n));
                continue;  // without an answerer, heartbeats and the rest are drained
            }
            got.append(buf, static_cast<size_t>(n));
            if (got.find("1002|") != std::string::npos &&
                got.find("\r\n", got.find("1002|")) != std::string::npos) {
                ::send(client_, answer_.data(), answer_.size(), MSG_NOSIGNAL);
                checked_ = true;
            }
        }
    }

    void answerLines(std::string& pending, const char* data, size_t n) {
        pending.append(data, n);
        size_t start = 0;
        for (size_t end; (end = pending.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            const std::string reply = answerer_(pending.substr(start, end - start));
            if (!reply.empty()) ::send(client_, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        pending.erase(0, start);
    }

    std::string answer_;
    Answerer answerer_;
    int listen_ = -1;
    int client_ = -1;
    int port_ = 0;
    std::atomic<bool> checked_{false};
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
};

inline void cpuRelax() { __builtin_ia32_pause(); }

// How a reader waits for its data: blocked in the kernel, or spinning on a read that does not.
enum class Mode { kBlocking, kSpinning };

// One recv() of the mode: the spinning one retries a read that found nothing until `stop`.
inline ssize_t recvIn(Mode mode, int fd, char* buf, size_t n, const std::atomic<bool>& stop) {
    if (mode == Mode::kBlocking) return ::recv(fd, buf, n, 0);
    for (;;) {
        ssize_t got = ::recv(fd, buf, n, MSG_DONTWAIT);
        if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || stop) return got;
        cpuRelax();
    }
}

// Two threads that only burn CPU, beside the measurement, while the object lives.
class BusyLoops {
  public:
    explicit BusyLoops(bool on) {
        if (!on) return;
        for (int i = 0; i < 2; ++i) {
            threads_.emplace_back([this] {
                volatile unsigned long n = 0;
                while (!stop_.load(std::memory_order_relaxed)) n = n + 1;
            });
        }
    }
    ~BusyLoops() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// A library instance whose first Init runs in this scope reads its spinning mode from the
// environment: spinning without end, or the default.
class SpinScope {
  public:
    explicit SpinScope(Mode mode) {
        if (mode == Mode::kSpinning) ::setenv("TALVO_SPIN", "forever", 1);
    }
    ~SpinScope() { ::unsetenv("TALVO_SPIN"); }
};

// Capture turned on (TALVO_CAPTURE, a fresh directory) for the library instances initialised
// inside its scope; the directory and its files go with it. Off: nothing changes.
class CaptureScope {
  public:
    explicit CaptureScope(bool on) {
        if (!on) return;
        char name[] = "/tmp/talvo_bench_capture_XXXXXX";
        if (::mkdtemp(name) == nullptr) return;
        dir_ = name;
        ::setenv("TALVO_CAPTURE", dir_.c_str(), 1);
    }
    ~CaptureScope() {
        if (dir_.empty()) return;
        ::unsetenv("TALVO_CAPTURE");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    CaptureScope(const CaptureScope&) = delete;
    CaptureScope& operator=(const CaptureScope&) = delete;

  private:
    std::string dir_;
};

// The floor's client: connects, announces a check, then one thread reads in the given mode
// and hands each whole line to onLine(line, length) (NUL-terminated in place).
template <class OnLine>
std::thread floorClient(int port, std::atomic<bool>& stop, int& fdOut, OnLine onLine,
                        Mode mode = Mode::kBlocking) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    setNoDelay(fd);
    static const char kCheck[] = "1002|15.15.4|1|cpp|-1|0\r\n";
    ::send(fd, kCheck, sizeof kCheck - 1, MSG_NOSIGNAL);
    fdOut = fd;
    return std::thread([fd, &stop, onLine, mode]() mutable {
        std::vector<char> buf(1 << 20);
        size_t have = 0;
        while (!stop) {
            ssize_t n = recvIn(mode, fd, buf.data() + have, buf.size() - have - 1, stop);
            if (n <= 0) return;
            have += static_cast<size_t>(n);
            char* p = buf.data();
            char* end = p + have;
            for (;;) {
                char* cr = static_cast<char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
                if (cr == nullptr || cr + 1 >= end) break;
                *cr = '\0';
                onLine(p, static_cast<size_t>(cr - p));
                p = cr + 2;
            }
            have = static_cast<size_t>(end - p);
            std::memmove(buf.data(), p, have);
        }
    });
}

struct Percentiles {
    double p50, p90, p99, p999;
};

// Latencies received[i] - sent[i] in microseconds; lines never received are skipped.
inline Percentiles percentiles(const std::vector<long>& sent, const std::vector<long>& received) {
    std::vector<long> d;
    d.reserve(sent.size());
    for (size_t i = 0; i < sent.size(); ++i)
        if (received[i] > 0) d.push_back(received[i] - sent[i]);
    if (d.empty()) return {0, 0, 0, 0};
    std::sort(d.begin(), d.end());
    auto at = [&](double q) {
        return static_cast<double>(d[std::min(d.size() - 1, static_cast<size_t>(q * d.size()))]) /
               1000.0;
    };
    return {at(0.50), at(0.90), at(0.99), at(0.999)};
}

}  // namespace talvo::bench
