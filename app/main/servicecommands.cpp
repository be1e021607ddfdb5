/*
 * Runs the service commands on channel A: the minute time sync, counter resets, start values, a
 * flash journal test, a password reset, device detection and a 4710 transducer search. A device
 * command first claims the object through BeginOnAskedDevice or a Busy check and stops the reading
 * cycle. It then runs its device I/O as a TWorker job that writes into a shared outcome, and the
 * completion callback turns that outcome into messages before reading resumes. Busy covers both
 * inSequence_ and a running worker, so only one command runs at a time. RegisterServiceCommands
 * exposes each command through the registry and creates the object under the main window on first
 * use.
 */
#include "main/servicecommands.h"

#include "channels/channelslots.h"
#include "channels/channelstate.h"
#include "core/commandtable.h"
#include "core/fixedpause.h"
#include "core/littleendian.h"
#include "core/mainwindowservice.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "core/worker.h"
#include "devices/devicecatalogue.h"
#include "devices/fmmfinddevice.h"
#include "io4710.h"
#include "live/livedata.h"
#include "main/fmmmain.h"
#include "main/servicetexts.h"
#include "ui/questions.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace morvell {
namespace {

// The counter block: four energy counters, then two pulse counters.
constexpr uint32_t kCounterMask = 64;
// Six little-endian 32-bit counters of 4 bytes each: 6 × 4 = 24.
constexpr int kCounterBlockSize = 24;
using TCounters = std::array<uint32_t, 6>;

bool ReadCounters(int32_t channel, int address, TCounters& counters) {
  uint8_t block[kCounterBlockSize] = {};
  if (ipcGetData(channel, address, kCounterMask, block, kCounterBlockSize) != 1) return false;
  // Counter i comes from bytes 4i to 4i+3, so counter 4 reads bytes 16 to 19.
  for (size_t i = 0; i < counters.size(); ++i) counters[i] = LoadLe32(block + i * 4);
  return true;
}

bool KindIsZero(const TCounters& c, TServiceCommands::TCounterKind kind) {
  // OR-ing a group gives zero only when each of its counters is zero; energy uses indices 0 to 3,
  // pulses 4 and 5.
  return kind == TServiceCommands::EnergyCounters ? (c[0] | c[1] | c[2] | c[3]) == 0 : (c[4] | c[5]) == 0;
}

// The journals the flash test reads, in order.
constexpr int kFlashJournals[] = {1, 4, 9, 10, 11, 12, 13};
// StartValues clears the journals only when the version reply equals this value.
constexpr uint8_t kVariantWithJournals = 0x17;
// The addresses a transducer search asks, from 0.
constexpr int kLastScanAddress = 254;

}  // namespace

// Milliseconds into the second at which the sync request is sent: 1000 minus 180 000 divided by
// the speed. Example: at 9600, 180 000 / 9600 = 18.75, giving 981.25 ms; a speed of 0 gives 1000.
double SyncSendMoment(uint32_t speed) {
  if (speed == 0) return 1000.0;
  return 1000.0 - 18.0 * 10.0 * 1000.0 / static_cast<double>(speed);
}

// Both timers and the worker are children of this object; syncSend_ is single-shot and precise so
// the request leaves close to the computed millisecond.
TServiceCommands::TServiceCommands(TfmMain& main) : QObject(&main), main_(&main), syncTimer_(new QTimer(this)), syncSend_(new QTimer(this)), worker_(new TWorker(this)) {
  setObjectName(QStringLiteral("ServiceCommands"));
  syncTimer_->setInterval(kSyncPeriodMs);
  connect(syncTimer_, &QTimer::timeout, this, &TServiceCommands::TimeSyncTick);
  syncSend_->setSingleShot(true);
  syncSend_->setTimerType(Qt::PreciseTimer);
  connect(syncSend_, &QTimer::timeout, this, &TServiceCommands::SendTimeSync);
}

int32_t TServiceCommands::Channel() const { return ChannelOf(ChannelA); }

bool TServiceCommands::Busy() const { return inSequence_ || worker_->Running(); }

