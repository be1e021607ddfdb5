// Exported Timestamp2000 conversions.
#include "io4710/timeconv.h"
#include "timeconv_systime.h"

using io4710::timeconv::kUnixSecondsAt2000;
using io4710::timeconv::systemTimeOf;
using io4710::timeconv::timestampOf;

// A null record gives IO_TIMESTAMP_INVALID; any nonzero dst takes the summer-time hour back.
uint32_t _TimeToSecond(const TSystemTime* systemTime, int32_t dst) {
  if (!systemTime) return IO_TIMESTAMP_INVALID;
  return timestampOf(*systemTime, dst != 0);
}

// The result is 0 only for a null record; every seconds value yields some system time.
int32_t _SecondToTime(uint32_t seconds, TSystemTime* systemTime, int32_t dst) {
  if (!systemTime) return 0;
  *systemTime = systemTimeOf(seconds, dst != 0);
  return 1;
}

uint32_t SystimeToTimestamp2000(const TSystemTime* systemTime) { return _TimeToSecond(systemTime, 1); }

uint32_t SystimeToTimestam2000WithOutDST(const TSystemTime* systemTime) { return _TimeToSecond(systemTime, 0); }

int32_t Timestamp2000ToSystime(TSystemTime* systemTime, uint32_t seconds) {
  return _SecondToTime(seconds, systemTime, 1);
}

int32_t Timestamp2000ToSystimeWithOutDST(TSystemTime* systemTime, uint32_t seconds) {
  return _SecondToTime(seconds, systemTime, 0);
}

// Unix seconds are rebased to 2000 and converted with summer time applied; the third argument is
// ignored.
int32_t xTime1970SysTime(TSystemTime* systemTime, uint32_t unixSeconds, int32_t /*unused*/) {
  // Before 2000 the difference would wrap around to a time far in the future.
  if (unixSeconds < kUnixSecondsAt2000) return 0;
  // For example, 946684800 + 3600 becomes Timestamp2000 3600, which is 2000-01-01 01:00.
  return Timestamp2000ToSystime(systemTime, unixSeconds - kUnixSecondsAt2000);
}
