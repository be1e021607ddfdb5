// CPU figures of the frame layer (CRC and response decoding from memory) and
// of the decoding of one full data answer: the program's unpacking into the
// display record and the library's conversion into engineering values.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "crc.h"
#include "frames.h"
#include "identity_decode.h"
#include "io4710.h"
#include "machine.h"
#include "live/displayrecord.h"
#include "platform/transport.h"

namespace {

using Clock = std::chrono::steady_clock;

class Replay final : public io4710::platform::Transport {
 public:
  explicit Replay(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  size_t write(const uint8_t*, size_t n) override { return n; }
  size_t read(uint8_t* out, size_t n) override {
    for (size_t i = 0; i < n; ++i) out[i] = bytes_[pos_++ % bytes_.size()];
    return n;
  }
  void purge() override {}

 private:
  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
};

std::vector<uint8_t> response(size_t n) {
  std::vector<uint8_t> out = {0x05, 0x64};
  uint8_t header[16] = {static_cast<uint8_t>(n + 4), 0, 1, 0};
  io4710::putCrc(header, 14, header + 14);
  out.insert(out.end(), header, header + 16);
  for (size_t left = n > 10 ? n - 10 : 0; left > 0;) {
    const size_t k = left < 14 ? left : 14;
    std::vector<uint8_t> p(k + 2, 0x33);
    io4710::putCrc(p.data(), k, p.data() + k);
    out.insert(out.end(), p.begin(), p.end());
    left -= k;
  }
  return out;
}

double seconds(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

// Wire bytes of an answer with n data bytes, start bytes included.
double answerBytes(int n) {
  const int rest = n > 10 ? n - 10 : 0;
  return 2 + 16 + (rest / 14) * 16 + (rest % 14 ? rest % 14 + 2 : 0);
}

// One full data answer of a device, as the live cycle reads it, decoded over
// and over: the program's unpacking into the display record, then the
// library's conversion into engineering values. The last column is how many
// unpackings fit in the answer's wire time at 115200 baud.
void decodeTable() {
  struct Device {
    const char* name;
    uint8_t answer[10];  // identify answer
  };
  const Device devices[] = {{"4710 variant 05 v30", {0x47, 0x10, 0x05, 0x51, 0x00, 30, 0, 0, 0x39, 0x30}},
                            {"4710 variant 17 v23", {0x47, 0x10, 0x17, 0x51, 0x00, 23, 0, 0, 0x39, 0x30}},
                            {"0517", {0x05, 0x17, 0x21, 0x51, 0x00, 5, 0, 0, 0x39, 0x30}}};
  std::printf("\n%-20s %8s %6s %14s %10s %14s %10s %10s\n", "device", "mask", "bytes", "unpack rec/s", "ns",
              "decode rec/s", "ns", "wire/unpack");
  unsigned sink = 0;
  for (const Device& d : devices) {
    const TSensorType id = io4710::identity::toRecord(io4710::identity::decodeIdentity(d.answer));
    const uint32_t mask = morvell::DefaultDataMask(id, 0);
    const int size = morvell::AnswerSize(mask, id);
    std::vector<uint8_t> raw(static_cast<size_t>(size));
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> real(static_cast<size_t>(datGetRealDataSize(mask)));
    morvell::TDisplayRecord record;
    const int rounds = 2000000;
    auto t0 = Clock::now();
    for (int i = 0; i < rounds; ++i) {
      raw[0] = static_cast<uint8_t>(i);
      sink += morvell::UnpackRecord(raw.data(), raw.size(), mask, id, record) + record.phase[0].current;
    }
    const double unpackNs = seconds(t0) * 1e9 / rounds;
    t0 = Clock::now();
    for (int i = 0; i < rounds / 4; ++i) {
      raw[0] = static_cast<uint8_t>(i);
      sink += datGetTrueData(real.data(), raw.data(), mask, &id) + real[3];
    }
    const double decodeNs = seconds(t0) * 1e9 / (rounds / 4);
    const double wireNs = answerBytes(size) * 10 * 1e9 / 115200;
    std::printf("%-20s %8X %6d %14.0f %10.1f %14.0f %10.1f %11.0f\n", d.name, mask, size, 1e9 / unpackNs, unpackNs,
                1e9 / decodeNs, decodeNs, wireNs / unpackNs);
  }
  if (sink == 42) std::printf(" \n");
}

}  // namespace

int main() {
  std::printf("Frame layer on %s\n\n", morvell::bench::machineDescription().c_str());
  std::vector<uint8_t> block(1 << 20, 0x5A);
  auto t0 = Clock::now();
  unsigned sink = 0;
  const int rounds = 200;
  for (int i = 0; i < rounds; ++i) sink += io4710::crc16(block.data(), block.size());
  const double crcRate = rounds * block.size() / seconds(t0) / 1e6;
  std::printf("%-34s %10.1f MB/s\n", "CRC-16", crcRate);

  for (size_t n : {10u, 240u}) {
    const auto bytes = response(n);
    io4710::Statistics stats{};
    io4710::ChannelRef c;
    c.transport = std::make_shared<Replay>(bytes);
    c.stats = &stats;
    std::vector<uint8_t> out(n);
    const int answers = 200000;
    t0 = Clock::now();
    for (int i = 0; i < answers; ++i) sink += io4710::frameReadAll(c, nullptr, out.data(), n);
    const double s = seconds(t0);
    std::printf("decode %3zu-byte answers             %10.0f answers/s  %8.1f MB/s\n", n, answers / s,
                answers * bytes.size() / s / 1e6);
  }
  decodeTable();
  return sink == 42 ? 1 : 0;
}
