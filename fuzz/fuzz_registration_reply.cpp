// The reply of a server's registration service: a 36-byte block and the
// answer behind it. Acceptance needs the block to announce the answer.
#include <cstring>

#include "pipe_block.h"
#include "registration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < io4710::kPipeBlockSize + morvell::net::kRegistrationAnswerBytes) return 0;
  const uint8_t* answer = data + io4710::kPipeBlockSize;
  const bool accepted = morvell::net::registrationAccepted(data, answer);
  if (accepted && !morvell::net::registrationAnnounces(data)) __builtin_trap();
  return 0;
}
