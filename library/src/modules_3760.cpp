// RK3760: position indicator.
#include "command_codes.h"
#include "io4710/modules.h"
#include "module_codes.h"
#include "module_request.h"

using namespace io4710;

namespace {
// These are offsets in the IO_RK_DATA_SIZE-byte GetData3760 answer, where rkGetCountPosition finds
// the count and the direction.
constexpr int kCountByte = 1;
constexpr int kDirectionByte = 4;
}  // namespace

IO4710_API int32_t rkGet3760Data(io_handle_t h, int32_t address, uint8_t* out10) {
  return op::read(h, address, rkcmd::GetData3760, out10, IO_RK_DATA_SIZE);
}

IO4710_API int32_t rkSetCountPosition(io_handle_t h, int32_t address, int32_t count, int32_t direction) {
  op::Params p;
  p.b[0] = static_cast<uint8_t>(count);
  p.b[1] = static_cast<uint8_t>(direction);
  return op::send(h, address, rkcmd::SetCountPosition3760, p, cmd::PreWriteEnable);
}

// Reads the whole data block and picks out two bytes. Either output may be null to skip it, and
// after a failed read neither is written.
IO4710_API int32_t rkGetCountPosition(io_handle_t h, int32_t address, uint8_t* count, uint8_t* direction) {
  uint8_t data[IO_RK_DATA_SIZE] = {};
  if (!rkGet3760Data(h, address, data)) return 0;
  if (count) *count = data[kCountByte];
  if (direction) *direction = data[kDirectionByte];
  return 1;
}
