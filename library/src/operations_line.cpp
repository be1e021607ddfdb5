// Counters, line speed and data fixation.
#include <ctime>

#include "channel_table.h"
#include "command_codes.h"
#include "decode_le.h"
#include "errors.h"
#include "io4710/channels.h"
#include "io4710/decode.h"
#include "io4710/operations.h"
#include "operation_request.h"
#include "sequence_hold.h"

using namespace io4710;

namespace {

// These are ReadData selection masks: kMaskEnergy brings back the 24-byte energy answer and
// kMaskFixed the 44-byte fixed-data answer.
constexpr uint32_t kMaskEnergy = 0x40;
constexpr uint32_t kMaskFixed = 0x100;
// This is the pause after SetLineSpeed, before the port is purged.
constexpr int32_t kSpeedSwitchMs = 450;

// Builds local wall-clock time through localtime_r. The tm year is offset by 1900 and the 0-based
// month is made 1-based; fields not set stay 0.
TSystemTime localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  TSystemTime t{};
  t.wYear = static_cast<uint16_t>(tm.tm_year + 1900);
  t.wMonth = static_cast<uint16_t>(tm.tm_mon + 1);
  t.wDayOfWeek = static_cast<uint16_t>(tm.tm_wday);
  t.wDay = static_cast<uint16_t>(tm.tm_mday);
  t.wHour = static_cast<uint16_t>(tm.tm_hour);
  t.wMinute = static_cast<uint16_t>(tm.tm_min);
  t.wSecond = static_cast<uint16_t>(tm.tm_sec);
  return t;
}

// Sends a 32-bit value little-endian in bytes 0..3, with no write-enable step.
int32_t sendValue(io_handle_t h, int32_t address, uint8_t command, uint32_t value) {
  op::Params p;
  le::put32(p.b, value);
  return op::send(h, address, command, p);
}

}  // namespace

IO4710_API int32_t ipcDropCountEnergy(io_handle_t h, int32_t address, uint32_t value) {
  return sendValue(h, address, cmd::ResetEnergyCounters, value);
}

IO4710_API int32_t ipcDropCountImpuls(io_handle_t h, int32_t address, uint32_t value) {
  return sendValue(h, address, cmd::ResetImpulseCounters, value);
}

// Maps a baud rate to the device speed code; for example, 9600 gives 2 and 57600 gives 0x12.
// Unlisted rates give 0, which ipcSetSpeed rejects with ErrBadParameter.
IO4710_API int32_t xCOMSpeedSensorSpeed(uint32_t baud) {
  switch (baud) {
    case 1200: return 5;
    case 2400: return 4;
    case 4800: return 3;
    case 9600: return 2;
    case 19200: return 1;
    case 38400: return 0x11;
    case 57600: return 0x12;
    case 115200: return 0x13;
    default: return 0;
  }
}

// The flag is sent as 0 or 1 in byte 1. After the send, the call waits kSpeedSwitchMs, then purges
// the transport and discards its line errors. The local port's speed is not changed here.
IO4710_API int32_t ipcSetSpeed(io_handle_t h, int32_t address, uint32_t baud, int32_t flag) {
  const int32_t code = xCOMSpeedSensorSpeed(baud);
  if (code == 0) {
    setLastError(ErrBadParameter);
    return 0;
  }
  op::Params p;
  p.b[0] = static_cast<uint8_t>(code);
  p.b[1] = flag != 0 ? 1 : 0;
  SequenceHold hold(h);  // nothing else is sent while the devices switch
  if (!hold.held()) return 0;
  if (!op::send(h, address, cmd::SetLineSpeed, p, cmd::PreWriteEnable)) return 0;
  op::pause(kSpeedSwitchMs);
  // If no channel is found for h, the purge is skipped and the call still returns 1.
  if (const ChannelRef c = findChannel(h)) {  // what the switch left on the line
    c.transport->purge();
    c.transport->takeLineErrors();
  }
  return 1;
}

IO4710_API int32_t ipcSetCanalSpeed(io_handle_t h, uint32_t baud, int32_t flag) {
  // No command may run between the devices' switch and the port's.
  SequenceHold hold(h);
  if (!hold.held()) return 0;
  // The new speed is broadcast to every device before the local port is switched with comSetSpeed.
  // If the broadcast fails, the port keeps its old speed.
  if (!ipcSetSpeed(h, cmd::BroadcastAddress, baud, flag)) return 0;
  return comSetSpeed(h, baud);
}

IO4710_API int32_t ipcSetSpeedForAll(io_handle_t h, uint32_t baud) {
  return ipcSetSpeed(h, cmd::BroadcastAddress, baud, 0);
}

IO4710_API int32_t ipcFixData(io_handle_t h, int32_t address, uint32_t value) {
  return sendValue(h, address, cmd::FixData, value);
}

IO4710_API int32_t ipcFixDataTM(io_handle_t h, int32_t address, int32_t seconds) {
  // The fix time is derived from the local clock and seconds through _TimeToSecond.
  const TSystemTime now = localNow();
  return sendValue(h, address, cmd::FixData, _TimeToSecond(&now, seconds));
}

IO4710_API int32_t ipcGetFixData(io_handle_t h, int32_t address, uint8_t* buffer44) {
  op::Params p;
  le::put32(p.b, kMaskFixed);
  return op::read(h, address, cmd::ReadData, buffer44, 44, p);
}

IO4710_API int32_t ipcGetFixDataTM(io_handle_t h, int32_t address, uint8_t* buffer44, TSystemTime* time) {
  if (!ipcGetFixData(h, address, buffer44)) return 0;
  // The first 4 answer bytes are decoded as a little-endian timestamp into time, while buffer44
  // keeps the raw answer.
  if (time) Timestamp2000ToSystime(time, le::u32(buffer44));
  return 1;
}

IO4710_API int32_t ipcSetTimeForFixData(io_handle_t h, int32_t address, int32_t value) {
  op::Params p;
  p.b[0] = static_cast<uint8_t>(value);
  return op::send(h, address, cmd::SetFixTime, p);
}

IO4710_API int32_t ipcBreakTimeForFixData(io_handle_t h, int32_t address) {
  // This sends a fix time of 0 through ipcSetTimeForFixData.
  return ipcSetTimeForFixData(h, address, 0);
}

IO4710_API int32_t ipcGetEnergy(io_handle_t h, int32_t address, uint8_t* buffer24) {
  op::Params p;
  le::put32(p.b, kMaskEnergy);
  return op::read(h, address, cmd::ReadData, buffer24, 24, p);
}
