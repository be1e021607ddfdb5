// The client of the stand server: a local stream socket of the abstract
// namespace, named by a setting and served by a process of the same user.
// Connecting waits for the server up to a second; an exchange writes the
// 66 bytes and reads 66 within five seconds; both end early on a stop.
// Releasing sends the request once more with the stop flag set (the
// current source switches off) and disconnects; the destructor releases.
#pragma once

#include <functional>
#include <string>

#include "standrequest.h"

namespace morvell {

class TStandClient {
 public:
  using TStopped = std::function<bool()>;

  explicit TStandClient(TStopped stopped = {}) : stopped_(std::move(stopped)) {}
  ~TStandClient();
  TStandClient(const TStandClient&) = delete;
  TStandClient& operator=(const TStandClient&) = delete;

  // A name the client takes: 1..100 characters of letters, digits, '_', '.', '-'.
  static bool ValidName(const std::string& name);

  // False when the name is refused, no server of this user answers within
  // `waitMs`, or a stop came.
  bool Connect(const std::string& name, int waitMs = 1000);
  bool Connected() const { return fd_ >= 0; }
  // Sends the request (its stop flag as given) and checks the echo; false
  // without a valid echo within `timeoutMs`.
  bool Exchange(const TStandRequest& request, int timeoutMs = 5000);
  // The stop flag set, one exchange (its result ignored), disconnect.
  void Release();

 private:
  bool Stopped() const { return stopped_ && stopped_(); }
  void Close();

  TStopped stopped_;
  int fd_ = -1;
  TStandRequest last_;
};

}  // namespace morvell
