// The trend window: a day's window redrawn (the model filled as trend_bench
// fills it: 32 devices × 24 quantities read four times a second for a day),
// and the main thread's longest stall while 8 simulated transducers are read
// at 9600 baud with the trend window open and the recording on. Goals: under
// 16 ms per redraw, no stall above 50 ms. Runs offscreen.
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/windowregistry.h"
#include "live/livedata.h"
#include "live/livetrends.h"
#include "live/trendbuttons.h"
#include "live/trendwindow.h"
#include "machine.h"
#include "mainwindowrig.h"
#include "stallprobe.h"
#include "windowlist.h"

using namespace morvell;
using morvell::bench::ServeEvents;
using morvell::bench::TStallProbe;

namespace {

constexpr int kDevices = 32;
constexpr int kQuantities = 24;
constexpr int64_t kStepMs = 250;  // four reads of each device a second
constexpr int64_t kDayMs = 24 * 3600 * 1000;

std::vector<TReadingColumn> Columns() {
  const auto& all = AllReadingColumns();
  std::vector<TReadingColumn> columns;
  for (const TReadingColumn& c : all)
    if (c.Plottable() && columns.size() < kQuantities) columns.push_back(c);
  return columns;
}

struct TRow {
  std::string what;
  double value;
  std::string unit;
  double goal;
  double cpu;  // the main thread's own CPU time within it
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<TRow> rows;

  // A simulated day into the model of a trend window's own trends.
  TLiveTrends trends;
  std::vector<TReadingColumn> columns = Columns();
  const int64_t start = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count() - kDayMs;
  for (int64_t t = 0; t < kDayMs; t += kStepMs)
    for (int d = 0; d < kDevices; ++d) {
      for (size_t q = 0; q < columns.size(); ++q)
        columns[q].number = columns[q].integer = (t / kStepMs * 7 + d * 13 + static_cast<int64_t>(q)) % 1000;
      trends.Model().Add(start + t, 1, d + 1, columns);
    }

  // A day's window, 8 and 24 series, in a 1280 × 720 window.
  {
    TfmTrends window(trends);
    window.resize(1280, 720);
    window.Open();
    window.SetPeriod(24 * 3600);
    ServeEvents(200);
    for (int shown : {8, 24}) {
      for (int s = 0; s < shown; ++s) window.SetShown(s, true);
      ServeEvents(100);
      double points = 0, painting = 0, pointsCpu = 0, paintingCpu = 0;
      for (int i = 0; i < 10; ++i) {
        QElapsedTimer clock;
        clock.start();
        double cpu = ThreadCpuMs();
        window.Redraw();
        points = std::max(points, clock.nsecsElapsed() / 1e6);
        pointsCpu = std::max(pointsCpu, ThreadCpuMs() - cpu);
        clock.restart();
        cpu = ThreadCpuMs();
        window.repaint();
        painting = std::max(painting, clock.nsecsElapsed() / 1e6);
        paintingCpu = std::max(paintingCpu, ThreadCpuMs() - cpu);
      }
      const std::string series = std::to_string(shown) + " series";
      rows.push_back({"a 24-hour window, " + series + ": points to the chart (longest of 10)", points, "ms", 16, pointsCpu});
      rows.push_back({"a 24-hour window, " + series + ": painting (longest of 10)", painting, "ms", 16, paintingCpu});
    }
  }

  // The program reading 8 transducers with the trend window open and the recording on.
  {
    morvell::testing::TMainWindowRig rig;
    std::string seed = "[line 1]\nspeed = 9600\n";
    for (int a = 1; a <= 8; ++a) seed += "[transducer]\naddress = " + std::to_string(a) + "\nspeed = 9600\n";
    rig.Prepare(seed);
    if (!rig.Start([](TWindowRegistry& r) { RegisterProgramWindows(r); })) {
      std::fprintf(stderr, "the main window did not come up\n");
      return 1;
    }
    TfmMain& main = *rig.main;
    for (int a = 1; a <= 8; ++a) main.LiveData().AddDevice(ChannelOf(ChannelA), a);
    TStallProbe probe;
    auto step = [&](const std::string& name, const std::function<void()>& action, int settleMs) {
      ServeEvents(50);
      probe.Reset();
      action();
      ServeEvents(settleMs);
      rows.push_back({name, probe.StallMs(), "ms stall", 50, probe.StallCpuMs()});
    };
    QTemporaryDir records;
    TLiveTrends::SetRecordFolder(records.path());
    step("start reading, trend window open, recording on", [&] {
      Windows().Open(TrendsCommand());
      LiveTrends().StartRecording();
      main.DataButtonClick();
    }, 2000);
    auto* window = main.findChild<TfmTrends*>(QStringLiteral("TfmTrends"));
    step("picking 8 series", [&] {
      for (int s = 0; s < 8 && window; ++s) window->SetShown(s, true);
    }, 200);
    step("reading 8 transducers, 5 s", [] {}, 5000);
    step("a day's period while reading", [&] {
      if (window) window->SetPeriod(24 * 3600);
    }, 1000);
    step("stop (Данные) and the recording", [&] {
      main.DataButtonClick();
      LiveTrends().StopRecording();
    }, 1000);
    rig.Stop();
    rig.Release();
  }

  std::printf("Trend window and recording (%s), offscreen\n\n", morvell::bench::machineDescription().c_str());
  std::printf("| Measure | Wall | Main thread's CPU | Goal |\n|---|---:|---:|---|\n");
  for (const TRow& r : rows)
    std::printf("| %s | %.2f %s | %.2f | %s %.0f |\n", r.what.c_str(), r.value, r.unit.c_str(), r.cpu,
                r.value <= r.goal ? "≤" : "over", r.goal);
  return 0;
}
