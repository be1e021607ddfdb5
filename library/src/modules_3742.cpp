// RK3742: discrete inputs, pulse counters, contact-noise settings and fixed data.
#include "command_codes.h"
#include "io4710/modules.h"
#include "module_codes.h"
#include "module_request.h"

using namespace io4710;

namespace {

// Shared by the two time-noise readers, which differ only in the answer size they expect. The
// channel goes in parameter byte 0, so only its low 8 bits reach the module.
int32_t readTimeNoise(io_handle_t h, int32_t address, int32_t channel, uint8_t* out, int32_t size) {
  op::Params p;
  p.b[0] = static_cast<uint8_t>(channel);
  return op::read(h, address, rkcmd::GetTimeNoise3742, out, size, p);
}

}  // namespace

IO4710_API int32_t rk3742GetICount(io_handle_t h, int32_t address, uint8_t* out16) {
  return op::read(h, address, rkcmd::GetCounters3742, out16, IO_RK3742_COUNTERS_SIZE);
}

// The mask is handed to rk::sendByte with no write-enable step, unlike the noise and mode setters
// in this file.
IO4710_API int32_t rk3742ClearICount(io_handle_t h, int32_t address, int32_t mask) {
  return rk::sendByte(h, address, rkcmd::ClearCounters3742, mask);
}

IO4710_API int32_t rk3742GetDIn(io_handle_t h, int32_t address, uint8_t* out10) {
  return op::read(h, address, rkcmd::GetInputs3742, out10, IO_RK_DATA_SIZE);
}

// This write is preceded by cmd::PreWriteEnable. It takes IO_RK3742_NOISE_SIZE bytes from block9,
// the same size rk3742GetContactNoise reads back.
IO4710_API int32_t rk3742SetContactNoise(io_handle_t h, int32_t address, const uint8_t* block9) {
  return rk::sendBlock(h, address, rkcmd::SetContactNoise3742, block9, IO_RK3742_NOISE_SIZE, cmd::PreWriteEnable);
}

IO4710_API int32_t rk3742GetContactNoise(io_handle_t h, int32_t address, uint8_t* out9) {
  return op::read(h, address, rkcmd::GetContactNoise3742, out9, IO_RK3742_NOISE_SIZE);
}

IO4710_API int32_t rk3742SetModeSense(io_handle_t h, int32_t address, int32_t mode) {
  return rk::sendByte(h, address, rkcmd::SetModeSense3742, mode, cmd::PreWriteEnable);
}

// This uses the same command as rkNew3742GetTimeNoise. Only the expected answer size differs:
// IO_RK3742_TIME_NOISE_SIZE here, IO_RK3742_NEW_TIME_NOISE_SIZE there.
IO4710_API int32_t rk3742GetTimeNoise(io_handle_t h, int32_t address, int32_t channel, uint8_t* out16) {
  return readTimeNoise(h, address, channel, out16, IO_RK3742_TIME_NOISE_SIZE);
}

IO4710_API int32_t rkNew3742GetTimeNoise(io_handle_t h, int32_t address, int32_t channel, uint8_t* out17) {
  return readTimeNoise(h, address, channel, out17, IO_RK3742_NEW_TIME_NOISE_SIZE);
}

IO4710_API int32_t rk3742FixData(io_handle_t h, int32_t address, const uint8_t* block9) {
  return rk::sendBlock(h, address, rkcmd::FixData3742, block9, kParamBytes);
}

IO4710_API int32_t rk3742GetFixedData(io_handle_t h, int32_t address, uint8_t* out26) {
  return op::read(h, address, rkcmd::GetFixedData3742, out26, IO_RK3742_FIXED_SIZE);
}

// Inputs are read first, then counters. The status records how far the sequence got, and 1 comes
// back only when both reads succeed. A null record is refused before anything is sent.
IO4710_API int32_t rk3742GetData(io_handle_t h, int32_t address, TRK3742Data* record) {
  if (!record) return rk::refuse();
  if (!rk3742GetDIn(h, address, record->inputs)) {
    // A failed input read skips the counter read, but the status still tells the caller which step
    // stopped the sequence.
    record->status = IO_RK3742_NO_INPUTS;
    return 0;
  }
  if (!rk3742GetICount(h, address, record->counters)) {
    record->status = IO_RK3742_NO_COUNTERS;
    return 0;
  }
  record->status = IO_RK3742_READ_BOTH;
  return 1;
}
