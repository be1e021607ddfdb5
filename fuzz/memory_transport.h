#pragma once
// A transport over a byte string: reads take from it, writes vanish. Fuzz
// targets feed it what a device or a peer might send. Given a clock, each
// byte read moves it on by a millisecond (about a byte's time at 9600 baud),
// so that the runner's deadlines fall at the same byte on every run.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/transport.h"

namespace io4710::fuzzing {

class MemoryTransport final : public platform::Transport {
 public:
  MemoryTransport(const uint8_t* data, size_t size, int64_t* clockMs = nullptr)
      : data_(data), size_(size), clockMs_(clockMs) {}
  size_t write(const uint8_t*, size_t length) override { return length; }
  size_t read(uint8_t* buffer, size_t length) override {
    const size_t n = std::min(length, size_ - pos_);
    if (n) std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    if (clockMs_) *clockMs_ += static_cast<int64_t>(n);
    return n;
  }
  void purge() override {}

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  int64_t* clockMs_;
};

}  // namespace io4710::fuzzing
