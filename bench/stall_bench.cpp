// The main thread's longest stall while the program works a simulated line:
// an event-loop probe (a 2 ms timer) records the longest gap between two of
// its calls, less the interval, in each step: reading 8 transducers at
// 9600 baud, stopping, a search pass over the line's ports, reopening the
// working channel, a clock synchronisation, the port monitor, and reading 32
// transducers at 115200 baud with the frame view open. Goal: no stall above
// 50 ms. Runs offscreen.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "channels/channelslots.h"
#include "channels/workingchannel.h"
#include "devices/fmmfinddevice.h"
#include "live/livedata.h"
#include "machine.h"
#include "main/servicecommands.h"
#include "mainwindowrig.h"
#include "stallprobe.h"
#include "tools/fmmframes.h"
#include "tools/fmmportstat.h"
#include "windowlist.h"

using namespace morvell;
using morvell::bench::ServeEvents;
using morvell::bench::TStallProbe;

namespace {

constexpr double kGoalMs = 50.0;

constexpr int kFrameViewDevices = 32;

// `devices` transducers at 9600 baud on line 1, and 32 at 115200 on line 2
// for the frame view's step.
std::string Seed(int devices) {
  std::string s = "[line 1]\nspeed = 9600\n";
  for (int a = 1; a <= devices; ++a) s += "[transducer]\naddress = " + std::to_string(a) + "\nspeed = 9600\n";
  s += "[line 2]\nspeed = 115200\n";
  for (int a = 1; a <= kFrameViewDevices; ++a)
    s += "[transducer]\nline = 2\naddress = " + std::to_string(a) + "\nspeed = 115200\n";
  return s;
}

struct TRow {
  std::string step;
  double stallMs;
  double stallCpuMs;  // the main thread's own CPU time within that stall
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  morvell::testing::TMainWindowRig rig;
  rig.Prepare(Seed(8));
  settings::MinFindAddress.Write(1);
  settings::MaxFindAddress.Write(8);
  settings::FindDeviceMask.Write(1);
  if (!rig.Start([](TWindowRegistry& r) { RegisterProgramWindows(r); })) {
    std::fprintf(stderr, "the main window did not come up\n");
    return 1;
  }
  TfmMain& main = *rig.main;
  for (int a = 1; a <= 8; ++a) main.LiveData().AddDevice(ChannelOf(ChannelA), a);

  TStallProbe probe;
  std::vector<TRow> rows;
  auto step = [&](const std::string& name, const std::function<void()>& action, int settleMs) {
    ServeEvents(50);
    probe.Reset();
    action();
    ServeEvents(settleMs);
    rows.push_back({name, probe.StallMs(), probe.StallCpuMs()});
  };

  step("reading 8 transducers, 5 s", [&] { main.DataButtonClick(); }, 5000);
  step("stop (Данные)", [&] { main.DataButtonClick(); }, 1500);
  step("search pass, addresses 1..8", [&] {
    TFoundDevice first, second;
    FindTwoDevices(first, second);
  }, 500);
  step("reopen the working channel", [&] { ReopenWorkingChannel(); }, 500);
  main.DataButtonClick();
  ServeEvents(500);
  step("clock synchronisation while reading", [&] {
    rig.Trigger(TCommand::TimeSyncTimer);
    auto* commands = main.findChild<TServiceCommands*>(QStringLiteral("ServiceCommands"));
    if (!commands) return;
    const QDateTime real = QDateTime::currentDateTime();
    const qint64 shift = (58 - real.time().second() + 60) % 60;
    commands->SetLocalClock([shift] { return QDateTime::currentDateTime().addSecs(shift); });
    commands->TimeSyncTick();
  }, 2500);
  rig.Trigger(TCommand::TimeSyncTimer);
  step("port monitor while reading, 2 s", [&] {
    if (auto* monitor = Windows().Find<TfmPortStat>(QStringLiteral("TfmPortStat"))) {
      monitor->StartMonitor(ChannelOf(ChannelA));
      ServeEvents(2000);
      monitor->done(0);
    }
  }, 200);
  step("stop after the monitor", [&] { main.DataButtonClick(); }, 1500);

  // Every frame of a fast line through the frame view: line 2 on channel B.
  if (auto* monitor = Windows().Find<TfmPortStat>(QStringLiteral("TfmPortStat"));
      monitor && OpenChannel(ChannelB, rig.Sim().comPort(2), 115200, IO_CANAL_DIRECT, IO_RTS_OFF)) {
    main.LiveData().Clear();
    int added = 0;
    for (int a = 1; a <= kFrameViewDevices; ++a)
      added += main.LiveData().AddDevice(ChannelOf(ChannelB), a) == TAddResult::Added ? 1 : 0;
    if (added != kFrameViewDevices)
      std::fprintf(stderr, "frame view's line: only %d of %d transducers listed\n", added, kFrameViewDevices);
    const int pause = settings::SleepRead.Read();
    settings::SleepRead.Write(0);  // the cycle's fastest: no pause between devices
    monitor->show();
    monitor->findChild<QPushButton*>(QStringLiteral("FramesButton"))->click();
    step("frame view open, reading 32 transducers at 115200 baud, 10 s", [&] { main.DataButtonClick(); }, 10000);
    step("stop with the frame view open", [&] { main.DataButtonClick(); }, 1500);
    if (auto* status = monitor->findChild<QLabel*>(QStringLiteral("FrameStatus")))
      std::fprintf(stderr, "frame view: %s\n", qPrintable(status->text()));
    if (auto* view = monitor->findChild<TfmFrames*>(); view && qEnvironmentVariableIsSet("STALL_BENCH_FRAMES"))
      view->SaveTo(qEnvironmentVariable("STALL_BENCH_FRAMES"));
    monitor->close();
    settings::SleepRead.Write(pause);
    CloseChannel(ChannelB);
  } else {
    std::fprintf(stderr, "the frame view's line did not open\n");
  }

  std::printf("Main thread's longest stall (%s), offscreen\n\n", morvell::bench::machineDescription().c_str());
  std::printf("| Step | Longest stall, ms | its CPU, ms | Goal |\n|---|---:|---:|---|\n");
  for (const TRow& r : rows)
    std::printf("| %s | %.1f | %.1f | %s |\n", r.step.c_str(), r.stallMs, r.stallCpuMs,
                r.stallMs <= kGoalMs ? "≤ 50 ms" : "over 50 ms");
  rig.Stop();
  rig.Release();
  return 0;
}
