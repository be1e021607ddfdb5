// CPU figures of the frame layer: CRC and response decoding from memory.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "crc.h"
#include "frames.h"
#include "machine.h"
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
  return sink == 42 ? 1 : 0;
}
