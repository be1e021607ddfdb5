// The trend model under the heaviest load the cycle can give: 32 devices ×
// 24 quantities, each device read four times a second, for a simulated day
// on a fake clock. The memory held (counted, and the process's resident
// growth) and the time to add one cycle's results (mean, 99th and 99.9th
// percentile, longest; wall time and the thread's own CPU time, which leaves
// out what other processes of a busy machine took). Goals: under 200 MB,
// under 1 ms per cycle. Plain C++: builds without the program.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "live/trendmodel.h"
#include "machine.h"

using namespace morvell;

namespace {

constexpr int kDevices = 32;
constexpr int kQuantities = 24;
constexpr int64_t kStepMs = 250;  // four reads of each device a second
constexpr int64_t kDayMs = 24 * 3600 * 1000;

// The resident memory of the process, in MB.
double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::vector<TReadingColumn> Columns() {
  std::vector<TReadingColumn> columns;
  for (const TReadingColumn& c : AllReadingColumns())
    if (c.Plottable() && columns.size() < kQuantities) columns.push_back(c);
  return columns;
}

struct TTimes {
  std::vector<float> ms;
  double total = 0;
  void Add(double v) {
    ms.push_back(static_cast<float>(v));
    total += v;
  }
  double Mean() const { return total / static_cast<double>(ms.size()); }
  double Percentile(double p) const { return ms[static_cast<size_t>(p * static_cast<double>(ms.size() - 1))]; }
};

void Row(const char* what, double value, const char* unit, double goal) {
  std::printf("| %s | %.3f %s | %s %.0f %s |\n", what, value, unit, value <= goal ? "≤" : "over", goal, unit);
}

}  // namespace

int main() {
  using Clock = std::chrono::steady_clock;
  const size_t cycles = static_cast<size_t>(kDayMs / kStepMs);
  TTimes wall, cpu;
  wall.ms.reserve(cycles);
  cpu.ms.reserve(cycles);
  const double before = ResidentMb();
  TTrendModel model;
  std::vector<TReadingColumn> columns = Columns();
  const int64_t start = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count() - kDayMs;
  for (int64_t t = 0; t < kDayMs; t += kStepMs) {
    const auto began = Clock::now();
    const double cpuBegan = ThreadCpuMs();
    for (int d = 0; d < kDevices; ++d) {
      for (size_t q = 0; q < columns.size(); ++q)
        columns[q].number = columns[q].integer = (t / kStepMs * 7 + d * 13 + static_cast<int64_t>(q)) % 1000;
      model.Add(start + t, 1, d + 1, columns);
    }
    cpu.Add(ThreadCpuMs() - cpuBegan);
    wall.Add(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
  }
  const double resident = ResidentMb() - before;
  std::sort(wall.ms.begin(), wall.ms.end());
  std::sort(cpu.ms.begin(), cpu.ms.end());

  std::printf("Trend model (%s); %d devices × %d quantities, each read every %lld ms, for a day (%zu cycles)\n\n",
              morvell::bench::machineDescription().c_str(), kDevices, kQuantities, static_cast<long long>(kStepMs),
              wall.ms.size());
  std::printf("| Measure | Value | Goal |\n|---|---:|---|\n");
  Row("memory held after a day (counted)", static_cast<double>(model.MemoryBytes()) / 1048576.0, "MB", 200);
  Row("memory held after a day (resident growth)", resident, "MB", 200);
  Row("one cycle's results added, mean (wall)", wall.Mean(), "ms", 1);
  Row("one cycle's results added, mean (CPU)", cpu.Mean(), "ms", 1);
  Row("one cycle's results added, 99th percentile (wall)", wall.Percentile(0.99), "ms", 1);
  Row("one cycle's results added, 99th percentile (CPU)", cpu.Percentile(0.99), "ms", 1);
  Row("one cycle's results added, 99.9th percentile (wall)", wall.Percentile(0.999), "ms", 1);
  Row("one cycle's results added, 99.9th percentile (CPU)", cpu.Percentile(0.999), "ms", 1);
  Row("one cycle's results added, longest (wall)", wall.ms.back(), "ms", 1);
  Row("one cycle's results added, longest (CPU)", cpu.ms.back(), "ms", 1);
  return 0;
}
