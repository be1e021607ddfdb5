// The serial port a reference instrument is on, as the exchange uses it.
// The program's port is the library's raw port (rawreferenceport.h); tests
// put a scripted port in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace morvell {

class TReferencePort {
 public:
  virtual ~TReferencePort() = default;
  // Opens COM `port` at `baud` exclusively, RTS raised; false when it cannot.
  virtual bool Open(int port, uint32_t baud) = 0;
  virtual bool SetSpeed(uint32_t baud) = 0;
  // The line state the instrument's handshake needs (RTS raised).
  virtual bool SetHandshakeState() = 0;
  virtual bool ClearErrors() = 0;
  // Discards both directions.
  virtual bool Purge() = 0;
  // Sends all bytes; false when not all went out.
  virtual bool Write(const uint8_t* data, int length) = 0;
  // Reads up to `length` bytes within `timeoutMs`; how many came (negative: the port failed).
  virtual int Read(uint8_t* buffer, int length, int timeoutMs) = 0;
  virtual void Close() = 0;
};

using TReferencePortFactory = std::function<std::unique_ptr<TReferencePort>()>;

}  // namespace morvell