// Switching off also cancels a send that is already waiting, so no request goes out afterwards.
void TServiceCommands::SetTimeSync(bool on) {
  if (on) {
    syncTimer_->start();
  } else {
    syncTimer_->stop();
    syncSend_->stop();
  }
}

bool TServiceCommands::TimeSyncRunning() const { return syncTimer_->isActive(); }

void TServiceCommands::TimeSyncTick() {
  if (syncSend_->isActive()) return;  // a tick is waiting for its moment
  if (!SyncChannelReady()) {
    main_->SetStatusText(TStatusPanel::Reading, Utf8(servicetexts::kSyncSkipped));
    return;
  }
  // The request goes at the moment into second 59 for the line's speed; a
  // tick within second 59 is too late for this minute and waits for the next.
  const QTime now = localClock_().time();
  const qint64 into = now.second() * 1000 + now.msec();
  // Example at 9600: at hh:mm:30.500, into is 30 500 and delay is 59 000 + 981 − 30 500 = 29 481
  // ms, firing at 59.981 s. At hh:mm:59.200 the delay of 781 is pushed a minute on, to 60 781.
  qint64 delay = 59 * 1000 + static_cast<qint64>(SyncSendMoment(comGetSpeed(Channel()))) - into;
  if (now.second() == 59) delay += 60 * 1000;
  syncSend_->start(static_cast<int>(std::max<qint64>(0, delay)));
}

bool TServiceCommands::SyncChannelReady() const {
  // Ready means channel A is open and reports a non-zero speed.
  return Channel() != IO4710_NO_CHANNEL && comGetSpeed(Channel()) != 0;
}

void TServiceCommands::SendTimeSync() {
  // The channel may have changed while the tick waited.
  if (!syncTimer_->isActive() || !SyncChannelReady()) return;
  ipcSyncMinute(Channel(), 0xFF);
}

// Claims the sequence, stops reading and asks for a device address; on cancel it runs end itself
// and returns nothing. On success the caller must run end on every path, since end clears
// inSequence_ and resumes reading if it was running.
std::optional<TServiceCommands::TSequence> TServiceCommands::BeginOnAskedDevice() {
  if (Busy()) return std::nullopt;
  // The flag is set before the address question, so a command started during that modal question
  // already sees Busy.
  inSequence_ = true;
  const bool wasRunning = main_->StopReading(false);
  TSequence sequence;
  sequence.end = [this, wasRunning] {
    inSequence_ = false;
    main_->ResumeReading(wasRunning);
  };
  const auto address = AskDeviceAddress();
  if (!address) {
    sequence.end();
    return std::nullopt;
  }
  sequence.channel = Channel();
  sequence.address = *address;
  return sequence;
}

// Sets the activity text and starts the job; when this returns false, each caller runs end itself.
bool TServiceCommands::RunStep(const QString& activity, std::function<void(TWorkerContext&)> job,
                               std::function<void()> then) {
  worker_->SetActivity(activity);
  return worker_->Start(std::move(job), std::move(then));
}

