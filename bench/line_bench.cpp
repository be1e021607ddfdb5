// One pass over N simulated transducers with real wire time, against the
// line's limits. "sum" adds up request and answer bytes at 10 bits each, the
// two request pauses the runner must keep, and the devices' turn-around. The
// runner's first pause starts when the request is handed to the port, so the
// request, the turn-around and the answer overlap it: the tight limit per
// exchange is max(pause, request + turn-around + answer) + pause.
// With --frames a frame listener is attached as the frame view attaches it:
// every frame copied into a queue on the exchanging thread, the queue
// emptied into the view's ring every 100 ms.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frames/framering.h"
#include "io4710.h"
#include "io4710/frame_trace.h"
#include "machine.h"
#include "sim_line.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTurnaroundMs = 2;

// The frame view's listener without its window: the queue the callback fills
// and the ring a 100 ms timer empties it into.
class ViewListener {
 public:
  ViewListener() : drainer_([this] { drain(); }) { attach(); }
  ~ViewListener() {
    detach();
    stop_ = true;
    drainer_.join();
  }
  void attach() { xSetFrameCallback(&ViewListener::onFrame, this); }
  static void detach() { xSetFrameCallback(nullptr, nullptr); }
  size_t kept() const { return kept_; }
  // What the exchanging thread pays for one frame.
  static void onFrame(void* user, const TFrameRecord* record) {
    auto& self = *static_cast<ViewListener*>(user);
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    self.queue_.Push(morvell::frames::FrameRowFrom(*record, wall.count()));
  }

 private:
  void drain() {
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ring_.Add(queue_.TakeAll());
      kept_ = ring_.Size();
    }
  }

  morvell::frames::TFrameQueue queue_;
  morvell::frames::TFrameRing ring_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> kept_{0};
  std::thread drainer_;
};
constexpr int kPauseMs = 35;  // the runner's default request pause

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string seed(int devices, unsigned baud) {
  std::string s = "[line 1]\nspeed = " + std::to_string(baud) + "\n";
  for (int a = 1; a <= devices; ++a)
    s += "[transducer]\naddress = " + std::to_string(a) + "\nspeed = " + std::to_string(baud) +
         "\nturnaround_ms = " + std::to_string(kTurnaroundMs) + "\n";
  return s;
}

// Bytes of a response carrying n data bytes, start bytes included.
double answerBytes(int n) {
  const int rest = n > 10 ? n - 10 : 0;
  return 2 + 16 + (rest / 14) * 16 + (rest % 14 ? rest % 14 + 2 : 0);
}

// One table: every (baud, devices) pair, each device asked with `ask`.
template <typename Ask>
void table(const char* title, int answerData, Ask ask) {
  std::printf("%s on %s\n\n", title, morvell::bench::machineDescription().c_str());
  std::printf("%8s %8s %10s %10s %10s %8s %8s %12s\n", "baud", "devices", "pass ms", "sum ms", "tight ms", "/sum",
              "/tight", "CPU ms/pass");
  for (unsigned baud : {9600u, 19200u, 115200u}) {
    for (int devices : {1, 8, 32}) {
      morvell::sim::testing::SimLineOptions options;
      options.wireTime = true;
      morvell::sim::testing::SimLine sim(seed(devices, baud), options);
      const io_handle_t h = comOpenDevice(sim.comPort(), baud, IO_CANAL_DIRECT, IO_RTS_OFF, "");
      if (h == IO4710_NO_CHANNEL) std::exit(1);
      const int passes = devices >= 32 ? 2 : 5;
      int answered = 0;
      const double cpu0 = cpuSeconds();
      const auto t0 = Clock::now();
      for (int p = 0; p < passes; ++p)
        for (int a = 1; a <= devices; ++a) answered += ask(h, a);
      const double passMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / passes;
      const double cpuMs = (cpuSeconds() - cpu0) * 1000 / passes;
      const double wire = (18 + answerBytes(answerData)) * 10.0 * 1000 / baud;
      const double sum = (wire + 2 * kPauseMs + kTurnaroundMs) * devices;
      const double tight = (std::max<double>(kPauseMs, wire + kTurnaroundMs) + kPauseMs) * devices;
      std::printf("%8u %8d %10.1f %10.1f %10.1f %8.3f %8.3f %12.2f%s\n", baud, devices, passMs, sum, tight,
                  passMs / sum, passMs / tight, cpuMs, answered == passes * devices ? "" : "  (some did not answer)");
      comCloseDevice(h);
    }
  }
  std::printf("\n");
}

