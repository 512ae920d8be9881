// One instance's capture (see Capture.h).
#include "public/capture/Capture.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "public/capture/CaptureMask.h"

namespace TALVOAPI {

namespace {

using talvo::capture::Direction;
using talvo::capture::Kind;
using talvo::capture::Library;

std::atomic<uint32_t> g_instances[2];  // per library: the numbers given so far

uint64_t clockNs(clockid_t clock) {
    timespec ts;
    ::clock_gettime(clock, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the file's numbers are copied as they are");
void putLe(unsigned char* p, uint64_t v, int bytes) {
    std::memcpy(p, &v, static_cast<size_t>(bytes));
}

constexpr int kMaxParts = 5;  // a line with two secret fields is cut in five pieces

}  // namespace

Capture::Capture(const std::string& dir, Library library, size_t ringBytes)
    : dir_(dir),
      library_(library),
      instance_(g_instances[library == Library::kMd ? 1 : 0].fetch_add(1) + 1),
      ring_(ringBytes),
      payload_(new char[ring_.maxPayload()]),
      out_(new char[kOutBytes]) {
    if (!openFor(clockNs(CLOCK_REALTIME))) return;
    writer_ = std::thread([this] { writerLoop(); });
}

Capture::~Capture() {
    stopping_.store(true, std::memory_order_release);
    held_.store(false, std::memory_order_release);
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    closeFile();
}

void Capture::received(uint32_t connection, const char* line, size_t length) {
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') length -= 2;
    const char* parts[kMaxParts];
    size_t lengths[kMaxParts];
    const int count =
        MaskSecrets(library_ == Library::kMd, true, line, length, parts, lengths, kMaxParts);
    put(Kind::kLine, Direction::kIn, connection, parts, lengths, count);
}

void Capture::sent(uint32_t connection, const char* line, size_t length) {
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') length -= 2;
    const char* parts[kMaxParts];
    size_t lengths[kMaxParts];
    const int count =
        MaskSecrets(library_ == Library::kMd, false, line, length, parts, lengths, kMaxParts);
    put(Kind::kLine, Direction::kOut, connection, parts, lengths, count);
}

void Capture::datagram(uint32_t connection, const char* data, size_t length) {
    put(Kind::kDatagram, Direction::kIn, connection, &data, &length, 1);
}

void Capture::put(Kind kind, Direction direction, uint32_t connection, const char** parts,
                  const size_t* lengths, int count) {
    if (!ok()) return;
    CaptureEntry entry{};
    entry.monotonicNs = clockNs(CLOCK_MONOTONIC);
    entry.wallNs = clockNs(CLOCK_REALTIME);
    entry.connection = connection;
    entry.kind = static_cast<uint8_t>(kind);
    entry.direction = static_cast<uint8_t>(direction);
    ring_.push(entry, parts, lengths, count);
}

void Capture::holdWriter(bool hold) {
    held_.store(hold, std::memory_order_release);
    wake_.notify_all();
}

// The capturing threads never signal (that would cost them a system call): the writer looks
// at the ring every millisecond, which the ring's size covers many times over.
void Capture::writerLoop() {
    for (;;) {
        const bool stopping = stopping_.load(std::memory_order_acquire);
        if (!held_.load(std::memory_order_acquire)) {
            CaptureEntry entry;
            while (ring_.pop(&entry, payload_.get())) writeRecord(entry, payload_.get());
            if (const uint64_t lost = ring_.takeLost()) {
                CaptureEntry mark{};
                mark.monotonicNs = clockNs(CLOCK_MONOTONIC);
                mark.wallNs = clockNs(CLOCK_REALTIME);
                mark.kind = static_cast<uint8_t>(talvo::capture::Kind::kLost);
                mark.length = sizeof lost;
                writeRecord(mark, reinterpret_cast<const char*>(&lost));
            }
            flushOut();
            if (stopping) return;
        }
        std::unique_lock<std::mutex> lock(wakeMutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(1));
    }
}

// Records are gathered in out_ and written in large blocks: one write for many lines keeps
// the writer's share of the CPU small.
void Capture::writeRecord(const CaptureEntry& entry, const char* payload) {
    if (!openFor(entry.wallNs)) return;
    const size_t bytes = 4 + talvo::capture::kRecordFixedSize + entry.length;
    if (outLength_ + bytes > kOutBytes) flushOut();
    unsigned char large[4 + talvo::capture::kRecordFixedSize];
    const bool fits = bytes <= kOutBytes;  // a larger one is written as it is
    unsigned char* head = fits ? reinterpret_cast<unsigned char*>(out_.get() + outLength_) : large;
    putLe(head, talvo::capture::kRecordFixedSize + entry.length, 4);
    putLe(head + 4, entry.monotonicNs, 8);
    putLe(head + 12, entry.wallNs, 8);
    head[20] = entry.kind;
    head[21] = entry.direction;
    head[22] = static_cast<unsigned char>(library_);
    head[23] = 0;
    putLe(head + 24, instance_, 4);
    putLe(head + 28, entry.connection, 4);
    if (!fits) {
        std::fwrite(large, 1, sizeof large, file_);
        std::fwrite(payload, 1, entry.length, file_);
        return;
    }
    std::memcpy(head + 4 + talvo::capture::kRecordFixedSize, payload, entry.length);
    outLength_ += bytes;
}

void Capture::flushOut() {
    if (outLength_ > 0 && file_ != nullptr) {
        std::fwrite(out_.get(), 1, outLength_, file_);
        std::fflush(file_);
    }
    outLength_ = 0;
}

// The file of the record's UTC day: opened when the day changes. An existing file (the same
// process number and instance earlier in the day) is appended to after its last whole record.
bool Capture::openFor(uint64_t wallNs) {
    const long day = static_cast<long>(wallNs / 1000000000u / 86400u);
    if (file_ != nullptr && day == day_) return true;
    flushOut();  // the records of the day before go to its file
    closeFile();
    day_ = day;
    const time_t seconds = static_cast<time_t>(wallNs / 1000000000u);
    tm utc;
    ::gmtime_r(&seconds, &utc);
    char name[96];
    std::snprintf(name, sizeof name, "/talvo-%s-%ld-%u-%04d%02d%02d.tcap",
                  library_ == Library::kMd ? "md" : "trader", static_cast<long>(::getpid()),
                  instance_, utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    path_ = dir_ + name;
    uint64_t keep = 0;
    {
        talvo::capture::Reader reader;
        if (reader.open(path_.c_str())) {
            talvo::capture::Record r;
            while (reader.next(&r)) {
            }
            keep = reader.offset();
        }
    }
    if (keep > 0 && ::truncate(path_.c_str(), static_cast<off_t>(keep)) != 0) keep = 0;
    file_ = std::fopen(path_.c_str(), keep > 0 ? "ab" : "wb");
    if (file_ == nullptr) {
        error_ = "cannot write " + path_ + ": " + std::strerror(errno);
        failed_.store(true, std::memory_order_release);
        return false;
    }
    if (keep == 0) {
        unsigned char header[talvo::capture::kFileHeaderSize] = {};
        std::memcpy(header, talvo::capture::kMagic, sizeof talvo::capture::kMagic);
        putLe(header + 8, talvo::capture::kVersion, 2);
        putLe(header + 10, talvo::capture::kFileHeaderSize, 2);
        std::fwrite(header, 1, sizeof header, file_);
        std::fflush(file_);
    }
    return true;
}

void Capture::closeFile() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace TALVOAPI