void TServiceCommands::ResetCounters(TCounterKind kind) {
  const auto sequence = BeginOnAskedDevice();
  if (!sequence) return;
  const std::function<void()> end = sequence->end;
  const int32_t channel = sequence->channel;
  const int at = sequence->address;
  // The job and its completion callback run at different times, and they share results through a
  // shared_ptr so neither holds a dangling reference.
  auto counters = std::make_shared<std::optional<TCounters>>();
  const auto read = [channel, at, counters](TWorkerContext&) {
    TCounters c{};
    if (ReadCounters(channel, at, c)) *counters = c;
  };
  // Step one only reads the counters: no answer, or counters that are already zero, end the
  // sequence before any password is asked.
  const bool started = RunStep(Utf8(servicetexts::kCountersActivity), read, [this, kind, channel, at, counters, end] {
    if (!*counters) {
      MsgNoAnswer(at);
      return end();
    }
    if (KindIsZero(**counters, kind)) {
      MsgCountersAlreadyZero(at);
      return end();
    }
    const auto password = AskPassword();
    if (!password) return end();
    // The reset and its check, once this job has handed over.
    QTimer::singleShot(0, this, [this, kind, channel, at, password = *password, end] {
      // sent tells a refused reset command apart from a failed re-read.
      auto sent = std::make_shared<bool>(false);
      auto after = std::make_shared<std::optional<TCounters>>();
      const auto reset = [kind, channel, at, password, sent, after](TWorkerContext&) {
        *sent = (kind == EnergyCounters ? ipcDropCountEnergy(channel, at, password)
                                        : ipcDropCountImpuls(channel, at, password)) == 1;
        if (!*sent) return;
        // The counters are re-read 200 ms after an accepted reset; a refused reset is not re-read.
        FixedPause(200);
        TCounters c{};
        if (ReadCounters(channel, at, c)) *after = c;
      };
      const bool resetStarted = RunStep(Utf8(servicetexts::kCountersActivity), reset, [kind, at, sent, after, end] {
        // Counters that are still non-zero after an accepted reset are reported as a wrong
        // password; a cleared group gets the message for its kind.
        if (!*sent)
          MsgTransferFailed();
        else if (!*after)
          MsgNoAnswer(at);
        else if (!KindIsZero(**after, kind))
          MsgWrongPassword(at);
        else if (kind == EnergyCounters)
          MsgEnergyCountersCleared(at);
        else
          MsgPulseCountersCleared(at);
        end();
      });
      // A second step that does not start ends the sequence at once.
      if (!resetStarted) end();
    });
  });
  if (!started) end();
}

// Asks for the password up front, then in one job clears the energy and pulse counters, re-reads
// them and, on the journal variant, clears all journals.
void TServiceCommands::StartValues() {
  const auto sequence = BeginOnAskedDevice();
  if (!sequence) return;
  const std::function<void()> end = sequence->end;
  const int32_t channel = sequence->channel;
  const int at = sequence->address;
  const auto password = AskPassword();
  if (!password) return end();
  struct TOutcome {
    bool answered = false;
    std::optional<TCounters> counters;
    bool journals = false;  // the device keeps the accumulating journals
    bool journalsCleared = false;
    int32_t stoppedAt = 0;
  };
  auto outcome = std::make_shared<TOutcome>();
  const auto job = [channel, at, password = *password, outcome](TWorkerContext& context) {
    const int32_t variant = ipcGetVersion(channel, at);
    // A version of 0 is taken as no answer, and nothing is sent to the device.
    if (variant == 0) return;
    outcome->answered = true;
    // Neither reset reply is checked; the re-read counters alone decide the result.
    ipcDropCountEnergy(channel, at, password);
    FixedPause(200);
    ipcDropCountImpuls(channel, at, password);
    FixedPause(200);
    TCounters c{};
    if (ReadCounters(channel, at, c)) outcome->counters = c;
    if (variant != kVariantWithJournals) return;
    outcome->journals = true;
    // The activity text is posted through the context instead of being shown from inside the job.
    context.Post([] { Messages().ShowActivity(Utf8(servicetexts::kJournalsActivity)); });
    // stoppedAt is filled by ipcMClearAll and is reported only when the clear did not return 1.
    outcome->journalsCleared = ipcMClearAll(channel, at, password, &outcome->stoppedAt) == 1;
  };
  const bool started = RunStep(Utf8(servicetexts::kCountersActivity), job, [at, outcome, end] {
    if (!outcome->answered) {
      MsgNoAnswer(at);
    } else {
      // A missing re-read counts as no answer; any non-zero counter in either group gives the
      // counters-not-zero error.
      if (!outcome->counters)
        MsgNoAnswer(at);
      else if (!KindIsZero(*outcome->counters, EnergyCounters) || !KindIsZero(*outcome->counters, PulseCounters))
        Messages().ShowError(Utf8(servicetexts::kCountersNotZero));
      if (outcome->journals && !outcome->journalsCleared) JournalClearError(outcome->stoppedAt);
    }
    end();
  });
  if (!started) end();
}

