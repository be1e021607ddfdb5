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

// One row of the found-device table.
struct TFoundDevice {
  TDeviceType identity{};
  int32_t answer = 0;  // kvGetType's result: 0x4710, 0x0517 or 0x3700
  int typeCode = 0;
  int32_t portNumber = 0;
  uint32_t speed = 0;  // 0 for a network row
  int32_t canalMode = 0;
  int address = 0;
  int32_t serial = 0;
  QString displayName;   // "ПЦ 4710-5-3.1", "RK 3742-1.1"
  QString channelText;   // the port's name with the speed, or "NET:" and the server's
  QString serverName;    // network rows: the server it answered through
  int32_t channel = -1;  // set when the row is opened
};

// Registers "TfmFindDevice" and the command that opens it ("Поиск устройств").
void RegisterFindDeviceWindow(TWindowRegistry& registry);

// Switches `channel` to `speed`, identifies the device at `address` and, when
// it answers, makes that speed the working channel's and opens the device:
// a transducer into the device list with reading started, a module's window.
void OpenFoundDevice(int32_t channel, int address, uint32_t speed);

// Runs one search pass without showing the window; the first two devices
// found, or false (with the message) when fewer than two answered.
bool FindTwoDevices(TFoundDevice& first, TFoundDevice& second);

// A row from what kvGetType answered (`answer` 0x4710, 0x0517 or 0x3700) at
// `address` on a channel: its port's name, number, canal mode and speed.
// `serverName` is given for a network channel.
TFoundDevice MakeFoundDevice(const TDeviceType& identity, int32_t answer, int address, const QString& portName,
                             int32_t portNumber, int32_t canalMode, uint32_t speed, const QString& serverName = {});
// The list line of a row: name, serial number, address, channel and type
// name; the columns are its pieces between the separators.
QString FoundDeviceLine(const TFoundDevice& row);
QStringList FoundDeviceColumns(const TFoundDevice& row);

// The addresses one scan asks, in order: `first` to `last`, never the
// broadcast address.
std::vector<int> SearchAddresses(int first, int last);

// An address edit's text checked: a text that is not 1 to 4 hex digits gives
// way to `badText`; the value is the text's, or `defaultValue` when empty.
struct TAddressText {
  QString text;
  int value = 0;
};
TAddressText CheckAddressText(const QString& text, const char* badText, int defaultValue);

// The found-device table holds this many rows; devices found beyond them are
// counted but not listed.
inline constexpr int kFoundRowLimit = 64;
// Network servers a pass takes, at most.
inline constexpr int kNetworkEntryLimit = 32;
// Line speeds a serial port is scanned at, in order.
inline constexpr uint32_t kSearchSpeeds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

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

  // The pass without the window, for FindTwoDevices.
  bool FindTwo(TFoundDevice& first, TFoundDevice& second);

  const std::vector<TFoundDevice>& Rows() const { return rows_; }
  // Makes the row's channel the working channel and opens its device; false
  // (after the message) when the channel did not open.
  bool OpenRow(int index);

  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  struct TEntry {
    QString name;
    int32_t portNumber = 0;
    int32_t canalMode = 0;
  };
  struct TPassOptions {
    int mask = 0;
    int firstAddress = 0;
    int lastAddress = 0;
    bool stopOnFirst = true;
    bool everySpeed = false;
    int32_t priorityPort = 0;
    int32_t rtsMode = 3;
    int32_t timeoutConstant = 0;
    bool serverRunning = false;
    std::vector<QString> servers;
  };

  void FindButtonClick();
  void AddressChanged(QLineEdit* edit, const char* badText, int defaultValue, bool minimum);
  void ClearResults();
  void SetListActive(bool active);
  void RememberChannelA();
  TPassOptions PassOptions() const;
  void FinishPass(int found);
  void AddRow(const TFoundDevice& row);
  void ShowFoundCount(int found);

  // The worker's side: library I/O only; what it finds reaches the window
  // through posted calls.
  int RunPass(const TPassOptions& options);
  std::vector<TEntry> BuildEntries(const TPassOptions& options);
  int TreatEntry(const TEntry& entry, const TPassOptions& options, int foundBefore);
  int ScanSpeeds(int32_t channel, const TPassOptions& options, int foundBefore);
  int ScanAddresses(int32_t channel, const TPassOptions& options, const QString& serverName, int foundBefore);
  bool Stopped() const { return stop_.load(); }
  template <class F>
  void Post(F&& f);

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
  bool passRan_ = false;  // the last pass had channels to scan
  int rowsSent_ = 0;      // the worker's rows of the running pass
};

}  // namespace morvell
