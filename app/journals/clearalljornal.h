// Clearing every journal a transducer's model keeps (preparing a new
// device for delivery): the journals follow from the identity, the profile
// journal is "cleared" by writing the default profile configuration, the
// first failure ends the run, and the outcome is one message.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "io4710.h"

namespace morvell {

class TClearAllJornal {
 public:
  // Result codes besides a journal code (1..999).
  static constexpr int32_t kAllCleared = 0;
  static constexpr int32_t kIdentityUnread = 1000;

  TClearAllJornal() = default;
  virtual ~TClearAllJornal() = default;

  // Clears the journals; false at the first journal that could not be
  // cleared (its code is the result code), and false without a command
  // when no identity could be had.
  virtual bool Run();
  virtual void SetChannel(io_handle_t channel) { channel_ = channel; }
  virtual void SetAddress(uint16_t address) { address_ = address; }
  virtual void SetPassword(int32_t password, int32_t second) {
    password_ = password;
    second_ = second;
  }
  // Copies the identity; with none, reads it from the device.
  virtual void SetIdentity(const TSensorType* identity);
  // ipcGetType; on failure the result code becomes 1000 and false is returned.
  virtual bool ReadIdentity();
  // Shows the result code's message (nothing for 0).
  virtual void Report() const;

  int32_t ResultCode() const { return result_; }
  const std::vector<uint32_t>& Journals() const { return journals_; }

  // The journal codes to clear for an identity, in order.
  static std::vector<uint32_t> JournalsFor(const TSensorType& identity);

 private:
  bool ClearProfiles();

  std::vector<uint32_t> journals_;
  int32_t result_ = 0;
  io_handle_t channel_ = 0;
  uint16_t address_ = 0;
  int32_t password_ = 0;
  int32_t second_ = 0;
  std::optional<TSensorType> identity_;
};

}  // namespace morvell
