// The clock and the season change.
#include <cstring>

#include "command_codes.h"
#include "io4710/operations.h"
#include "operation_request.h"

using namespace io4710;

namespace {

// readClock copies sizeof(TSensorTime) bytes out of this 9-byte answer.
constexpr int32_t kClockAnswer = 9;

// which goes in byte 0 and picks the clock: 0 current, 1 power-on, 2 power-off, as the three
// public getters pass.
int32_t readClock(io_handle_t h, int32_t address, uint8_t which, TSystemTime* time) {
  op::Params p;
  p.b[0] = which;
  uint8_t answer[kClockAnswer];
  if (!op::read(h, address, cmd::ReadClock, answer, sizeof answer, p)) return 0;
  TSensorTime device;
  std::memcpy(&device, answer, sizeof device);
  TSystemTime converted{};
  // A clock that lost its date (or never had one) is not a reading.
  const bool valid = xSensorTimeSysTime(&device, &converted) == 1 && converted.wHour < 24 &&
                     converted.wMinute < 60 && converted.wSecond < 60;
  // time receives the converted value even when it is judged invalid, so callers must check the
  // return before using it.
  if (time) *time = converted;
  return valid ? 1 : 0;
}

}  // namespace

IO4710_API int32_t ipcSetTime(io_handle_t h, int32_t address, const TSystemTime* time) {
  if (!time) return 0;
  TSensorTime device{};
  xSysTimeSensorTime(time, &device);
  op::Params p;
  // The sensor-time layout is copied raw into the start of the parameter block.
  std::memcpy(p.b, &device, sizeof device);
  // The clock is set the moment the request is written: no pause on this
  // command, without touching the setting other threads read.
  RunOptions immediate;
  immediate.requestPauseMs = 0;
  return cmdRun(h, static_cast<uint16_t>(address), cmd::SetClock, p.b, nullptr, 0, 0, 0, &immediate);
}

// Sends SetTariffZone with an all-zero parameter block. As in ipcSetTime, the request pause is cut
// to 0 for this call only.
IO4710_API int32_t ipcSyncMinute(io_handle_t h, int32_t address) {
  op::Params p;
  RunOptions immediate;
  immediate.requestPauseMs = 0;
  return cmdRun(h, static_cast<uint16_t>(address), cmd::SetTariffZone, p.b, nullptr, 0, 0, 0, &immediate);
}

IO4710_API int32_t ipcGetTimeCurrent(io_handle_t h, int32_t address, TSystemTime* time) {
  return readClock(h, address, 0, time);
}
IO4710_API int32_t ipcGetTimePowerON(io_handle_t h, int32_t address, TSystemTime* time) {
  return readClock(h, address, 1, time);
}
IO4710_API int32_t ipcGetTimePowerOFF(io_handle_t h, int32_t address, TSystemTime* time) {
  return readClock(h, address, 2, time);
}

IO4710_API int32_t ipcSetSeason(io_handle_t h, int32_t address, const TSensorSeason* season) {
  if (!season) return 0;
  op::Params p;
  // The season record is copied raw and written after write-enable. ipcGetSeason reads
  // sizeof(TSensorSeason) bytes straight back into the caller's record.
  std::memcpy(p.b, season, sizeof *season);
  return op::send(h, address, cmd::SetSeason, p, cmd::PreWriteEnable);
}

IO4710_API int32_t ipcGetSeason(io_handle_t h, int32_t address, TSensorSeason* season) {
  return op::read(h, address, cmd::ReadSeason, season, sizeof *season);
}
