#pragma once
// The process-wide last error code of the library and its texts.
#include <cstdint>

namespace io4710 {

enum ErrorCode : int32_t {
  ErrOk = 0,
  ErrNoHeader = 1,       // start of the response not found
  ErrShortRead = 2,      // fewer bytes than asked
  ErrBufferTooSmall = 3,
  ErrCrc = 4,            // never set
  ErrSendFailed = 5,     // never set
  ErrBadParameter = 6,
  ErrNoPrinterPort = 7,  // the printer port's status cannot be read
  // Network channels: the server ran the command and the device behind it
  // did not answer; the server closed the connection or could not be reached
  // (a server refuses a computer it does not serve by closing at once).
  ErrRemoteNoAnswer = 8,
  ErrServerClosed = 9,
};

void setLastError(int32_t code);
int32_t lastError();

}  // namespace io4710
