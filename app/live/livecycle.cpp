/*
 * Drives a TReadingThread from the GUI thread and hands each read result to the measurement pages
 * in lockstep. HandOver, on the worker, numbers each result, emits it through a queued connection
 * and waits on drawnChanged_. The wait ends when OnResult raises drawnSerial_ to that number, or
 * when a stop is requested. run_ rises at every start and stop so status messages of an earlier
 * run are dropped. active_ holds what the user asked for while the reader may still be ending a
 * run; ReaderEnded then starts the next run.
 */
#include "live/livecycle.h"

#include "channels/channelslots.h"
#include "channels/portaccess.h"
#include "core/mainwindowservice.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/statefolder.h"
#include "core/utf8text.h"
#include "live/livetexts.h"
#include "live/livetrends.h"
#include "live/trendbuttons.h"

#include <QTabWidget>

#include <chrono>
#include <exception>

namespace morvell {
TLiveCycle::TLiveCycle(TMainWindowService& main, QTabWidget* pages)
    : main_(&main),
      pages_(std::make_unique<TMeasurementPages>(pages)),
      tutc_(StateFilePath(QString::fromUtf8(livetexts::kTutcFile))) {
  // Registered so TReadResult can travel through the queued ResultReady connection.
  qRegisterMetaType<morvell::TReadResult>("morvell::TReadResult");
  // Queued connections move the worker's signals onto this object's thread, where OnResult,
  // OnStatus and OnFailed run.
  connect(this, &TLiveCycle::ResultReady, this, &TLiveCycle::OnResult, Qt::QueuedConnection);
  connect(this, &TLiveCycle::StatusReady, this, &TLiveCycle::OnStatus, Qt::QueuedConnection);
  connect(this, &TLiveCycle::ReadFailed, this, &TLiveCycle::OnFailed, Qt::QueuedConnection);
  // The failure time is taken on the worker when the failure happens, not when OnFailed runs.
  reader_.SetFailed([this](const TListedDevice& device, int error) {
    emit ReadFailed(device.channel, device.address, error, TrendTime(std::chrono::system_clock::now()));
  });
  AddTrendButtons(pages_->Pages());
  reader_.SetPause(settings::SleepRead.Read());
  reader_.SetEnded([this] { ReaderEnded(); });
  reader_.SetPendingDropped(
      [](int) { Messages().ShowError(QString::fromUtf8(livetexts::kPendingDropped)); });
  // The precise data are read only while their page is the one shown.
  const auto followPrecisePage = [this] { reader_.SetPreciseWanted(pages_->PreciseShown()); };
  connect(pages_->Pages(), &QTabWidget::currentChanged, this, followPrecisePage);
  // Called once now so the reader matches the page shown at construction.
  followPrecisePage();
}

TLiveCycle::~TLiveCycle() {
  active_ = false;
  // The end callback is removed before stopping, so the stop cannot start a new run through
  // ReaderEnded.
  reader_.SetEnded(nullptr);
  reader_.Stop();
}

TAddResult TLiveCycle::AddDevice(int32_t channel, int address) {
  TSensorType identity{};
  // Only an answer of 1 from the type query counts as found.
  if (ipcGetType(channel, address, &identity) != 1) return TAddResult::NoAnswer;
  return AddIdentified(channel, address, identity) ? TAddResult::Added : TAddResult::AlreadyListed;
}

bool TLiveCycle::AddIdentified(int32_t channel, int address, const TSensorType& identity) {
  // The device is added with the ReadDataMask setting as its mask; AddDevice reports false as
  // AlreadyListed.
  if (!reader_.Add(channel, address, identity, static_cast<uint32_t>(settings::ReadDataMask.Read()))) return false;
  main_->ShowDeviceCount();
  return true;
}

bool TLiveCycle::RemoveDevice(int32_t channel, int address) {
  if (!reader_.Remove(channel, address)) return false;
  pages_->Clear();
  return true;
}

void TLiveCycle::SetPause(int ms) {
  reader_.SetPause(ms);
  // A shorter pause applies to the pause under way too.
  reader_.Wake();
}

void TLiveCycle::SetDataButton(bool reading, bool fixed) {
  const QString hint = Utf8(!reading ? livetexts::kHintRead : fixed ? livetexts::kHintStopFixed : livetexts::kHintStopRead);
  main_->SetDataButton(Utf8(reading ? livetexts::kCaptionStop : livetexts::kCaptionData), hint);
}

bool TLiveCycle::Start() {
  if (active_) return true;
  if (reader_.Count() == 0) {
    // Nothing to read yet: ask for a device first.
    main_->TriggerCommand(TCommand::SetSensor);
    // Checked again, since the command may have added a device.
    if (reader_.Count() == 0) return false;
  }
  main_->ShowPages(true);
  main_->ShowDeviceCount();
  const bool fixed = settings::EnableFixedDataRead.Read() != 0 && reader_.AllModel517();
  Messages().ShowActivity(Utf8(fixed ? livetexts::kActivityFixed : livetexts::kActivityRead));
  SetDataButton(true, fixed);
  // Set before the running check, so a run still ending finds it through ReaderEnded and starts
  // the new one.
  active_ = true;
  // A run still ending after a stop hands over to the new one when it has ended.
  if (reader_.Running()) return true;
  if (StartReader()) return true;
  // Cleared again when the thread could not start.
  active_ = false;
  return false;
}

bool TLiveCycle::StartReader() {
  {
    std::lock_guard lock(drawnMutex_);
    ++run_;
    // Marks every result handed over so far as drawn, so OnResult drops any still queued from the
    // earlier run.
    drawnSerial_ = handed_;
  }
  reader_.SetPause(settings::SleepRead.Read());
  // Copied into the status callback so each message carries the run it came from.
  const quint64 run = run_;
  return reader_.Start([this](const TReadResult& r) { HandOver(r); },
                       [this, run](int address, bool ok) { emit StatusReady(address, ok, run); });
}

void TLiveCycle::ReaderEnded() {
  // A failed restart clears active_, so IsRunning turns false.
  if (active_ && !StartReader()) active_ = false;
}

bool TLiveCycle::Stop(bool clearDisplay) {
  if (!active_) return false;
  active_ = false;
  {
    std::lock_guard lock(drawnMutex_);
    ++run_;
  }
  // HandOver waits at most 100 ms at a time, so it sees the stop request soon, even though this
  // wake-up comes before RequestStop.
  drawnChanged_.notify_all();
  // The exchange in progress ends on the worker; the window goes on at once.
  reader_.RequestStop();
  Messages().HideActivity();
  main_->ClearReadStatus();
  SetDataButton(false, false);
  if (clearDisplay) pages_->Clear();
  main_->ShowPages(false);
  return true;
}

void TLiveCycle::HandOver(const TReadResult& result) {
  quint64 serial;
  {
    std::lock_guard lock(drawnMutex_);
    // Serials keep growing across runs and are never reused.
    serial = ++handed_;
  }
  emit ResultReady(result, serial);
  // The thread goes on once the result is drawn; a stop ends the wait.
  std::unique_lock lock(drawnMutex_);
  // Rechecks after each wake-up, and polls StopRequested every 100 ms because the condition does
  // not signal the stop request.
  while (drawnSerial_ < serial && !reader_.StopRequested())
    drawnChanged_.wait_for(lock, std::chrono::milliseconds(100));
}

void TLiveCycle::OnResult(const TReadResult& result, quint64 serial) {
  bool current;
  {
    std::lock_guard lock(drawnMutex_);
    // A result is drawn only while reading, with no stop requested, and only when it is newer than
    // the last one drawn.
    current = active_ && !reader_.StopRequested() && serial > drawnSerial_;
  }
  if (current) {
    if (settings::WriteTU.Read())
      tutc_.Update(result.record.status.telecontrol, static_cast<uint8_t>(result.record.status.telesignal >> 2));
    // An exception from trends or drawing is shown and the cycle goes on.
    try {
      LiveTrends().AddRead(result);
      pages_->Draw(result);
      ++drawn_;
    } catch (const std::exception& e) {
      Messages().ShowException(QString::fromLocal8Bit(e.what()));
    }
  }
  {
    std::lock_guard lock(drawnMutex_);
    // Raised even for a dropped result, so a waiting worker is released.
    if (serial > drawnSerial_) drawnSerial_ = serial;
  }
  drawnChanged_.notify_all();
}

void TLiveCycle::OnFailed(int channel, int address, int error, qint64 whenMs) {
  if (!active_) return;
  // A non-empty path means the channel's device file is gone; reading then ends instead of a
  // failure being recorded.
  const QString gone = VanishedPortPath(channel);
  if (!gone.isEmpty()) {
    PortWentAway(channel, gone);
    return;
  }
  // Error 0 leaves the reason empty.
  const char* reason = error != 0 ? errGetTextError(error) : nullptr;
  LiveTrends().AddFailure(channel, address, reason != nullptr ? QString::fromUtf8(reason) : QString(),
                          std::chrono::system_clock::time_point(std::chrono::milliseconds(whenMs)));
}

void TLiveCycle::PortWentAway(int channel, const QString& path) {
  // The channel on a vanished device file never works again: reading stops
  // and the channel is closed, so that opening the port once the adapter is
  // back makes a new one.
  const int32_t port = comGetPortNumber(channel);
  // Stop(false) keeps the pages as drawn; the port number is read before the channel is closed.
  Stop(false);
  for (TChannelSlot slot : {ChannelA, ChannelB})
    if (ChannelOf(slot) == channel) CloseChannel(slot);
  Messages().ShowError(Utf8(livetexts::kPortWentAway).arg(port).arg(path));
}

void TLiveCycle::OnStatus(int address, bool ok, quint64 run) {
  // Status from an earlier run, or after a stop, is dropped.
  if (run != run_ || !active_) return;
  main_->ShowReadStatus(address, ok);
}

}  // namespace morvell
