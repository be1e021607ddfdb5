// RK3751: two-line display.
#include <cstring>

#include "code_page.h"
#include "command_codes.h"
#include "io4710/modules.h"
#include "module_codes.h"
#include "module_request.h"

using namespace io4710;

namespace {
// These are the values of the single Display3751 parameter: blinking off, blinking on and clear.
constexpr uint8_t kBlinkOff = 0, kBlinkOn = 1, kClear = 2;
}  // namespace

IO4710_API int32_t rkGetConfig3751(io_handle_t h, int32_t address, uint8_t* out2) {
  return op::read(h, address, rkcmd::GetConfig3751, out2, IO_RK3751_CONFIG_SIZE);
}

IO4710_API int32_t rkSetConfig3751(io_handle_t h, int32_t address, const uint8_t* block2) {
  return rk::sendBlock(h, address, rkcmd::SetConfig3751, block2, IO_RK3751_CONFIG_SIZE, cmd::PreWriteEnable);
}

// Converts the UTF-8 text to CP1251, limited to IO_RK3751_LINE_CHARS characters. Byte 0 is the
// line number and the converted bytes follow it. text must be writable, because it is truncated in
// place.
IO4710_API int32_t rkSet3751Text(io_handle_t h, int32_t address, int32_t line, char* text) {
  if (!text) return rk::refuse();
  const CodePageText t = fromUtf8(text, "CP1251", IO_RK3751_LINE_CHARS);
  // The caller's text is cut to what the display shows.
  text[t.sourceBytes] = '\0';
  op::Params p;
  p.b[0] = static_cast<uint8_t>(line);
  std::memcpy(p.b + 1, t.bytes.data(), t.bytes.size());
  return op::send(h, address, rkcmd::SetText3751, p);
}

IO4710_API int32_t rkDisplayBlink3751(io_handle_t h, int32_t address, int32_t on) {
  // Only on == 1 turns blinking on. Any other value, including 2, turns it off, so this call never
  // sends the clear code.
  return rk::sendByte(h, address, rkcmd::Display3751, on == 1 ? kBlinkOn : kBlinkOff);
}

IO4710_API int32_t rkDisplayClear3751(io_handle_t h, int32_t address) {
  return rk::sendByte(h, address, rkcmd::Display3751, kClear);
}