// Reads the info block of each listed journal in turn, pausing 50 ms between reads; the first
// unreadable journal or the first erased-looking block stops the loop.
void TServiceCommands::FlashTest() {
  const auto sequence = BeginOnAskedDevice();
  if (!sequence) return;
  const std::function<void()> end = sequence->end;
  const int32_t channel = sequence->channel;
  const int at = sequence->address;
  struct TOutcome {
    int unreadJournal = 0;  // the journal whose information did not come
    bool broken = false;
  };
  auto outcome = std::make_shared<TOutcome>();
  const auto job = [channel, at, outcome](TWorkerContext&) {
    FixedPause(200);
    for (const int code : kFlashJournals) {
      uint8_t info[15] = {};
      if (ipcMGetInfo(channel, at, code, info) != 1) {
        // The journal code is kept for the message; every listed code is non-zero, so 0 means no
        // read failed.
        outcome->unreadJournal = code;
        return;
      }
      // An erased chip reads 0xFF everywhere: count, capacity and size as well.
      if (info[0] == 0xFF && info[1] == 0xFF && info[2] == 0xFF && info[3] == 0xFF && info[4] == 0xFF &&
          info[5] == 0xFF) {
        outcome->broken = true;
        return;
      }
      FixedPause(50);
    }
  };
  const bool started = RunStep(Utf8(servicetexts::kFlashActivity), job, [outcome, end] {
    // A read failure is reported ahead of an erased chip; when neither happened, nothing is shown.
    if (outcome->unreadJournal != 0)
      JournalReadError(outcome->unreadJournal);
    else if (outcome->broken)
      Messages().ShowError(Utf8(servicetexts::kFlashBroken));
    end();
  });
  if (!started) end();
}

void TServiceCommands::PasswordReset04() {
  const auto sequence = BeginOnAskedDevice();
  if (!sequence) return;
  const std::function<void()> end = sequence->end;
  const int32_t channel = sequence->channel;
  const int at = sequence->address;
  struct TOutcome {
    TSensorType identity{};
    bool resettable = false;
    bool reset = false;
  };
  auto outcome = std::make_shared<TOutcome>();
  const auto job = [channel, at, outcome](TWorkerContext&) {
    // Only the older devices that have the hidden reset get the command; the
    // identity is filled whenever the device answered.
    outcome->resettable = IsPasswordResettable(channel, at, &outcome->identity);
    if (outcome->resettable) outcome->reset = ipcXClearPassword(channel, at) == 1;
  };
  const bool started = RunStep(Utf8(servicetexts::kPasswordResetActivity), job, [at, outcome, end] {
    const TSensorType& id = outcome->identity;
    // A device that is not resettable and left model 0 in the identity is taken as silent; any
    // other failure shows its model, variant and version.
    if (!outcome->resettable && id.model == 0) {
      MsgNoAnswer(at);
    } else if (!outcome->reset) {
      Messages().ShowError(QString::asprintf(servicetexts::kNotSupportedFormat, unsigned{id.model},
                                             unsigned{id.variant}, unsigned{id.version}));
    }
    end();
  });
  if (!started) end();
}

// Finds the line speed, reads the device address at that speed, and puts the port's earlier speed
// back before the job ends.
void TServiceCommands::DetectDevice() {
  if (Busy() || !RequireWorkingChannel()) return;
  const int32_t channel = Channel();
  // The speed probes retune the port: the reading cycle waits meanwhile.
  const bool wasRunning = main_->StopReading(false);
  struct TFound {
    bool found = false;
    uint32_t speed = 0;
    uint16_t address = 0;
  };
  auto found = std::make_shared<TFound>();
  worker_->SetActivity(Utf8(servicetexts::kDetectActivity));
  // ShowDetected, not this method, takes over resuming reading once the job has run.
  const bool started = worker_->Start(
      [channel, found](TWorkerContext& context) {
        uint32_t speed = 0;
        // A stop request after the speed probe skips the address read, so found stays false.
        if (comCheckDeviceAllSpeed(channel, &speed) != 1 || speed == 0 || context.Stopped()) return;
        const uint32_t before = comGetSpeed(channel);
        comSetSpeed(channel, speed);
        found->found = kvGetAddress(channel, 0xFF, &found->address) == 1;
        found->speed = speed;
        // The earlier speed returns right after the address query, so the port is left as the
        // reading cycle knew it.
        comSetSpeed(channel, before);
      },
      [this, channel, found, wasRunning] { ShowDetected(channel, found->found, found->address, found->speed, wasRunning); });
  // If the job did not start, reading resumes here.
  if (!started) main_->ResumeReading(wasRunning);
}

