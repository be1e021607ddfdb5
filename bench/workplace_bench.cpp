// The adjustment workplace on the stand at 9600 baud with wire time: a
// virgin 0x18 through the automatic preparation, its phase pass and both
// ranges with the stand server, 10 readings at 200 ms a pass. For each
// stage: the wall time against the waits the program keeps (its own fixed
// pauses and the library's request and switching pauses, each added up as it
// is slept) plus the line's time on the requests as the simulator logged it
// (from a request's bytes to its answer written); and the main thread's
// longest stall. Goals: wall time within 1.15 × (waits +
// wire time); no stall above 50 ms. Runs offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/fmmsetserialnum.h"
#include "core/fixedpause.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "io4710/pause_hook.h"
#include "machine.h"
#include "modalhelper.h"
#include "production/sensorbuild/fmmsensorbuild.h"
#include "sim_line.h"
#include "stallprobe.h"
#include "stand/stand_server.h"

using namespace morvell;
using morvell::bench::TStallProbe;

namespace {

constexpr double kStallGoalMs = 50.0;
constexpr double kWallGoal = 1.15;

struct TRow {
  std::string stage;
  double wallMs = 0;
  double pausesMs = 0;
  double libraryPausesMs = 0;
  double wireMs = 0;
  double stallMs = 0;
  double stallCpuMs = 0;  // the main thread's own CPU time within that stall
  bool ok = false;
};

std::string ReadFile(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sleeps every pause as it would be slept, and adds it up: the program's
// fixed pauses and the library's.
class TCountedPauses {
 public:
  TCountedPauses()
      : previous_(SetPauseFunction([this](int ms) {
          program_ += ms;
          std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        })) {
    xSetPauseHook(&TCountedPauses::LibraryPause, this);
  }
  ~TCountedPauses() {
    xSetPauseHook(nullptr, nullptr);
    SetPauseFunction(std::move(previous_));
  }
  double TakeProgramMs() { return static_cast<double>(program_.exchange(0)); }
  double TakeLibraryMs() { return static_cast<double>(library_.exchange(0)); }

 private:
  static void LibraryPause(int32_t ms, void* user) {
    static_cast<TCountedPauses*>(user)->library_ += ms;
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  std::atomic<long long> program_{0};
  std::atomic<long long> library_{0};
  TPauseFunction previous_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  TScriptedMessageService messages;
  TMessageServiceScope scope(messages);
  RegisterSerialNumberWindow(Windows());
  Windows().CreateAll();

  morvell::sim::testing::SimLineOptions options;
  options.wireTime = true;
  morvell::sim::testing::SimLine sim(ReadFile(MORVELL_STAND_SEED), options);
  const int32_t channel = comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  if (channel == IO4710_NO_CHANNEL) return 1;
  settings::EnableKVForTest.Write(1);
  settings::EnergyMonitorPort.Write(sim.comPort(2));
  settings::EnergyMonitorPortSpeed.Write(4);
  settings::AllowKV33Reference.Write(1);
  settings::ePassCount.Write(10);
  settings::BuildSleep.Write(200);
  settings::BuildExchangePipe.Write(QStringLiteral("MorvellBenchStand"));
  sim::StandServer server(sim.simulator().stand(), "MorvellBenchStand");

  TCountedPauses pauses;
  TStallProbe probe;
  TfmSensorBuild window;
  window.Initialise(channel);
  window.show();
  messages.Answer(QStringLiteral("5"));  // the address step's new address
  morvell::testing::WhenModalShown([](QWidget* typing) {
    typing->findChild<QPushButton*>(QStringLiteral("SetButton"))->click();
  });

  std::vector<TRow> rows;
  // Runs one stage until the window is idle again.
  auto stage = [&](const std::string& name, const std::function<void()>& start, int expectedStage) {
    morvell::bench::ServeEvents(50);
    sim.line(1).log().clear();
    pauses.TakeProgramMs();
    pauses.TakeLibraryMs();
    QEventLoop loop;
    QObject::connect(&window, &TfmSensorBuild::Idle, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);  // a bound, never a figure
    TRow row;
    row.stage = name;
    QElapsedTimer wall;
    wall.start();
    probe.Reset();
    start();
    loop.exec();
    row.wallMs = static_cast<double>(wall.elapsed());
    row.stallMs = probe.StallMs();
    row.stallCpuMs = probe.StallCpuMs();
    row.pausesMs = pauses.TakeProgramMs();
    row.libraryPausesMs = pauses.TakeLibraryMs();
    const auto log = sim.requests(1);  // the reference instrument reads beside the passes, on line 2
    if (qEnvironmentVariableIsSet("WORKPLACE_BENCH_GAPS"))
      for (size_t i = 1; i < log.size(); ++i) {
        const double gap = std::chrono::duration<double, std::milli>(log[i].received - log[i - 1].done).count();
        if (gap > 150)
          std::fprintf(stderr, "  %.0f ms before command %u (after %u, speed %u)\n", gap, log[i].command,
                       log[i - 1].command, log[i].speed);
      }
    for (const auto& e : log) {
      row.wireMs += std::chrono::duration<double, std::milli>(e.done - e.received).count();
    }
    row.ok = messages.MessageTexts().isEmpty() && window.Stage() == expectedStage;
    if (!row.ok)
      std::fprintf(stderr, "%s: stage %d, messages: %s\n", name.c_str(), window.Stage(),
                   qPrintable(messages.MessageTexts().join(QStringLiteral(" | "))));
    messages.Clear();
    rows.push_back(row);
  };
  auto click = [&window](const char* name) {
    window.findChild<QPushButton*>(QLatin1String(name))->click();
  };

  stage("automatic preparation", [&] { window.findChild<QCheckBox*>(QStringLiteral("AutoSwitch"))->click(); }, 4);
  stage("phase pass", [&] { click("BuildPassOK"); }, 1);
  stage("both ranges with the stand server", [&] { click("BuildAllPassButton"); }, 0);
  window.close();
  comCloseDevice(channel);

  std::printf("Adjustment workplace: a virgin 0x18 on the stand (%s), offscreen, 9600 baud, wire time, "
              "10 readings at 200 ms\n\n",
              morvell::bench::machineDescription().c_str());
  std::printf("| Stage | Wall ms | Program pauses ms | Library pauses ms | Line time ms | Wall / (waits + line) "
              "| Longest stall ms (its CPU ms) | Goals |\n|---|---:|---:|---:|---:|---:|---:|---|\n");
  bool allOk = true;
  for (const TRow& r : rows) {
    const double bound = r.pausesMs + r.libraryPausesMs + r.wireMs;
    const double ratio = bound > 0 ? r.wallMs / bound : 0;
    const bool met = r.ok && ratio <= kWallGoal && r.stallMs <= kStallGoalMs;
    allOk = allOk && r.ok;
    std::printf("| %s | %.0f | %.0f | %.0f | %.0f | %.3f | %.1f (%.1f) | %s |\n", r.stage.c_str(), r.wallMs,
                r.pausesMs, r.libraryPausesMs, r.wireMs, ratio, r.stallMs, r.stallCpuMs,
                !r.ok ? "stage failed" : met ? "met" : "not met");
  }
  return allOk ? 0 : 1;
}
