// RK3750: analog input, its calibration and its normalisation table.
#include <cstring>

#include "command_codes.h"
#include "decode_le.h"
#include "io4710/channels.h"
#include "io4710/modules.h"
#include "module_codes.h"
#include "module_request.h"
#include "settings.h"

using namespace io4710;

namespace {

// The information block sits just past the last table block, at index IO_RK3750_TABLE_BLOCKS, so
// it shares the table's read and write commands.
constexpr int32_t kInfoBlock = IO_RK3750_TABLE_BLOCKS;

// Table blocks are 0..IO_RK3750_TABLE_BLOCKS-1. The information index fails this test, so it can
// only be reached through the Info functions.
bool isTableBlock(int32_t block) { return block >= 0 && block < IO_RK3750_TABLE_BLOCKS; }

// The block number goes in parameter byte 0, and the answer is IO_RK3750_TABLE_BLOCK_SIZE bytes.
int32_t readTable(io_handle_t h, int32_t address, int32_t block, uint8_t* out8) {
  op::Params p;
  p.b[0] = static_cast<uint8_t>(block);
  return op::read(h, address, rkcmd::ReadTable3750, out8, IO_RK3750_TABLE_BLOCK_SIZE, p);
}

// Byte 0 holds the block number and the next IO_RK3750_TABLE_BLOCK_SIZE bytes hold the data, so
// the parameter block must have room for 1 plus that size. Null data is refused before any send.
int32_t writeTable(io_handle_t h, int32_t address, int32_t block, const uint8_t* data8) {
  if (!data8) return rk::refuse();
  op::Params p;
  p.b[0] = static_cast<uint8_t>(block);
  std::memcpy(p.b + 1, data8, IO_RK3750_TABLE_BLOCK_SIZE);
  return op::send(h, address, rkcmd::WriteTable3750, p, cmd::PreWriteEnable);
}

}  // namespace

IO4710_API int32_t rkGet3750Data(io_handle_t h, int32_t address, uint8_t* out7) {
  return op::read(h, address, rkcmd::GetData3750, out7, IO_RK3750_DATA_SIZE);
}

IO4710_API int32_t rkGet3750Config(io_handle_t h, int32_t address, uint8_t* out2) {
  return op::read(h, address, rkcmd::GetConfig3750, out2, IO_RK3750_CONFIG_SIZE);
}

IO4710_API int32_t rkSet3750Config(io_handle_t h, int32_t address, const uint8_t* block2) {
  return rk::sendBlock(h, address, rkcmd::SetConfig3750, block2, IO_RK3750_CONFIG_SIZE, cmd::PreWriteEnable);
}

// Starts calibration at the given point. rk3750CalibratorStop ends it by sending an all-empty
// parameter block.
IO4710_API int32_t rk3750CalibratorRun(io_handle_t h, int32_t address, int32_t point) {
  return rk::sendByte(h, address, rkcmd::CalibratorRun3750, point, cmd::PreWriteEnable);
}

IO4710_API int32_t rk3750CalibratorStop(io_handle_t h, int32_t address) {
  return op::send(h, address, rkcmd::CalibratorStop3750, {}, cmd::PreWriteEnable);
}

IO4710_API int32_t rk3750ResetStatus(io_handle_t h, int32_t address) {
  return op::send(h, address, rkcmd::ResetStatus3750);
}

// Block numbers are checked: one byte on the wire would otherwise turn block
// 256 into block 0, and block 64 is the information block.
IO4710_API int32_t rk3750ReadTableBlock(io_handle_t h, int32_t address, int32_t block, uint8_t* out8) {
  if (!isTableBlock(block)) return rk::refuse();
  return readTable(h, address, block, out8);
}

IO4710_API int32_t rk3750ReadTableInfo(io_handle_t h, int32_t address, uint8_t* out8) {
  return readTable(h, address, kInfoBlock, out8);
}

IO4710_API int32_t rk3750WriteTableBlock(io_handle_t h, int32_t address, int32_t block, const uint8_t* data8) {
  if (!isTableBlock(block)) return rk::refuse();
  return writeTable(h, address, block, data8);
}

IO4710_API int32_t rk3750WriteTableInfo(io_handle_t h, int32_t address, const uint8_t* data8) {
  return writeTable(h, address, kInfoBlock, data8);
}

// When close is non-zero, bytes 0..1 carry the firmware's table-end guard constant, little-endian.
// When close is 0 they stay zero, so the end command goes out without the guard.
IO4710_API int32_t rk3750WriteTableEnd(io_handle_t h, int32_t address, int32_t close) {
  op::Params p;
  if (close != 0) le::put16(p.b, static_cast<uint16_t>(firmwareConstant(IO_FW_TABLE_END_GUARD)));
  return op::send(h, address, rkcmd::TableEnd3750, p, cmd::PreWriteEnable);
}