void TServiceCommands::ShowDetected(int32_t channel, bool found, int address, uint32_t speed, bool wasRunning) {
  if (!found) {
    Messages().SystemBox(Utf8(servicetexts::kErrorCaption), Utf8(servicetexts::kDeviceNotFound), TBoxButtons::Ok,
                         TBoxIcon::Error);
    main_->ResumeReading(wasRunning);
    return;
  }
  const QString text = Utf8(servicetexts::kFoundAddressPrefix) + QString::number(address, 16).toUpper() +
                       Utf8(servicetexts::kFoundSpeedPrefix) + QString::number(speed);
  const TBoxAnswer answer =
      Messages().SystemBox(Utf8(servicetexts::kFoundCaption), text, TBoxButtons::OkCancel, TBoxIcon::Information);
  // Ok opens the device only while channel A is still the probed channel; otherwise reading just
  // resumes.
  if (answer == TBoxAnswer::Ok && ChannelOf(ChannelA) == channel) {
    const uint32_t before = comGetSpeed(channel);
    OpenFoundDevice(channel, address, speed);
    // Opening a transducer starts reading on its own; a port now at another
    // speed would not reach the devices listed before.
    if (main_->LiveData().IsRunning() || comGetSpeed(channel) != before) return;
  }
  main_->ResumeReading(wasRunning);
}

// Tunes the line speed, then asks every address from 0 to 254 for its identity, posting each
// answer to the status bar, and lists the devices that answered once the scan ends.
void TServiceCommands::Search4710() {
  if (Busy()) return;
  const bool wasRunning = main_->StopReading(false);
  if (Channel() == IO4710_NO_CHANNEL) {
    Messages().ShowError(Utf8(servicetexts::kNoActiveChannels));
    return;
  }
  const int32_t channel = Channel();
  main_->SetStatusText(TStatusPanel::Hint, Utf8(servicetexts::kScanSpeedsHint));
  struct TScan {
    bool speedFound = false;
    std::vector<std::pair<int, TSensorType>> found;
  };
  auto scan = std::make_shared<TScan>();
  worker_->SetActivity(Utf8(servicetexts::kSearchActivity));
  const bool started = worker_->Start(
      [this, channel, scan](TWorkerContext& context) {
        uint32_t speed = 0;
        if (comCheckDeviceAllSpeed(channel, &speed) != 1 || speed == 0) return;
        scan->speedFound = true;
        // The speed is shown and stored only when comSetSpeed returned 1; the live data is cleared
        // and the address mark reset in any case.
        const bool speedSet = comSetSpeed(channel, speed) == 1;
        context.Post([this, channel, speed, speedSet] {
          if (speedSet) {
            ShowChannelState(channel, false);
            settings::ComPortSpeedA.Write(static_cast<int32_t>(speed));
          }
          main_->LiveData().Clear();
          SetAddressAsked(false);
          main_->SetStatusText(TStatusPanel::Hint, Utf8(servicetexts::kScanAddressesHint));
        });
        // Esc ends the scan after the address in progress.
        for (int address = 0; address <= kLastScanAddress && !context.Stopped(); ++address) {
          TSensorType identity{};
          const bool answered = ipcGetType(channel, address, &identity) == 1;
          // Identities are gathered in the shared scan and listed only in FinishSearch4710.
          if (answered) scan->found.emplace_back(address, identity);
          context.Post([this, address, answered] { main_->ShowSearchStatus(address, answered); });
        }
      },
      [this, channel, scan, wasRunning] { FinishSearch4710(channel, scan->speedFound, scan->found, wasRunning); });
  // If the job did not start, only the hint is cleared.
  if (!started) main_->SetStatusText(TStatusPanel::Hint, QString());
}

