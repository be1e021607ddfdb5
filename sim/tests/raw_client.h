#pragma once
// A bare client on a simulated line's pseudo-terminal: writes request frames
// and collects whatever comes back, without the library.
#include <chrono>
#include <string>

#include "line/request.h"
#include "line/unique_fd.h"

namespace morvell::sim::test {

class RawClient {
 public:
  explicit RawClient(const std::string& path, uint32_t baud = 9600);

  void setSpeed(uint32_t baud);
  void send(uint16_t address, uint8_t command, std::array<uint8_t, kParamCount> params = {});
  void sendBytes(const Bytes& bytes);

  // Collects bytes until `count` have come or `timeout` has passed.
  Bytes read(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(3));
  // Collects bytes until the line has been quiet for `quiet`.
  Bytes readUntilQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(150));

 private:
  UniqueFd fd_;
};

// Parameter blocks.
std::array<uint8_t, kParamCount> params(std::initializer_list<uint8_t> bytes);
std::array<uint8_t, kParamCount> u32Params(uint32_t value, uint8_t byte8 = 0);

// An answer taken apart; `valid` when start bytes and every CRC are right.
struct ParsedAnswer {
  bool valid = false;
  uint8_t length = 0;
  uint16_t address = 0;
  Bytes data;
};
ParsedAnswer parseAnswer(const Bytes& bytes);

}  // namespace morvell::sim::test
