// One device search pass: every device answering on the PC's serial ports (at
// every line speed) and on the program's network servers, over an address
// range. Library I/O only, no widgets: it runs on whatever thread calls Run
// and reports what it finds through TSearchEvents on that thread.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "io4710.h"

namespace morvell {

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

// Switches `channel` to `speed` and identifies the device at `address`
// (kvGetType's answer, IO_MODEL_NONE: nobody); when nobody answers there the
// port goes back to its former speed. For opening a device found at a speed.
struct TSpeedIdentity {
  int32_t answer = IO_MODEL_NONE;
  TDeviceType identity{};
};
TSpeedIdentity IdentifyAtSpeed(int32_t channel, int address, uint32_t speed);

// What a pass is asked to do, taken from the window and the settings before it starts.
struct TSearchOptions {
  int mask = 0;  // 1: serial ports, 2: network servers
  int firstAddress = 0;
  int lastAddress = 0;
  bool stopOnFirst = true;
  bool everySpeed = false;   // every speed, not only those a device answers a probe at
  int32_t priorityPort = 0;  // the serial port scanned first (0: none)
  int32_t rtsMode = IO_RTS_OFF;
  int32_t timeoutConstant = 0;
  bool serverRunning = false;
  std::vector<QString> servers;
};

// What a pass reports, on the thread that runs it.
class TSearchEvents {
 public:
  virtual ~TSearchEvents() = default;
  // The channels the pass will scan.
  virtual void ChannelCount(int /*count*/) {}
  // A device found; at most kFoundRowLimit rows a pass.
  virtual void Found(const TFoundDevice& /*row*/) {}
  // The devices found so far (listed or not).
  virtual void FoundCount(int /*count*/) {}
  // The channel being scanned, as the main window's channel panel shows it.
  virtual void ChannelText(const QString& /*text*/) {}
  // One address asked.
  virtual void AddressAsked(int /*address*/, bool /*answered*/) {}
  // A scan of one channel (or speed) has ended.
  virtual void ScanEnded() {}
  // What the pass is doing now; an empty text when it is doing nothing shown.
  virtual void Activity(const QString& /*text*/) {}
  // A channel that could not be opened.
  virtual void Error(const QString& /*text*/) {}
};

class TDeviceSearch {
 public:
  TDeviceSearch(TSearchOptions options, TSearchEvents& events) : options_(std::move(options)), events_(events) {}

  // Runs the pass; the number of devices found.
  int Run();
  // One pass without any window, on the calling thread: the first two
  // devices found (the pass ends there), or nothing when fewer answered.
  static std::optional<std::pair<TFoundDevice, TFoundDevice>> FindTwoDevices(const TSearchOptions& options);
  // Ends a running pass after the exchange in progress; from any thread.
  void Stop() { stop_.store(true); }
  bool Stopped() const { return stop_.load(); }

 private:
  struct TEntry {
    QString name;
    int32_t portNumber = 0;
    int32_t canalMode = 0;
  };

  std::vector<TEntry> BuildEntries();
  int TreatEntry(const TEntry& entry, int foundBefore);
  int ScanSpeeds(int32_t channel, int foundBefore);
  int ScanAddresses(int32_t channel, const QString& serverName, int foundBefore);

  const TSearchOptions options_;
  TSearchEvents& events_;
  std::atomic<bool> stop_{false};
  int rowsSent_ = 0;
};

}  // namespace morvell
