// The device search window: every device answering on the PC's serial ports
// (at every line speed) and on the program's network servers, over an
// address range; opening a found device as the working channel's device.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "devices/devicesearch.h"
#include "io4710.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace morvell {

class TWorker;

class TWindowRegistry;

// Registers "TfmFindDevice" and the command that opens it ("Поиск устройств").
void RegisterFindDeviceWindow(TWindowRegistry& registry);

// Switches `channel` to `speed`, identifies the device at `address` (the
// exchange on a worker, IdentifyAtSpeed) and, when it answers, makes that
// speed the working channel's and opens the device: a transducer into the
// device list with reading started, a module's window.
void OpenFoundDevice(int32_t channel, int address, uint32_t speed);

// One search pass (TDeviceSearch::FindTwoDevices, on a worker) with the
// stored search settings and no window; the first two devices found, or
// false (with the message) when fewer than two answered. The working
// channel is given back afterwards.
bool FindTwoDevices(TFoundDevice& first, TFoundDevice& second);
// The same in steps, for a window that runs the pass on its own worker:
// BeginTwoDeviceSearch stops the reading and frees channels A and B (main
// thread) and gives the stored search options, or nothing (with the message)
// when no channel kind is chosen; the pass is TDeviceSearch::FindTwoDevices;
// EndTwoDeviceSearch names a failed search and gives the working channel back.
std::optional<TSearchOptions> BeginTwoDeviceSearch();
void EndTwoDeviceSearch(bool found);

class TfmFindDevice : public QDialog {
  Q_OBJECT

 public:
  explicit TfmFindDevice(QWidget* parent = nullptr);
  ~TfmFindDevice() override;

  // The command "Поиск устройств": fills the window for `channel` (channel A)
  // and shows it modally.
  void ShowSearchWindow(int32_t channel);
  // The filling alone.
  void Prepare(int32_t channel);

  // One search pass with the options as they stand; the number of devices
  // found. Returns once the pass has ended or was stopped.
  int SearchPass();
  bool Searching() const { return searching_; }
  // Ends a running search after the exchange in progress.
  void StopSearch();

  const std::vector<TFoundDevice>& Rows() const { return rows_; }
  // Makes the row's channel the working channel and opens its device; false
  // (after the message) when the channel did not open.
  bool OpenRow(int index);

  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void FindButtonClick();
  void AddressChanged(QLineEdit* edit, const char* badText, int defaultValue, bool minimum);
  void ClearResults();
  void SetListActive(bool active);
  void RememberChannelA();
  TSearchOptions PassOptions() const;
  void FinishPass(int found);
  void AddRow(const TFoundDevice& row);
  void ShowFoundCount(int found);

  bool Stopped() const { return stop_.load(); }

  QLineEdit* minAddress_ = nullptr;
  QLineEdit* maxAddress_ = nullptr;
  QPushButton* findButton_ = nullptr;
  QSpinBox* cycleCount_ = nullptr;
  QCheckBox* firstFind_ = nullptr;
  QCheckBox* longFind_ = nullptr;
  QCheckBox* selectCom_ = nullptr;
  QCheckBox* selectNet_ = nullptr;
  QLabel* channelCount_ = nullptr;
  QLabel* deviceCount_ = nullptr;
  QTableWidget* boxData_ = nullptr;
  QPushButton* exitButton_ = nullptr;

  std::vector<TFoundDevice> rows_;
  int32_t rememberedPort_ = 0;
  bool channelAWasOpen_ = false;
  bool closedByOpening_ = false;
  bool searching_ = false;
  bool editing_ = false;
  std::optional<int> pendingClose_;
  std::unique_ptr<TWorker> worker_;
  std::atomic<bool> stop_{false};
  TDeviceSearch* search_ = nullptr;  // the running pass, on the worker
  bool passRan_ = false;  // the last pass had channels to scan
};

}  // namespace morvell
