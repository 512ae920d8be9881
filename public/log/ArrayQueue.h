// A plain bounded circular queue with no locking of its own: the asynchronous logger's busy
// queue, guarded by the logger's mutex. All maxQueSize entries are usable.
// The caller serialises every call.
#pragma once

#include <cstddef>
#include <memory>

namespace TALVOAPI {

template <typename T>
class ArrayQueue {
  public:
    explicit ArrayQueue(size_t maxQueSize)
        : pData_(new T[maxQueSize == 0 ? 1 : maxQueSize]()),
          maxQueSize_(maxQueSize == 0 ? 1 : maxQueSize),
          availCount_(0),
          readPos_(0),
          writePos_(0) {}

    ArrayQueue(const ArrayQueue&) = delete;
    ArrayQueue& operator=(const ArrayQueue&) = delete;

    // False when full.
    bool Push(const T& x) {
        if (static_cast<size_t>(availCount_) == maxQueSize_) return false;
        pData_[writePos_] = x;
        writePos_ = static_cast<int>((writePos_ + 1) % maxQueSize_);
        ++availCount_;
        return true;
    }

    // False when empty.
    bool Pop(T& x) {
        if (availCount_ == 0) return false;
        x = pData_[readPos_];
        readPos_ = static_cast<int>((readPos_ + 1) % maxQueSize_);
        --availCount_;
        return true;
    }

    int Size() const { return availCount_; }
    size_t Capacity() const { return maxQueSize_; }

  private:
    std::unique_ptr<T[]> pData_;
    size_t maxQueSize_;
    int availCount_;
    int readPos_;
    int writePos_;
};

}  // namespace TALVOAPI
