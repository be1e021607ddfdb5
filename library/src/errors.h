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
};

void setLastError(int32_t code);
int32_t lastError();

}  // namespace io4710
