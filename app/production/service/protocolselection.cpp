/*
 * Builds the nine-byte parameter block for the protocol command and sends it. SelectProtocol reads
 * the guard from the firmware table and expects no answer bytes.
 */
#include "production/service/protocolselection.h"

#include "core/littleendian.h"
#include "io4710.h"
#include "production/libraryfirmware.h"

namespace morvell {

namespace {
constexpr int kProtocolCommand = 0xFF;
constexpr int kWriteEnable = 0x01;
}  // namespace

std::array<uint8_t, 9> ProtocolParameters(int protocol, uint32_t guard) {
  std::array<uint8_t, 9> p{};
  p[0] = static_cast<uint8_t>(protocol);
  // A guard of 0xCAFEF00D lands as 0D F0 FE CA; bytes 5 to 8 stay zero.
  StoreLe32(&p[1], guard);
  return p;
}

bool SelectProtocol(int32_t channel, int address, int protocol) {
  const auto parameters = ProtocolParameters(protocol, LibraryFirmware(IO_FW_PROTOCOL_GUARD));
  return ipcCmdRun(channel, address, kProtocolCommand, parameters.data(), nullptr, 0, kWriteEnable, 0) == 1;
}

}  // namespace morvell
