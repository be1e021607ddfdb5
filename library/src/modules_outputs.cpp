// Discrete outputs (RK3741 and the discrete parts of other modules).
#include "io4710/channels.h"
#include "command_codes.h"
#include "decode_le.h"
#include "io4710/modules.h"
#include "module_codes.h"
#include "module_request.h"
#include "settings.h"

using namespace io4710;

IO4710_API int32_t rkSetDOut(io_handle_t h, int32_t address, int32_t operation, const uint8_t* value) {
  // operation must lie in IO_DOUT_SET..IO_DOUT_NOT and value must be non-null, otherwise the call
  // is refused.
  if (!value || operation < IO_DOUT_SET || operation > IO_DOUT_NOT) return rk::refuse();
  op::Params p;
  p.b[0] = static_cast<uint8_t>(operation);
  p.b[1] = *value;
  // Bytes 2..3 carry the firmware TU guard constant, little-endian. No write-enable step precedes
  // this command.
  le::put16(p.b + 2, static_cast<uint16_t>(firmwareConstant(IO_FW_TU_GUARD)));
  return op::send(h, address, rkcmd::SetDOut, p);
}

IO4710_API int32_t rkGetDOut(io_handle_t h, int32_t address, uint8_t* out10) {
  return op::read(h, address, rkcmd::GetDOut, out10, IO_RK_DATA_SIZE);
}

// The configuration and time blocks are written after a write-enable step and read back by the
// paired getters using the same sizes.
IO4710_API int32_t rkSetDOutCfg(io_handle_t h, int32_t address, const uint8_t* block9) {
  return rk::sendBlock(h, address, rkcmd::SetDOutCfg, block9, IO_RK_DOUT_CFG_SIZE, cmd::PreWriteEnable);
}

IO4710_API int32_t rkGetDOutCfg(io_handle_t h, int32_t address, uint8_t* out9) {
  return op::read(h, address, rkcmd::GetDOutCfg, out9, IO_RK_DOUT_CFG_SIZE);
}

IO4710_API int32_t rkSetDOutTime(io_handle_t h, int32_t address, const uint8_t* block8) {
  return rk::sendBlock(h, address, rkcmd::SetDOutTime, block8, IO_RK_DOUT_TIME_SIZE, cmd::PreWriteEnable);
}

IO4710_API int32_t rkGetDOutTime(io_handle_t h, int32_t address, uint8_t* out8) {
  return op::read(h, address, rkcmd::GetDOutTime, out8, IO_RK_DOUT_TIME_SIZE);
}
