// The main thread's longest stall while the production windows work a
// simulated line (the clock calibration with its pauses recorded, the
// comparison with a reference, the phase data log), and the phase log's
// longest gap between readings against its interval plus one reading's wire
// time plus 20 ms. Goal for the stalls: none above 50 ms. Runs offscreen.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "channels/channelslots.h"
#include "core/fixedpause.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"
#include "machine.h"
#include "modalhelper.h"
#include "production/accuracy/fmmdart.h"
#include "production/accuracy/mphasetestarchive.h"
#include "production/adjustmentpasses.h"
#include "production/coefficients/startcoefficients.h"
#include "production/rtc/fmmcalibratorrtc.h"
#include "sim_line.h"
#include "stallprobe.h"

using namespace morvell;
using morvell::bench::ServeEvents;
using morvell::bench::TStallProbe;

namespace {

constexpr double kGoalMs = 50.0;

struct TRow {
  std::string step;
  double stallMs;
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
  morvell::sim::testing::SimLineOptions options;
  options.wireTime = true;
  morvell::sim::testing::SimLine sim(
      "[line 1]\nspeed = 115200\n"
      "[transducer]\naddress = 1\nspeed = 115200\nvariant = 0x17\nversion = 9\ncalibrator_ppm = -40,-25,-9,3,18,33,47,60\n"
      "[transducer]\naddress = 5\nspeed = 115200\nload = 0.51\n[rk3791]\nspeed = 115200\n",
      options);
  if (!OpenChannel(ChannelA, sim.comPort(), 115200, IO_CANAL_DIRECT, IO_RTS_OFF)) return 1;
  const int32_t channel = ChannelOf(ChannelA);

  TStallProbe probe;
  std::vector<TRow> rows;
  auto step = [&](const std::string& name, const std::function<void()>& action) {
    ServeEvents(50);
    probe.Reset();
    action();
    rows.push_back({name, probe.StallMs()});
  };

  step("clock calibration, 8 calibrators (pauses recorded)", [&] {
    TRecordedPauses pauses;
    TfmCalibratorRTC window;
    morvell::testing::WhenModalShown([&](QWidget*) {
      auto* start = window.findChild<QPushButton*>("ButtonRun");
      start->click();
      morvell::testing::WhenTrue([start] { return start->isEnabled(); }, [&window] { window.reject(); }, 120000);
    });
    window.OpenInteractive(channel, 1);
  });

  step("comparison with a reference, 5 s", [&] {
    TFoundDevice tested, reference;
    tested.address = 1;
    reference.address = 5;
    for (TFoundDevice* d : {&tested, &reference}) {
      d->portNumber = sim.comPort();
      d->speed = 115200;
      d->canalMode = IO_CANAL_DIRECT;
    }
    TfmDART window;
    morvell::testing::WhenModalShown([&](QWidget*) {
      window.findChild<QPushButton*>("RunButton")->click();
      QTimer::singleShot(5000, &window, [&window] { window.reject(); });
    });
    window.OpenWith(tested, reference);
  });

  double longestGap = 0;
  step("phase log, 50 ms for 10 s", [&] {
    TfmPhaseTestArchive window;
    morvell::testing::WhenModalShown([&](QWidget*) {
      window.findChild<QSpinBox*>("PauseCalcEdit")->setValue(50);
      window.findChild<QSpinBox*>("TimeWork")->setValue(10);
      auto* start = window.findChild<QPushButton*>("StartButton");
      start->click();
      morvell::testing::WhenTrue([start] { return start->isEnabled(); }, [&window] { window.reject(); }, 30000);
    });
    window.Open(channel, 1);
    longestGap = window.findChild<QLabel*>("ImpulseTime")->text().toDouble() * 1000;
  });

  // A range-1 pass of 20 readings at 200 ms on a 9600-baud line with wire time, the 3.3 beside it.
  CloseChannel(ChannelA);
  double passMs = 0, limitMs = 0;
  {
    morvell::sim::testing::SimLineOptions standOptions = options;
    standOptions.comPort = 10;  // beside the first line's COM1
    morvell::sim::testing::SimLine stand(
        "[stand]\nU = 57.7\nI = 5\n[transducer]\naddress = 1\nvariant = 0x17\nversion = 9\ninput = 3\nstand = on\n"
        "[energomonitor]\nline = 2\nflavour = 3.3\nspeed = 115200\n",
        standOptions);
    settings::EnableKVForTest.Write(1);
    settings::EnergyMonitorPort.Write(stand.comPort(2));
    settings::EnergyMonitorPortSpeed.Write(4);
    settings::AllowKV33Reference.Write(1);
    const int32_t line = comOpenDevice(stand.comPort(1), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    TSensorType identity{};
    if (line == IO4710_NO_CHANNEL || ipcGetType(line, 1, &identity) != 1) return 1;
    TCoefficientBlock block{};
    MakeStartCoefficients(identity, block);
    int32_t pause = 0;
    xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &pause);
    std::atomic<bool> stop{false};
    TAdjustmentPasses passes(line, 1, identity, StoredPassSettings(20, 200), stop);
    QElapsedTimer timer;
    timer.start();
    passes.AdjustRange1(block);
    passMs = static_cast<double>(timer.elapsed());
    // Each reading: the frequency (10 data bytes) and the phases (24), each an 18-byte request,
    // its answer and the runner's two request pauses, then the pass's pause.
    const double wireMs = (18 + 18 + 18 + 34) * 10.0 * 1000 / 9600;
    const int requestPause = pause > 0 ? pause : 35;  // the library's setting 0 stands for 35 ms
    limitMs = 1.15 * 20 * (200 + 2 * 2 * requestPause + wireMs);
    comCloseDevice(line);
  }

  std::printf("Production windows: the main thread's longest stall (%s), offscreen, 115200 baud, wire time\n\n",
              morvell::bench::machineDescription().c_str());
  std::printf("| Step | Longest stall, ms | Goal |\n|---|---:|---|\n");
  for (const TRow& r : rows)
    std::printf("| %s | %.1f | %s |\n", r.step.c_str(), r.stallMs, r.stallMs <= kGoalMs ? "≤ 50 ms" : "over 50 ms");
  // One phase reading of mask 0x3F: the 18-byte request and the answer's packets.
  const double readingWireMs = (18 + 2 + 16 * 7) * 10.0 * 1000 / 115200;
  std::printf("\nPhase log: longest gap %.1f ms; interval + one reading's wire time + 20 ms = %.1f ms\n", longestGap,
              50 + readingWireMs + 20);
  std::printf("Range-1 pass, 20 readings at 200 ms, 9600 baud: %.0f ms; 1.15 x (pauses + wire time) = %.0f ms\n", passMs,
              limitMs);
  return 0;
}
