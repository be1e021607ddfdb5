// The live data cycle of the main window: the reading thread, the hand-over
// of its results to the measurement pages, and the window's state while it
// reads (pages in place of the picture, activity text, the "Данные" button).
#pragma once

#include "live/livedata.h"
#include "live/measurementpages.h"
#include "live/readingthread.h"
#include "live/tutclog.h"

#include <QObject>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace morvell {

class TMainWindowService;

class TLiveCycle : public QObject, public TLiveData {
  Q_OBJECT

 public:
  // `pages`: the main window's tab widget the measurement pages go into.
  TLiveCycle(TMainWindowService& main, QTabWidget* pages);
  ~TLiveCycle() override;

  bool CanRead() const override { return true; }
  bool Start() override;
  bool Stop(bool clearDisplay) override;
  // Reading as the user wants it (a run stopped may still be ending its exchange).
  bool IsRunning() const override { return active_; }

  TAddResult AddDevice(int32_t channel, int address) override;
  bool AddIdentified(int32_t channel, int address, const TSensorType& identity) override;
  int Scan(int32_t channel, const std::function<void(int, bool)>& step, int* last) override {
    return reader_.Scan(channel, step, last);
  }
  bool RemoveDevice(int32_t channel, int address) override;
  void Clear() override { reader_.Clear(); }
  int DeviceCount() const override { return reader_.Count(); }

  void SetPause(int ms) override;
  void SetMaskForAll(uint32_t mask) override { reader_.SetMask(mask); }
  bool AddPendingCommand(int command) override { return reader_.AddPending(command); }

  TReadingThread& Reader() { return reader_; }
  // Results drawn since the cycle was made.
  int DrawnCount() const { return drawn_; }

 signals:
  void ResultReady(const morvell::TReadResult& result, quint64 serial);
  void StatusReady(int address, bool ok, quint64 run);
  void ReadFailed(int channel, int address, int error, qint64 whenMs);

 private:
  void OnResult(const TReadResult& result, quint64 serial);
  void OnStatus(int address, bool ok, quint64 run);
  void OnFailed(int channel, int address, int error, qint64 whenMs);
  // The device file of the channel's port has gone (an adapter unplugged).
  void PortWentAway(int channel, const QString& path);
  // On the reading thread: hands a result over and waits until it is drawn.
  void HandOver(const TReadResult& result);
  void SetDataButton(bool reading, bool fixed);
  bool StartReader();
  // A run has ended: the next one starts when reading was asked for meanwhile.
  void ReaderEnded();

  TMainWindowService* main_;
  std::unique_ptr<TMeasurementPages> pages_;
  TReadingThread reader_;
  TTutcLog tutc_;
  std::mutex drawnMutex_;
  std::condition_variable drawnChanged_;
  quint64 handed_ = 0;      // serial of the last result handed over
  quint64 drawnSerial_ = 0; // serial of the last result drawn (or dropped)
  quint64 run_ = 0;         // bumped at every start and stop; stale messages are dropped
  int drawn_ = 0;
  bool active_ = false;
};

}  // namespace morvell
