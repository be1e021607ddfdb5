#pragma once
// Shorthands the module operations share on top of the operation requests.
#include <cstdint>
#include <cstring>

#include "errors.h"
#include "operation_request.h"

namespace io4710::rk {

// An argument the operation cannot use: error 6, nothing sent.
inline int32_t refuse() {
  setLastError(ErrBadParameter);
  return 0;
}

// A command whose parameters are the first `size` bytes of the caller's block.
inline int32_t sendBlock(int32_t h, int32_t address, uint8_t command, const uint8_t* block, int size,
                         uint8_t pre = 0) {
  if (!block) return refuse();
  op::Params p;
  std::memcpy(p.b, block, static_cast<size_t>(size));
  return op::send(h, address, command, p, pre);
}

// A command with one parameter byte.
inline int32_t sendByte(int32_t h, int32_t address, uint8_t command, int32_t value, uint8_t pre = 0) {
  op::Params p;
  p.b[0] = static_cast<uint8_t>(value);
  return op::send(h, address, command, p, pre);
}

}  // namespace io4710::rk
