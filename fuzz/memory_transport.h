#pragma once
// A transport over a byte string: reads take from it, writes vanish. Fuzz
// targets feed it what a device or a peer might send.
#include <algorithm>
#include <cstring>

#include "platform/transport.h"

namespace io4710::fuzzing {

class MemoryTransport final : public platform::Transport {
 public:
  MemoryTransport(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t write(const uint8_t*, size_t length) override { return length; }
  size_t read(uint8_t* buffer, size_t length) override {
    const size_t n = std::min(length, size_ - pos_);
    if (n) std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    return n;
  }
  void purge() override {}

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace io4710::fuzzing