void TServiceCommands::FinishSearch4710(int32_t channel, bool speedFound,
                                        const std::vector<std::pair<int, TSensorType>>& found, bool wasRunning) {
  main_->SetStatusText(TStatusPanel::Hint, QString());
  // No speed found means nothing on the line: the error shows and the device panel is blanked.
  if (!speedFound) {
    Messages().ShowError(Utf8(servicetexts::kNoTransducersOnLine));
    main_->SetStatusText(TStatusPanel::Devices, QStringLiteral(" "));
    return;
  }
  int count = 0;
  int last = -1;
  // The channel may have been reopened meanwhile: its devices are not listed.
  if (ChannelOf(ChannelA) == channel) {
    for (const auto& [address, identity] : found) {
      // Only devices that AddIdentified accepts are counted; addresses arrive in rising order, so
      // last ends as the highest accepted address.
      if (!main_->LiveData().AddIdentified(channel, address, identity)) continue;
      ++count;
      last = address;
    }
  }
  main_->ClearReadStatus();
  main_->ShowDeviceCount();
  // Example: devices accepted at 3 and 7 give a count of 2 and a last of 7, so address 7 is stored
  // and one-sensor mode and its check are switched off.
  if (count > 0) {
    SetAddressAsked(true);
    SetLastAddress(last);
  }
  if (count > 1) {
    SetOneSensor(false);
    if (auto* item = main_->Window()->findChild<QAction*>(QStringLiteral("ItemOneSensor"))) item->setChecked(false);
  }
  // Reading resumes only if it was running before and at least one device is listed.
  main_->ResumeReading(wasRunning && main_->LiveData().DeviceCount() > 0);
}

// Each command is registered as running itself; its handler finds the main window, reuses or
// creates the TServiceCommands under it, and returns false when there is no main window.
void RegisterServiceCommands(TWindowRegistry& registry) {
  const auto commands = []() -> TServiceCommands* {
    auto* main = Windows().Find<TfmMain>(QStringLiteral("TfmMain"));
    if (!main) return nullptr;
    // The object name set in the constructor is what this lookup finds, so each main window gets a
    // single instance.
    auto* commands = main->findChild<TServiceCommands*>(QStringLiteral("ServiceCommands"));
    return commands ? commands : new TServiceCommands(*main);
  };
  const auto add = [&registry, commands](TCommand command, std::function<void(TServiceCommands&)> run) {
    TCommandOpening itself;
    itself.runsItself = true;
    registry.RegisterCommand(CommandName(command), [commands, run](const TOpenRequest&) {
      TServiceCommands* c = commands();
      if (!c) return false;
      run(*c);
      return true;
    }, itself);
  };
  add(TCommand::TimeSyncTimer, [](TServiceCommands& c) {
    // The time sync follows the check of ItemTimeSyncTimer, and a missing item switches it off.
    auto* item = c.parent()->findChild<QAction*>(QStringLiteral("ItemTimeSyncTimer"));
    c.SetTimeSync(item && item->isChecked());
  });
  add(TCommand::ResetEnergy, [](TServiceCommands& c) { c.ResetCounters(TServiceCommands::EnergyCounters); });
  add(TCommand::ResetPulses, [](TServiceCommands& c) { c.ResetCounters(TServiceCommands::PulseCounters); });
  add(TCommand::StartValues, [](TServiceCommands& c) { c.StartValues(); });
  add(TCommand::FlashTest, [](TServiceCommands& c) { c.FlashTest(); });
  add(TCommand::PasswordReset04, [](TServiceCommands& c) { c.PasswordReset04(); });
  add(TCommand::DetectDevice, [](TServiceCommands& c) { c.DetectDevice(); });
  add(TCommand::Search4710, [](TServiceCommands& c) { c.Search4710(); });
}

}  // namespace morvell
