/*
 * Runs a loopback test between two serial ports at each selected speed. For every cycle, the
 * pattern buffer is written through the source port in 12-byte slices. After a 200 ms pause it is
 * read back at the destination and compared. A stop can come from another thread through the
 * atomic flag, which every slice, pause step and cycle checks. Every exit goes through finish, so
 * whichever ports were opened get closed. Results and messages go to TPortLoopEvents synchronously
 * on the calling thread.
 */
#include "tools/portlooptest.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "io4710.h"
#include "tools/porttoolstexts.h"
#include "core/utf8text.h"

namespace morvell {
namespace {

// Repeated from index 0: a length of 20 sends all 17 bytes, then 01 02 03.
constexpr uint8_t kPattern[17] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                  0x0A, 0xFF, 0xF0, 0x0F, 0x8F, 0xF8, 0xF1, 0x00};
// Line I/O goes in slices this small, so that a stop is seen within a
// second at any speed: a slice's read timeout is 40 ms a byte plus the
// constant below.
constexpr int kSliceBytes = 12;
// At 300 baud a 12-byte slice may take up to 12 × 40 + 200 = 680 ms.
constexpr int kSliceTimeoutConstant = 200;

}  // namespace

std::vector<uint8_t> PingBuffer(int length) {
  // A negative length gives an empty buffer, and anything above 10000 is cut to 10000.
  length = std::clamp(length, 0, kLoopTestMaxLength);
  std::vector<uint8_t> buffer(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) buffer[static_cast<size_t>(i)] = kPattern[i % 17];
  return buffer;
}

bool TPortLoopTest::Pause(int ms) {
  // Sleeps in 10 ms steps, so a stop ends the pause within about 10 ms. A stop at any point
  // returns false.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (stop_.load()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !stop_.load();
}

bool TPortLoopTest::SendSliced(int32_t channel, const std::vector<uint8_t>& data) {
  for (size_t at = 0; at < data.size(); at += kSliceBytes) {
    if (stop_.load()) return true;  // the caller sees the stop next
    const int32_t n = static_cast<int32_t>(std::min<size_t>(kSliceBytes, data.size() - at));
    if (!_comSendData(channel, data.data() + at, n)) return false;
  }
  return true;
}

bool TPortLoopTest::ReadSliced(int32_t channel, std::vector<uint8_t>& data) {
  for (size_t at = 0; at < data.size(); at += kSliceBytes) {
    if (stop_.load()) return true;
    const int32_t n = static_cast<int32_t>(std::min<size_t>(kSliceBytes, data.size() - at));
    // A read that brings fewer bytes than were sent is a failed read.
    if (!_comReadData(channel, data.data() + at, n)) return false;
  }
  return true;
}

void TPortLoopTest::Run(const TPingRun& run) {
  int32_t source = -1, destination = -1;
  // Closes whichever ports hold a handle; every return of Run goes through it.
  auto finish = [&] {
    if (source != -1) comCloseDevice(source);
    if (destination != -1) comCloseDevice(destination);
  };
  events_.Cleared();
  const std::vector<uint8_t> sent = PingBuffer(run.length);
  // The same port on both sides is refused before anything is opened.
  if (run.sourcePort == run.destinationPort) {
    events_.Say(Utf8(porttools::kSamePort));
    return finish();
  }
  source = comOpenDevice(run.sourcePort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  destination = comOpenDevice(run.destinationPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  // When only one port opened, it is closed here and both handles reset, so finish does not close
  // it again.
  if (source == -1 || destination == -1) {
    if (source != -1) comCloseDevice(source);
    if (destination != -1) comCloseDevice(destination);
    source = destination = -1;
    events_.Say(Utf8(porttools::kCannotOpen));
    return finish();
  }
  // Set on the destination only, because only the destination is read.
  comSetTimeOutConstant(destination, kSliceTimeoutConstant);
  std::vector<uint8_t> received(sent.size());
  // 12 is the size of both kLoopTestSpeeds and speedChecked.
  for (int i = 0; i < 12; ++i) {
    if (stop_.load()) return finish();
    if (!run.speedChecked[static_cast<size_t>(i)]) continue;
    const int speed = kLoopTestSpeeds[i];
    if (!comSetSpeed(source, static_cast<uint32_t>(speed))) {
      events_.Say(QString::asprintf(porttools::kSourceSpeed, speed));
      return finish();
    }
    if (!comSetSpeed(destination, static_cast<uint32_t>(speed))) {
      events_.Say(QString::asprintf(porttools::kDestinationSpeed, speed));
      return finish();
    }
    bool readFailed = false;
    bool writeFailed = false;
    int mismatches = 0;
    for (int cycle = 1; cycle <= run.cycles; ++cycle) {
      events_.Led(QString::number(cycle));
      if (stop_.load()) return finish();
      if (!SendSliced(source, sent)) {
        // The speed has failed; the message is shown once, and the
        // remaining cycles of this speed still run.
        if (!writeFailed) events_.Say(Utf8(porttools::kWriteFailed));
        writeFailed = true;
        continue;
      }
      if (!Pause(200)) return finish();
      // Zeroing keeps bytes from an earlier cycle from passing as this cycle's answer.
      std::fill(received.begin(), received.end(), 0);
      // Once a read fails, readFailed stays set for the rest of this speed and later cycles are
      // not compared.
      if (!ReadSliced(destination, received)) readFailed = true;
      if (stop_.load()) return finish();
      if (!readFailed && received != sent) ++mismatches;
    }
    // The error text is the mismatch count only when every read and write worked; an I/O failure
    // leaves it empty.
    if (readFailed || writeFailed || mismatches != 0)
      events_.SpeedResult(i, TLoopResult::Failed, readFailed || writeFailed ? QString() : QString::number(mismatches));
    else
      events_.SpeedResult(i, TLoopResult::Passed, QString());
  }
  events_.Led(Utf8(porttools::kEnd));
  finish();
}

}  // namespace morvell
