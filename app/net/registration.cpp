/*
 * Builds the registration record and runs the exchange with a server's NETCLIENT pipe. It sends a
 * request block whose parameter count is the record size, then the record, then reads a reply
 * block. The 4-byte answer is read only if that block announces it. The channel is returned only
 * when the answer is nonzero, and any failed step closes it.
 */
#include "registration.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>

#include "io4710.h"
#include "pipe_block.h"

namespace morvell::net {
namespace {

constexpr uint32_t kAnswerBytes = kRegistrationAnswerBytes;

void putName(std::string& record, size_t at, const std::string& name) {
  const size_t n = std::min(name.size(), kClientNameMax);
  // Names go at offsets 8, 24 and 40, 16 bytes apart, cut to 15 bytes; a 20-character name keeps
  // its first 15.
  record.replace(at, n, name.substr(0, n));  // the 16th byte stays 0
}

std::string userName() {
  if (const passwd* pw = ::getpwuid(::getuid())) return pw->pw_name;
  return {};
}

std::string computerName() {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

}  // namespace

std::string registrationRecord(const std::string& user, const std::string& computer, const std::string& client) {
  std::string record(kRegistrationRecordSize, '\0');
  record[4] = 3;
  putName(record, 8, user);
  putName(record, 24, computer);
  putName(record, 40, client);
  return record;
}

int32_t openRegisteredChannel(const std::string& server, const std::string& clientName) {
  const std::string path = "\\\\" + server + "\\pipe\\NETCLIENT";
  const io_handle_t h = comOpenDevice(255, 19200, IO_CANAL_NETWORK, IO_RTS_OFF, path.c_str());
  if (h == IO4710_NO_CHANNEL) return IO4710_NO_CHANNEL;
  io4710::PipeBlock request;
  request.mark = kRegistrationMark;
  request.command = 1;
  request.paramCount = kRegistrationRecordSize;
  // This tells the service how many answer bytes the client expects back.
  request.dataCount = kAnswerBytes;
  uint8_t block[io4710::kPipeBlockSize];
  io4710::packPipeBlock(request, block);
  const std::string record = registrationRecord(userName(), computerName(), clientName);
  uint8_t answer[kAnswerBytes] = {};
  uint8_t reply[io4710::kPipeBlockSize] = {};
  bool ok = _comSendData(h, block, sizeof block) == 1 &&
            _comSendData(h, reinterpret_cast<const uint8_t*>(record.data()), static_cast<int32_t>(record.size())) == 1 &&
            _comReadData(h, reply, sizeof reply) == 1;
  // The answer is read only after a block that announces it.
  ok = ok && registrationAnnounces(reply) && _comReadData(h, answer, sizeof answer) == 1;
  if (ok && registrationAccepted(reply, answer)) return h;
  comCloseDevice(h);
  return IO4710_NO_CHANNEL;
}

bool registrationAnnounces(const uint8_t* block) {
  const io4710::PipeBlock reply = io4710::unpackPipeBlock(block);
  // The reply echoes the request's mark and code, and the answer is one
  // 32-bit value: anything else is not a registration.
  return reply.mark == kRegistrationMark && reply.command == 1 && reply.result != 0 && reply.dataCount == kAnswerBytes;
}

bool registrationAccepted(const uint8_t* block, const uint8_t* answer) {
  uint32_t accepted = 0;
  // The answer is copied in host byte order; only zero against nonzero matters.
  std::memcpy(&accepted, answer, sizeof accepted);
  return registrationAnnounces(block) && accepted != 0;
}

}  // namespace morvell::net
