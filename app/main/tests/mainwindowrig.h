// The program's main window on a simulated line, as the window tests and
// the whole-program scenarios start it: settings in a temporary folder, the
// working channel on the line's first port, scripted messages, the windows
// created and the main window shown.
//
//   TMainWindowRig rig;
//   rig.Prepare(kSeed);                     // then any settings of the test
//   QVERIFY(rig.Start());                   // in initTestCase
//   rig.Trigger(TCommand::FlashTest);
//   rig.Stop();                             // in cleanupTestCase
#pragma once

#include "channels/channelslots.h"
#include "channels/platformsettings.h"
#include "core/commandtable.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/windowregistry.h"
#include "live/livedata.h"
#include "main/fmmmain.h"
#include "main/mainwindows.h"
#include "sim_line.h"
#include "ui/uiwindows.h"

#include <QAction>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>
#include <string_view>

namespace morvell::testing {

// A reading cycle that only records what the main window asks of it.
class FakeLiveData : public TDeviceList {
 public:
  bool CanRead() const override { return true; }
  bool Start() override { return running = true; }
  bool Stop(bool) override {
    const bool was = running;
    running = false;
    return was;
  }
  bool IsRunning() const override { return running; }
  bool running = false;
};

class TMainWindowRig {
 public:
  // The settings folder (also the current folder, for the files the
  // program writes), the line, and the working channel on its first port.
  void Prepare(std::string_view seed, morvell::sim::testing::SimLineOptions options = {}, uint32_t speed = 9600) {
    QDir::setCurrent(dir_.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    seed_ = seed;
    options_ = options;
    Replug();
    settings::ComPortA.Write(sim_->comPort());
    settings::ComPortSpeedA.Write(static_cast<int32_t>(speed));
    scope_.emplace(service);
  }

  // The windows of the program's core and of its main window.
  static void CoreAndMainWindows(TWindowRegistry& registry) {
    RegisterUiWindows(registry);
    RegisterMainWindows(registry);
  }

  // Registers the windows, creates them and shows the main window; false when it did not come up.
  bool Start(const std::function<void(TWindowRegistry&)>& registerWindows = CoreAndMainWindows) {
    registerWindows(Windows());
    Windows().CreateAll();
    main = Windows().Find<TfmMain>(QStringLiteral("TfmMain"));
    if (!main) return false;
    main->show();
    return QTest::qWaitForWindowExposed(main);
  }

  // Ends the program (stopping its reading) and closes the channels.
  void Stop() {
    if (main) {
      main->StopReading(true);
      service.Answer(true);  // "leave the program?"
      main->close();
    }
    Windows().DestroyAll();
    main = nullptr;
    CloseChannel(ChannelA);
    CloseChannel(ChannelB);
  }

  // Stops the line and gives the message service back.
  void Release() {
    scope_.reset();
    sim_.reset();
  }

  // The line goes away as an unplugged USB adapter does (its device file
  // with it), and comes back under a new name that the port map follows.
  void Unplug() { sim_.reset(); }
  // Also the first plug: the line made and the port map pointing at it.
  void Replug() {
    sim_.emplace(seed_, options_);
    settings::ComPortMap.Write(QString::fromStdString(sim_->portMap()));
  }

  morvell::sim::testing::SimLine& Sim() { return *sim_; }
  QString Folder() const { return dir_.path(); }

  QAction* Item(TCommand command) const {
    return main->findChild<QAction*>(QStringLiteral("Item") + CommandName(command));
  }

  // Runs a menu item as a click does; false when it is missing or disabled.
  bool Trigger(TCommand command) {
    main->RefreshCommandStates();
    QAction* item = Item(command);
    if (!item || !item->isEnabled()) return false;
    item->trigger();
    return true;
  }

  TScriptedMessageService service;
  TfmMain* main = nullptr;

 private:
  QTemporaryDir dir_;
  std::string seed_;
  morvell::sim::testing::SimLineOptions options_;
  std::optional<morvell::sim::testing::SimLine> sim_;
  std::optional<TMessageServiceScope> scope_;
};

}  // namespace morvell::testing
