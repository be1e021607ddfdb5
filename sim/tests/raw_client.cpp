/*
 * RawClient speaks the wire protocol directly on a simulated line's pseudo-terminal, and
 * parseAnswer takes apart whatever comes back. The constructor opens the terminal, makes it raw,
 * sets the speed and discards leftover bytes. send() fills a Request, encodes it with
 * encodeRequest and writes the frame in one write. The two read methods poll the non-blocking
 * descriptor, one until a byte count or deadline, the other until the line goes quiet. params and
 * u32Params build fixed-size parameter blocks padded with zeros.
 */
#include "raw_client.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "crc.h"
#include "line/line_speed.h"
#include "line/pty_port.h"

namespace morvell::sim::test {

// O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. O_NONBLOCK
// makes reads return at once, because waiting is done by poll.
RawClient::RawClient(const std::string& path, uint32_t baud)
    : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
  // Thrown when the open failed, so the other members never work on a bad descriptor.
  if (!fd_) throw std::runtime_error("cannot open " + path);
  makeRaw(fd_.get());
  setSpeed(baud);
  ::tcflush(fd_.get(), TCIOFLUSH);
}

void RawClient::setSpeed(uint32_t baud) {
  if (!setTerminalSpeed(fd_.get(), baud)) throw std::runtime_error("cannot set speed");
}

void RawClient::send(uint16_t address, uint8_t command, std::array<uint8_t, kParamCount> p) {
  Request r;
  r.address = address;
  r.command = command;
  r.params = p;
  // The encoded frame is written in one call; a partial write throws rather than leaving half a
  // frame on the line.
  const auto frame = encodeRequest(r);
  sendBytes(Bytes(frame.begin(), frame.end()));
}

void RawClient::sendBytes(const Bytes& bytes) {
  if (::write(fd_.get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("short write");
}

Bytes RawClient::read(size_t count, std::chrono::milliseconds timeout) {
  Bytes out;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (out.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The poll timeout shrinks as time passes, so the whole call never runs much past its
    // deadline.
    if (left.count() <= 0) break;
    pollfd p{fd_.get(), POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    uint8_t buf[256];
    // The read asks for at most the bytes still missing, so bytes past count stay on the line for
    // the next read.
    const ssize_t n = ::read(fd_.get(), buf, std::min(sizeof buf, count - out.size()));
    if (n > 0) out.insert(out.end(), buf, buf + n);
  }
  return out;
}

Bytes RawClient::readUntilQuiet(std::chrono::milliseconds quiet) {
  Bytes out;
  while (true) {
    pollfd p{fd_.get(), POLLIN, 0};
    // Returns what has come so far once nothing arrives for quiet, or when poll fails.
    if (::poll(&p, 1, static_cast<int>(quiet.count())) <= 0) return out;
    uint8_t buf[256];
    const ssize_t n = ::read(fd_.get(), buf, sizeof buf);
    if (n <= 0) return out;
    out.insert(out.end(), buf, buf + n);
  }
}

std::array<uint8_t, kParamCount> params(std::initializer_list<uint8_t> bytes) {
  std::array<uint8_t, kParamCount> p{};
  // Bytes beyond the list stay zero, and the list must not be longer than kParamCount.
  std::copy(bytes.begin(), bytes.end(), p.begin());
  return p;
}

std::array<uint8_t, kParamCount> u32Params(uint32_t v, uint8_t byte8) {
  return params({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                 static_cast<uint8_t>(v >> 24), 0, 0, 0, 0, byte8});
}

ParsedAnswer parseAnswer(const Bytes& b) {
  ParsedAnswer a;
  size_t pos = 0;
  while (pos + 1 < b.size() && !(b[pos] == 0x05 && b[pos + 1] == 0x64)) ++pos;
  // Steps past the start bytes 0x05 0x64. If they are missing, pos ends beyond the buffer and the
  // size check returns an invalid answer.
  pos += 2;
  // The first block is 16 bytes: length, a byte that is not read, the address low byte first, ten
  // data bytes, and the CRC checked over the 14 bytes before it.
  if (pos + 16 > b.size()) return a;
  const uint8_t* h = b.data() + pos;
  a.length = h[0];
  a.address = static_cast<uint16_t>(h[2] | (h[3] << 8));
  bool crcOk = io4710::crcMatches(h, 14);
  // The length counts four header bytes, so length 36 gives 32 data bytes, and a length under 4
  // gives none.
  const size_t n = a.length >= 4 ? a.length - 4u : 0;
  a.data.assign(h + 4, h + 4 + std::min<size_t>(n, 10));
  pos += 16;
  // For 32 data bytes, 10 are in the first block and 22 follow in blocks of 14 and 8, each
  // followed by two CRC bytes.
  size_t left = n > 10 ? n - 10 : 0;
  while (left > 0) {
    const size_t k = std::min<size_t>(left, 14);
    if (pos + k + 2 > b.size()) return a;
    crcOk = crcOk && io4710::crcMatches(b.data() + pos, k);
    a.data.insert(a.data.end(), b.begin() + static_cast<std::ptrdiff_t>(pos),
                  b.begin() + static_cast<std::ptrdiff_t>(pos + k));
    pos += k + 2;
    left -= k;
  }
  // An answer is valid only when every CRC matched and no bytes are left over after the last
  // block.
  a.valid = crcOk && pos == b.size();
  return a;
}

}  // namespace morvell::sim::test
