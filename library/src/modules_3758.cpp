// RK3758: temperature converter.
#include "command_codes.h"
#include "decode_le.h"
#include "io4710/modules.h"
#include "module_codes.h"
#include "module_request.h"

using namespace io4710;

namespace {

// These selectors go in byte 0 of Temperature3758. An addressed read returns IO_RK3758_RECORD_SIZE
// bytes per sensor; a plain read returns 2 bytes per sensor plus 1.
constexpr uint8_t kAddressedRead = 0, kPlainRead = 1;

// The sensor count comes from the module: it is checked before it sizes the read.
int32_t readTemperatures(io_handle_t h, int32_t address, uint8_t* out, int32_t n, int32_t maxSensors, uint8_t kind,
                         int32_t size) {
  // An n outside 1..maxSensors is refused before anything is sent, so the size the caller computed
  // is only used for an accepted count.
  if (n < 1 || n > maxSensors) return rk::refuse();
  op::Params p;
  p.b[0] = kind;
  return op::read(h, address, rkcmd::Temperature3758, out, size, p);
}

}  // namespace

// Byte 0 = 1 starts calibrator 2, with value in bytes 1..2 as 16 bits little-endian.
// rk3758TCalibrator2Stop sends the same command with byte 0 = 0.
IO4710_API int32_t rk3758TCalibrator2Run(io_handle_t h, int32_t address, int32_t value) {
  op::Params p;
  p.b[0] = 1;
  le::put16(p.b + 1, static_cast<uint16_t>(value));
  return op::send(h, address, rkcmd::Calibrator2_3758, p);
}

IO4710_API int32_t rk3758TCalibrator2Stop(io_handle_t h, int32_t address) {
  return rk::sendByte(h, address, rkcmd::Calibrator2_3758, 0);
}

IO4710_API int32_t rk3758Init(io_handle_t h, int32_t address, int32_t mode) {
  return rk::sendByte(h, address, rkcmd::Init3758, mode, cmd::PreWriteEnable);
}

// value fills bytes 0..1 little-endian and b fills byte 2. Unlike Calibrator2, this command is
// preceded by a write-enable step.
IO4710_API int32_t rk3758TCalibrator(io_handle_t h, int32_t address, int32_t value, int32_t b) {
  op::Params p;
  le::put16(p.b, static_cast<uint16_t>(value));
  p.b[2] = static_cast<uint8_t>(b);
  return op::send(h, address, rkcmd::Calibrator3758, p, cmd::PreWriteEnable);
}

IO4710_API int32_t rk3758GetSensorCount(io_handle_t h, int32_t address, uint8_t* out2) {
  return op::read(h, address, rkcmd::SensorCount3758, out2, 2);
}

IO4710_API int32_t rk3758GetTemperature(io_handle_t h, int32_t address, uint8_t* out, int32_t n) {
  return readTemperatures(h, address, out, n, IO_RK3758_MAX_ADDRESSED, kAddressedRead, n * IO_RK3758_RECORD_SIZE);
}

IO4710_API int32_t rk3758GetTemperature2(io_handle_t h, int32_t address, uint8_t* out, int32_t n) {
  // For example, n = 4 plain sensors asks for 4*2+1 = 9 bytes.
  return readTemperatures(h, address, out, n, IO_RK3758_MAX_PLAIN, kPlainRead, n * 2 + 1);
}

IO4710_API int32_t rk3758GetSIM(io_handle_t h, int32_t address, uint8_t* out2) {
  return op::read(h, address, rkcmd::GetSIM3758, out2, 2);
}
