/*
 * Implements the link-layer test doubles. FakeTransport records writes into a shared EventLog and
 * hands out bytes queued with feed. TimedLine instead ties each incoming byte to a ManualClock
 * time and advances that clock while reading. makeRequest and makeResponse build frames with the
 * library's CRC, FakeLineTest wires a FakeTransport and a recording clock into a fresh channel for
 * each test, and PtyPeer maps a pseudo-terminal to a COM number so the real port code can be
 * driven from the master side.
 */
#include "fake_line.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "crc.h"
#include "io4710.h"
#include "settings.h"

namespace io4710::testing {

std::string EventLog::summary() const {
  std::string s;
  for (const LineEvent& e : events()) {
    // Purge events print nothing and add no separator.
    if (!s.empty() && e.kind != LineEvent::Purge) s += ' ';
    if (e.kind == LineEvent::Write)
      s += "W" + std::to_string(e.bytes.size() == 18 ? e.bytes[6] : -static_cast<int>(e.bytes.size()));
    else if (e.kind == LineEvent::Sleep)
      s += "S" + std::to_string(e.ms);
  }
  return s;
}

std::vector<Bytes> EventLog::writes() const {
  std::vector<Bytes> out;
  for (const LineEvent& e : events())
    if (e.kind == LineEvent::Write) out.push_back(e.bytes);
  return out;
}

size_t FakeTransport::write(const uint8_t* data, size_t length) {
  if (failWrites) return 0;
  log_.add({LineEvent::Write, Bytes(data, data + length), 0});
  return length;
}

size_t FakeTransport::read(uint8_t* buffer, size_t length) {
  // beforeRead runs before the lock is taken, so it may call feed without deadlocking.
  if (beforeRead) beforeRead(readCalls);
  std::lock_guard lock(mutex_);
  ++readCalls;
  // A read returns at most what is queued, possibly 0, and never waits.
  const size_t n = std::min(length, input_.size());
  for (size_t i = 0; i < n; ++i) {
    buffer[i] = input_.front();
    input_.pop_front();
  }
  return n;
}

size_t TimedLine::write(const uint8_t* data, size_t length) {
  const int64_t now = clock_.now;
  Bytes frame(data, data + length);
  written.emplace_back(now, frame);
  if (onRequest) onRequest(frame, now);
  return length;
}

void TimedLine::arrive(int64_t at, const Bytes& bytes) {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Byte i is due at at + i ms; upper_bound inserts it after entries with the same time, so
    // bytes scheduled for one instant keep their order.
    const std::pair<int64_t, uint8_t> b{at + static_cast<int64_t>(i), bytes[i]};
    auto pos = std::upper_bound(input_.begin(), input_.end(), b,
                                [](const auto& x, const auto& y) { return x.first < y.first; });
    input_.insert(pos, b);
  }
}

size_t TimedLine::readWithin(uint8_t* buffer, size_t length, int32_t timeoutMs) {
  std::lock_guard lock(mutex_);
  // Bytes already due are consumed, and otherwise the clock jumps to the next arrival; with a 50
  // ms timeout at 1000 and one byte due at 1020, the byte is read at 1020 and the clock ends at
  // 1050.
  const int64_t deadline = clock_.now + timeoutMs;
  size_t n = 0;
  while (n < length) {
    if (!input_.empty() && input_.front().first <= clock_.now) {
      buffer[n++] = input_.front().second;
      input_.pop_front();
      continue;
    }
    // An empty queue uses deadline + 1, so the wait ends at the deadline.
    const int64_t next = input_.empty() ? deadline + 1 : input_.front().first;
    if (next > deadline) {
      clock_.now = deadline;
      break;
    }
    clock_.now = next;
  }
  return n;
}

void TimedLine::purge() {
  std::lock_guard lock(mutex_);
  while (!input_.empty() && input_.front().first <= clock_.now) input_.pop_front();
}

