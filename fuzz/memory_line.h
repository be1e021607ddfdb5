#pragma once
// A listed channel over a byte string, for targets that go through the command
// runner: what the device sends is the string, pauses are not slept.
#include <memory>

#include "channel_table.h"
#include "memory_transport.h"
#include "platform/clock.h"

namespace io4710::fuzzing {

class MemoryLine {
 public:
  MemoryLine(const uint8_t* data, size_t size) {
    static NoPauses noPauses;
    platform::setClock(&noPauses);
    OpenRequest r;
    r.port = 30;
    r.speed = 9600;
    handle_ = addChannel(r, std::make_shared<MemoryTransport>(data, size));
    if (handle_ < 0) __builtin_trap();  // a channel left open by an earlier input
  }
  ~MemoryLine() { closeChannel(handle_); }
  MemoryLine(const MemoryLine&) = delete;
  MemoryLine& operator=(const MemoryLine&) = delete;

  int32_t handle() const { return handle_; }

 private:
  class NoPauses final : public platform::Clock {
   public:
    void sleepMs(int32_t) override {}
  };
  int32_t handle_ = -1;
};

}  // namespace io4710::fuzzing
