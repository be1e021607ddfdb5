// The commands the main window runs itself, without a window of their own:
// the periodic clock synchronisation of the line, counter resets, start
// values, the flash memory test, the password reset of older devices, single
// device detection and the search of transducers.
#pragma once

#include <QDateTime>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "io4710.h"

class QTimer;

namespace morvell {

class TfmMain;
class TWindowRegistry;
class TWorker;
class TWorkerContext;

// Milliseconds into second 59 at which the synchronisation is sent, so that
// the request's 18 bytes reach the devices as the minute turns; 1000 when
// the speed is 0.
double SyncSendMoment(uint32_t speed);

class TServiceCommands : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSyncPeriodMs = 2400000;
  enum TCounterKind { EnergyCounters = 1, PulseCounters = 2 };

  explicit TServiceCommands(TfmMain& main);

  // The synchronisation timer runs while `on`.
  void SetTimeSync(bool on);
  bool TimeSyncRunning() const;
  // One synchronisation: a timer sends at the moment into second 59 for the
  // working channel's speed (the window goes on meanwhile). Nothing (and a
  // word in the status bar) without an open working channel with a speed.
  void TimeSyncTick();
  // The local clock the tick waits on (tests shift it).
  void SetLocalClock(std::function<QDateTime()> clock) { localClock_ = std::move(clock); }

  // These run their device exchanges on the worker, with the reading cycle
  // stopped meanwhile and resumed afterwards, and finish on the main thread;
  // a call while one runs does nothing. Esc on the main window stops the
  // detection and the search.
  void ResetCounters(TCounterKind kind);
  void StartValues();
  void FlashTest();
  void PasswordReset04();
  void DetectDevice();
  void Search4710();
  bool Busy() const;

 private:
  int32_t Channel() const;
  // A command's sequence under way: the device asked for, and `end`, which
  // ends the sequence and resumes the reading when it was running.
  struct TSequence {
    std::function<void()> end;
    int32_t channel = IO4710_NO_CHANNEL;
    int address = 0;
  };
  // Stops the reading cycle and asks the device address; none (the reading
  // resumed) while another command runs or when the question is cancelled.
  std::optional<TSequence> BeginOnAskedDevice();
  // Runs `job` on the worker with `activity` shown and the window's commands
  // disabled; `then` runs here once it has ended. False when it did not start.
  bool RunStep(const QString& activity, std::function<void(TWorkerContext&)> job, std::function<void()> then);
  bool SyncChannelReady() const;
  void SendTimeSync();
  void ShowDetected(int32_t channel, bool found, int address, uint32_t speed, bool wasRunning);
  void FinishSearch4710(int32_t channel, bool speedFound, const std::vector<std::pair<int, TSensorType>>& found,
                        bool wasRunning);

  TfmMain* main_;
  QTimer* syncTimer_;
  QTimer* syncSend_;  // single shot at the sending moment
  TWorker* worker_;   // every device sequence of these commands
  bool inSequence_ = false;  // a command's steps are under way (between steps the worker is idle)
  std::function<QDateTime()> localClock_ = [] { return QDateTime::currentDateTime(); };
};

// The service commands of the main window, registered under their item names.
void RegisterServiceCommands(TWindowRegistry& registry);

}  // namespace morvell
