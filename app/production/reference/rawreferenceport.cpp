/*
 * Adapts the io4710 raw port functions to TReferencePort. RawReferencePorts returns a factory that
 * makes a new, closed port on each call. The handle holds IO4710_NO_CHANNEL while the port is
 * closed, and Open closes any earlier handle first. Calls report success only when the library
 * returns 1, or for Write when every byte was written.
 */
#include "rawreferenceport.h"

#include "io4710.h"

namespace morvell {
namespace {

class TRawReferencePort final : public TReferencePort {
 public:
  ~TRawReferencePort() override { Close(); }

  bool Open(int port, uint32_t baud) override {
    Close();
    handle_ = rawPortOpen(port, baud);
    return handle_ != IO4710_NO_CHANNEL;
  }
  bool SetSpeed(uint32_t baud) override { return rawPortSetSpeed(handle_, baud) == 1; }
  // The handshake state is RTS set to 1.
  bool SetHandshakeState() override { return rawPortSetRts(handle_, 1) == 1; }
  bool ClearErrors() override { return rawPortClearErrors(handle_, nullptr) == 1; }
  bool Purge() override { return rawPortPurge(handle_) == 1; }
  bool Write(const uint8_t* data, int length) override { return rawPortWrite(handle_, data, length) == length; }
  // Passes the library's byte count through unchanged; the caller compares it with the length
  // asked for.
  int Read(uint8_t* buffer, int length, int timeoutMs) override {
    return rawPortRead(handle_, buffer, length, timeoutMs);
  }
  void Close() override {
    if (handle_ != IO4710_NO_CHANNEL) rawPortClose(handle_);
    handle_ = IO4710_NO_CHANNEL;
  }

 private:
  io_handle_t handle_ = IO4710_NO_CHANNEL;
};

}  // namespace

TReferencePortFactory RawReferencePorts() {
  return [] { return std::make_unique<TRawReferencePort>(); };
}

}  // namespace morvell
