// The reading half of a front link: the connection the callback thread reads, its
// line reader and receive buffer. The owning library hands connections over under
// its own socket mutex (adopt, release); receive() runs on the callback thread only.
// A socket the library replaced while it was read is closed here, never under a read.
#pragma once

#include <apr_network_io.h>
#include <apr_portable.h>

#include <cstddef>
#include <memory>

#include "public/link/LineReader.h"

namespace TALVOAPI {

class FrontReader {
  public:
    static constexpr size_t kReadSize = 65536;
    static constexpr int kReadsPerPass = 8;  // then the event queue gets its turn

    // Idle: nothing to read. Drained: lines read, and the last read found the socket empty
    // (it returned less than asked), so the next read would only find nothing. More: the
    // pass ended with bytes probably left. Lost: the connection ended.
    enum class Pass { Idle, Drained, More, Lost };

    FrontReader() : buffer_(new char[kReadSize + 1]) {}
    FrontReader(const FrontReader&) = delete;
    FrontReader& operator=(const FrontReader&) = delete;

    // Caller holds its socket mutex. Takes up `current` when `generation` is new (with an
    // empty line carry), closing the socket read before, which is no longer current.
    // `reading` is the library's record of the socket being read.
    void adopt(apr_socket_t* current, unsigned generation, apr_socket_t*& reading) {
        if (generation == generation_) return;
        if (socket_ != nullptr && socket_ != current) apr_socket_close(socket_);
        generation_ = generation;
        socket_ = current;
        fd_ = -1;
        reading = current;
        if (current != nullptr) {
            apr_os_sock_t fd = -1;
            apr_os_sock_get(&fd, current);
            fd_ = fd;
        }
        reader_.reset();
    }

    // Caller holds its socket mutex. Stops reading: the socket is closed unless it is still
    // `current` (the library closes that one). True when it was the current connection.
    bool release(apr_socket_t* current, unsigned currentGeneration, apr_socket_t*& reading) {
        if (socket_ == nullptr) return false;
        bool isCurrent = socket_ == current && currentGeneration == generation_;
        if (reading == socket_) reading = nullptr;
        if (socket_ != current) apr_socket_close(socket_);
        socket_ = nullptr;
        fd_ = -1;
        return isCurrent;
    }

    // Reads a bounded amount, handing each whole line to onLine(char*, size_t) and each
    // over-long one to onDrop(size_t). Lost: *lostRv says how the connection ended.
    template <class OnLine, class OnDrop>
    Pass receive(OnLine&& onLine, OnDrop&& onDrop, apr_status_t* lostRv) {
        return receive([] {}, onLine, onDrop, lostRv);
    }
    // The same, calling onRead() after each read that brought bytes, before their lines.
    template <class OnRead, class OnLine, class OnDrop>
    Pass receive(OnRead&& onRead, OnLine&& onLine, OnDrop&& onDrop, apr_status_t* lostRv) {
        if (socket_ == nullptr) return Pass::Idle;
        bool read = false;
        for (int i = 0; i < kReadsPerPass; ++i) {
            apr_size_t n = kReadSize;
            apr_status_t rv = apr_socket_recv(socket_, buffer_.get(), &n);
            if (n > 0) {
                onRead();
                reader_.feed(buffer_.get(), n, onLine, onDrop);
                if (n < kReadSize) return Pass::Drained;
                read = true;
                continue;
            }
            if (APR_STATUS_IS_EAGAIN(rv)) return read ? Pass::Drained : Pass::Idle;
            *lostRv = rv == APR_SUCCESS ? APR_EOF : rv;
            return Pass::Lost;
        }
        return Pass::More;
    }

    int fd() const { return fd_; }
    unsigned generation() const { return generation_; }

  private:
    apr_socket_t* socket_ = nullptr;  // the connection read; null when none or lost
    int fd_ = -1;
    unsigned generation_ = 0;  // of the connection taken up last
    LineReader reader_;
    std::unique_ptr<char[]> buffer_;
};

}  // namespace TALVOAPI
