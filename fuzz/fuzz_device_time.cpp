// Device clocks and seasons: the time reads through the runner, and the
// conversions of whatever bytes a device time or a timestamp may hold.
#include <cstring>

#include "io4710.h"
#include "memory_line.h"

using io4710::fuzzing::MemoryLine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One time record is shared by every read and conversion below, and each read builds its own
  // MemoryLine over the same bytes.
  TSystemTime t{};
  {
    MemoryLine line(data, size);
    (void)ipcGetTimeCurrent(line.handle(), 1, &t);
  }
  {
    MemoryLine line(data, size);
    (void)ipcGetTimePowerON(line.handle(), 1, &t);
  }
  {
    MemoryLine line(data, size);
    TSensorSeason season{};
    (void)ipcGetSeason(line.handle(), 1, &season);
    TTimeZoneInformation zone{};
    (void)xSensorSeasonSysSeason(&season, &zone);
  }
  // The raw bytes are copied into a record only when there are enough of them, so the conversions
  // see any bit pattern, not only valid times.
  if (size >= sizeof(TSensorTime)) {
    TSensorTime device;
    std::memcpy(&device, data, sizeof device);
    (void)xSensorTimeSysTime(&device, &t);
    TSensorTime back{};
    (void)xSysTimeSensorTime(&t, &back);
  }
  if (size >= sizeof(TSystemTime)) {
    TSystemTime given;
    std::memcpy(&given, data, sizeof given);
    (void)SystimeToTimestamp2000(&given);
    (void)_TimeToSecond(&given, 1);
  }
  // The first four bytes are read as a seconds count in host byte order.
  if (size >= 4) {
    uint32_t seconds;
    std::memcpy(&seconds, data, sizeof seconds);
    (void)Timestamp2000ToSystime(&t, seconds);
    (void)_SecondToTime(seconds, &t, 1);
    (void)xTime1970SysTime(&t, seconds, 0);
  }
  return 0;
}
