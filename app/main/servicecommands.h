// The commands the main window runs itself, without a window of their own:
// the periodic clock synchronisation of the line, counter resets, start
// values, the flash memory test, the password reset of older devices, single
// device detection and the search of transducers.
#pragma once

#include <QDateTime>
#include <QObject>

#include <cstdint>
#include <functional>

class QTimer;

namespace morvell {

class TMainWindowService;
class TWindowRegistry;

// Milliseconds into second 59 at which the synchronisation is sent, so that
// the request's 18 bytes reach the devices as the minute turns; 1000 when
// the speed is 0.
double SyncSendMoment(uint32_t speed);

class TServiceCommands : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSyncPeriodMs = 2400000;
  enum TCounterKind { EnergyCounters = 1, PulseCounters = 2 };

  explicit TServiceCommands(TMainWindowService& main);

  // The synchronisation timer runs while `on`.
  void SetTimeSync(bool on);
  bool TimeSyncRunning() const;
  // One synchronisation: a timer sends at the moment into second 59 for the
  // working channel's speed (the window goes on meanwhile). Nothing (and a
  // word in the status bar) without an open working channel with a speed.
  void TimeSyncTick();
  // The local clock the tick waits on (tests shift it).
  void SetLocalClock(std::function<QDateTime()> clock) { localClock_ = std::move(clock); }

  void ResetCounters(TCounterKind kind);
  void StartValues();
  void FlashTest();
  void PasswordReset04();
  void DetectDevice();
  void Search4710();

 private:
  int32_t Channel() const;
  bool SyncChannelReady() const;
  void SendTimeSync();

  TMainWindowService* main_;
  QTimer* syncTimer_;
  QTimer* syncSend_;  // single shot at the sending moment
  std::function<QDateTime()> localClock_ = [] { return QDateTime::currentDateTime(); };
};

// The service commands of the main window, registered under their item names.
void RegisterServiceCommands(TWindowRegistry& registry);

}  // namespace morvell
