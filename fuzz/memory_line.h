#pragma once
// A listed channel over a byte string, for targets that go through the command
// runner: what the device sends is the string, pauses are not slept, and the
// runner's time is the line's own (pauses and bytes read move it on), never
// the machine's: the same input takes the same path however busy the machine.
#include <memory>

#include "channel_table.h"
#include "memory_transport.h"
#include "platform/clock.h"

namespace io4710::fuzzing {

class MemoryLine {
 public:
  MemoryLine(const uint8_t* data, size_t size) {
    static LineClock lineClock;
    platform::setClock(&lineClock);
    OpenRequest r;
    r.port = 30;
    r.speed = 9600;
    handle_ = addChannel(r, std::make_shared<MemoryTransport>(data, size, &lineClock.ms));
    if (handle_ < 0) __builtin_trap();  // a channel left open by an earlier input
  }
  ~MemoryLine() { closeChannel(handle_); }
  MemoryLine(const MemoryLine&) = delete;
  MemoryLine& operator=(const MemoryLine&) = delete;

  int32_t handle() const { return handle_; }

 private:
  class LineClock final : public platform::Clock {
   public:
    void sleepMs(int32_t pause) override { ms += pause > 0 ? pause : 0; }
    int64_t nowMs() override { return ms; }
    int64_t ms = 0;
  };
  int32_t handle_ = -1;
};

}  // namespace io4710::fuzzing