// Asking silent addresses: each costs the request, a pause, the one-byte read
// timeout of the start hunt (40 ms plus the read timeout constant) and the
// closing pause. That bound is what a search over an empty range can reach.
void searchTable() {
  std::printf("Search over silent addresses (identify, nobody answers) on %s\n\n",
              morvell::bench::machineDescription().c_str());
  std::printf("%8s %10s %14s %14s %8s\n", "baud", "addresses", "addresses/s", "bound/s", "ratio");
  constexpr int kSilent = 12;
  constexpr int kReadConstantMs = 200;
  for (unsigned baud : {9600u, 115200u}) {
    morvell::sim::testing::SimLineOptions options;
    options.wireTime = true;
    morvell::sim::testing::SimLine sim(seed(1, baud), options);
    const io_handle_t h = comOpenDevice(sim.comPort(), baud, IO_CANAL_DIRECT, IO_RTS_OFF, "");
    if (h == IO4710_NO_CHANNEL) std::exit(1);
    uint8_t id[10];
    const auto t0 = Clock::now();
    for (int a = 0x40; a < 0x40 + kSilent; ++a) ipcCmdRun(h, a, 8, nullptr, id, sizeof id, 0, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const double boundMs = 18 * 10.0 * 1000 / baud + kPauseMs + (40 + kReadConstantMs) + kPauseMs;
    const double rate = kSilent / seconds, bound = 1000 / boundMs;
    std::printf("%8u %10d %14.2f %14.2f %8.3f\n", baud, kSilent, rate, bound, bound / rate);
    comCloseDevice(h);
  }
  std::printf("\n");
}

// Full archives read with ipcMRead, one kind per record size, each filled to
// its capacity. The limit adds up, for the information request and every
// chunk, the request and answer wire time, both pauses and the turn-around
// ("sum"), or lets the first pause overlap the exchange ("tight").
struct Journal {
  int kind, recordSize, capacity;
};
constexpr Journal kJournals[] = {{3, 3, 12},    {2, 4, 32},    {7, 6, 48},   {1, 8, 1440},  {5, 10, 200},
                                 {17, 12, 100}, {13, 15, 100}, {4, 16, 512}, {14, 18, 100}, {9, 20, 62}};

struct Limit {
  double sum = 0, tight = 0;
  int exchanges = 0;
  void add(unsigned baud, int answerData) {
    const double wire = (18 + answerBytes(answerData)) * 10.0 * 1000 / baud;
    sum += wire + 2 * kPauseMs + kTurnaroundMs;
    tight += std::max<double>(kPauseMs, wire + kTurnaroundMs) + kPauseMs;
    ++exchanges;
  }
};

Limit journalLimit(unsigned baud, const Journal& j) {
  Limit l;
  l.add(baud, IO_ARCHIVE_INFO_SIZE);
  const int total = j.capacity * j.recordSize;
  const int perChunk = total <= IO_ARCHIVE_MAX_CHUNK ? j.capacity : IO_ARCHIVE_MAX_CHUNK / j.recordSize;
  for (int left = j.capacity; left > 0; left -= perChunk) l.add(baud, std::min(left, perChunk) * j.recordSize);
  return l;
}

void journalTable() {
  std::printf("Journal read (ipcMRead of a full archive, one kind per record size) on %s\n\n",
              morvell::bench::machineDescription().c_str());
  std::printf("%8s %5s %7s %8s %7s %9s %11s %11s %11s %8s %8s\n", "baud", "kind", "record", "records", "chunks",
              "read s", "records/s", "sum rec/s", "tight rec/s", "/sum", "/tight");
  for (unsigned baud : {9600u, 115200u}) {
    std::string s = seed(1, baud);
    for (const Journal& j : kJournals)
      s += "archive" + std::to_string(j.kind) + "_fill = " + std::to_string(j.capacity) + "\n";
    morvell::sim::testing::SimLineOptions options;
    options.wireTime = true;
    morvell::sim::testing::SimLine sim(s, options);
    const io_handle_t h = comOpenDevice(sim.comPort(), baud, IO_CANAL_DIRECT, IO_RTS_OFF, "");
    if (h == IO4710_NO_CHANNEL) std::exit(1);
    for (const Journal& j : kJournals) {
      uint8_t* records = nullptr;
      TMagazineInfoEx info{};
      const auto t0 = Clock::now();
      const int ok = ipcMRead(h, 1, j.kind, &records, &info);
      const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
      xFreeBuffer(records);
      const Limit l = journalLimit(baud, j);
      const double sumS = l.sum / 1000, tightS = l.tight / 1000;
      std::printf("%8u %5d %7d %8d %7d %9.2f %11.1f %11.1f %11.1f %8.3f %8.3f%s\n", baud, j.kind, j.recordSize,
                  j.capacity, l.exchanges - 1, seconds, j.capacity / seconds, j.capacity / sumS, j.capacity / tightS,
                  seconds / sumS, seconds / tightS, ok && info.readStatus == IO_READ_OK ? "" : "  (read failed)");
    }
    comCloseDevice(h);
  }
  std::printf("\n");
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The listener's cost: the same pass run alternately without and with the
// frame view's listener, so that a busy machine's drift falls on both; the
// medians and their ratio.
void framesTable() {
  std::printf("A frame listener's cost: passes alternately without and with it, medians, on %s\n\n",
              morvell::bench::machineDescription().c_str());
  std::printf("| Pass | Baud | Runs each | Without ms | With ms | With / without | Frames kept |\n"
              "|---|---:|---:|---:|---:|---:|---:|\n");
  ViewListener listener;
  ViewListener::detach();
  auto compare = [&](const char* name, unsigned baud, int runs, const std::string& seedText, auto pass) {
    morvell::sim::testing::SimLineOptions options;
    options.wireTime = true;
    morvell::sim::testing::SimLine sim(seedText, options);
    const io_handle_t h = comOpenDevice(sim.comPort(), baud, IO_CANAL_DIRECT, IO_RTS_OFF, "");
    if (h == IO4710_NO_CHANNEL) std::exit(1);
    std::vector<double> without, with;
    for (int r = 0; r < runs; ++r)
      for (bool listen : {r % 2 == 0, r % 2 != 0}) {
        if (listen) listener.attach();
        const auto t0 = Clock::now();
        pass(h);
        (listen ? with : without).push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        ViewListener::detach();
      }
    const double a = median(without), b = median(with);
    std::printf("| %s | %u | %d | %.1f | %.1f | %.4f | %zu |\n", name, baud, runs, a, b, b / a, listener.kept());
    comCloseDevice(h);
  };
  constexpr uint32_t kLiveMask = 0xC7;
  const int liveBytes = datGetDataSize(kLiveMask);
  for (unsigned baud : {9600u, 115200u})
    compare("live, 32 transducers", baud, 6, seed(32, baud), [&](io_handle_t h) {
      uint8_t raw[256];
      for (int a = 1; a <= 32; ++a) ipcGetData(h, a, kLiveMask, raw, liveBytes);
    });
  for (unsigned baud : {9600u, 115200u}) {
    const Journal j = baud == 9600 ? kJournals[4] : kJournals[3];  // 200 × 10 bytes; 1440 × 8 bytes
    const std::string s = seed(1, baud) + "archive" + std::to_string(j.kind) + "_fill = " + std::to_string(j.capacity) + "\n";
    const std::string name = "journal, " + std::to_string(j.capacity) + " records of " + std::to_string(j.recordSize) + " bytes";
    compare(name.c_str(), baud, 4, s, [&](io_handle_t h) {
      uint8_t* records = nullptr;
      TMagazineInfoEx info{};
      ipcMRead(h, 1, j.kind, &records, &info);
      xFreeBuffer(records);
    });
  }
  std::printf("\n");
  // The listener's own time per frame, alone: a 16-byte answer header and
  // an 18-byte request, as the runner hands them over.
  {
    ViewListener alone;
    ViewListener::detach();
    uint8_t bytes[18] = {0x05, 0x64};
    TFrameRecord record{};
    record.bytes = bytes;
    record.direction = IO_FRAME_OUT;
    constexpr int kFrames = 200000;
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      record.length = i % 2 ? 16 : 18;
      record.sequence = static_cast<uint32_t>(i / 2);
      ViewListener::onFrame(&alone, &record);
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / kFrames;
    const double cpuNs = (cpuSeconds() - cpu0) * 1e9 / kFrames;
    std::printf("The listener's own time per frame, alone: %.0f ns wall, %.0f ns CPU (the drainer included); "
                "a live exchange at 115200 baud (two frames) takes about %.0f ms\n",
                ns, cpuNs, (18 + answerBytes(datGetDataSize(0xC7))) * 10.0 * 1000 / 115200 + 2 * kPauseMs);
  }
}

}  // namespace

// With an argument, only that table: identity, live, search or journal, or
// "frames", the listener's cost on the live and journal passes; with
// --frames, a frame view's listener attached throughout.
int main(int argc, char** argv) {
  std::string only;
  bool frames = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames")
      frames = true;
    else if (only.empty() && (arg == "identity" || arg == "live" || arg == "search" || arg == "journal" ||
                              arg == "frames"))
      only = arg;
    else {
      std::fprintf(stderr, "usage: line_bench [identity|live|search|journal|frames] [--frames]\n");
      return 2;
    }
  }
  std::optional<ViewListener> listener;
  if (frames) {
    listener.emplace();
    std::printf("With a frame listener attached (queue and ring as the frame view keeps them)\n\n");
  }
  if (only.empty() || only == "identity")
    table("Identity pass (command 8, 10 data bytes)", 10, [](io_handle_t h, int a) {
      uint8_t id[10];
      return ipcCmdRun(h, a, 8, nullptr, id, sizeof id, 0, 0);
    });
  if (only.empty() || only == "live") {
    constexpr uint32_t kLiveMask = 0xC7;  // three phases, energies, status
    const int liveBytes = datGetDataSize(kLiveMask);
    char title[96];
    std::snprintf(title, sizeof title, "Live pass (command 7, mask 0x%X, %d data bytes)", kLiveMask, liveBytes);
    table(title, liveBytes, [&](io_handle_t h, int a) {
      uint8_t raw[256];
      return ipcGetData(h, a, kLiveMask, raw, liveBytes);
    });
  }
  if (only.empty() || only == "search") searchTable();
  if (only.empty() || only == "journal") journalTable();
  if (only == "frames") {
    listener.reset();
    framesTable();
  }
  return 0;
}
