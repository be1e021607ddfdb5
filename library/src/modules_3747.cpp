// RK3747: analog output.
#include "command_codes.h"
#include "decode_le.h"
#include "io4710/modules.h"
#include "module_codes.h"
#include "module_request.h"

using namespace io4710;

IO4710_API int32_t rkGetConfig3747(io_handle_t h, int32_t address, uint8_t* out5) {
  return op::read(h, address, rkcmd::GetConfig3747, out5, IO_RK3747_CONFIG_SIZE);
}

IO4710_API int32_t rkSetConfig3747(io_handle_t h, int32_t address, const uint8_t* block5) {
  return rk::sendBlock(h, address, rkcmd::SetConfig3747, block5, IO_RK3747_CONFIG_SIZE, cmd::PreWriteEnable);
}

// b always fills bytes 0..1, little-endian. If c truncates to 0 as 16 bits, the single-value
// command is sent; otherwise c fills bytes 2..3 and the two-value command is used. For example, c
// = 65536 truncates to 0 and so sends Activate3747.
IO4710_API int32_t rk3747Activate(io_handle_t h, int32_t address, int32_t b, int32_t c) {
  op::Params p;
  le::put16(p.b, static_cast<uint16_t>(b));
  const auto second = static_cast<uint16_t>(c);
  if (second == 0) return op::send(h, address, rkcmd::Activate3747, p);
  le::put16(p.b + 2, second);
  return op::send(h, address, rkcmd::ActivateTwo3747, p);
}

IO4710_API int32_t rkGet3747Data(io_handle_t h, int32_t address, uint8_t* out10) {
  return op::read(h, address, rkcmd::GetData3747, out10, IO_RK_DATA_SIZE);
}