Bytes makeResponse(uint16_t address, const Bytes& data, int length, char corrupt) {
  Bytes out = {0x05, 0x64};
  uint8_t header[16] = {};
  // By default the length byte is the data size plus 4, so 20 data bytes give 24.
  header[0] = static_cast<uint8_t>(length >= 0 ? length : data.size() + 4);
  header[2] = static_cast<uint8_t>(address);
  header[3] = static_cast<uint8_t>(address >> 8);
  // Up to 10 data bytes travel in the 16-byte header, whose CRC covers its first 14 bytes.
  const size_t first = std::min<size_t>(data.size(), 10);
  std::copy_n(data.begin(), first, header + 4);
  putCrc(header, 14, header + 14);
  if (corrupt == 'h') header[15] ^= 0xFF;
  out.insert(out.end(), header, header + 16);
  size_t pos = first;
  bool firstData = true;
  // The remaining data follows in packets of up to 14 bytes, each with its own two CRC bytes; 20
  // data bytes leave one 10-byte packet.
  while (pos < data.size()) {
    const size_t n = std::min<size_t>(14, data.size() - pos);
    Bytes packet(data.begin() + pos, data.begin() + pos + n);
    packet.resize(n + 2);
    putCrc(packet.data(), n, packet.data() + n);
    // 'd' corrupts only a full first packet and 'e' corrupts any short packet, so 'e' has nothing
    // to corrupt when the data after the header is a multiple of 14 bytes.
    if ((corrupt == 'd' && firstData && n == 14) || (corrupt == 'e' && n < 14)) packet[n + 1] ^= 0xFF;
    firstData = false;
    out.insert(out.end(), packet.begin(), packet.end());
    pos += n;
  }
  return out;
}

Bytes makeRequest(uint16_t address, uint8_t command, const Bytes& params) {
  Bytes f(18, 0);
  f[0] = 0x05;
  f[1] = 0x64;
  f[4] = static_cast<uint8_t>(address);
  f[5] = static_cast<uint8_t>(address >> 8);
  f[6] = command;
  // At most 9 parameters fit, in bytes 7..15; any extra parameters are dropped.
  std::copy_n(params.begin(), std::min<size_t>(params.size(), 9), f.begin() + 7);
  // The CRC covers bytes 2..15 and leaves out the 05 64 start bytes.
  putCrc(f.data() + 2, 14, f.data() + 16);
  return f;
}

void FakeLineTest::SetUp() {
  resetSettings();
  errClear();
  transport = std::make_shared<FakeTransport>(log);
  platform::setClock(&clock);
  OpenRequest r;
  r.port = 7;
  r.speed = 9600;
  handle = addChannel(r, transport);
  // An ASSERT in SetUp stops the test if the channel could not be added.
  ASSERT_NE(handle, -1);
}

void FakeLineTest::TearDown() {
  comCloseDevice(handle);
  platform::setClock(nullptr);
  resetSettings();
}

PtyPeer::PtyPeer(int32_t port) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  EXPECT_GE(master_, 0);
  ::grantpt(master_);
  ::unlockpt(master_);
  path_ = ::ptsname(master_);
  slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  mapPorts(std::to_string(port) + "=" + path_);
}

PtyPeer::~PtyPeer() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

bool PtyPeer::readBytes(Bytes& out, size_t count, int ms) {
  out.clear();
  uint8_t b[256];
  while (out.size() < count) {
    pollfd p{master_, POLLIN, 0};
    // Each wait gets the full ms again, so the total time can exceed ms; a timeout or a poll error
    // returns false.
    if (::poll(&p, 1, ms) <= 0) return false;
    const ssize_t n = ::read(master_, b, std::min(sizeof b, count - out.size()));
    if (n > 0) out.insert(out.end(), b, b + n);
  }
  return true;
}

void PtyPeer::write(const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // The write loop runs until every byte is accepted and sleeps 1 ms whenever the master takes
    // none.
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) done += static_cast<size_t>(n);
    else ::usleep(1000);
  }
}

void mapPorts(const std::string& text) {
  std::string copy = text;
  // A copy is passed because xSetDLLConfig takes a mutable pointer.
  xSetDLLConfig(IO_CFG_PORT_MAP, copy.data());
}

}  // namespace io4710::testing
