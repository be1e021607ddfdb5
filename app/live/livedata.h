// What the main window needs of the live data cycle: its device list,
// starting and stopping the reading, the pause, the data mask and the
// pending command. The reading itself is installed with
// TfmMain::SetLiveData; until then TDeviceList keeps the list and reading
// cannot be started.
#pragma once

#include "io4710.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

namespace morvell {

enum class TAddResult { Added, NoAnswer, AlreadyListed };

// Pending commands handed to the reading thread with the next read.
inline constexpr int kPendingClearLatchTU = 1;
inline constexpr int kPendingClearProcessorError = 2;

class TLiveData {
 public:
  virtual ~TLiveData();
  // False while the program has no reading cycle ("Данные" stays disabled).
  virtual bool CanRead() const = 0;
  virtual bool Start() = 0;
  // Stops the reading (clearing the pages when asked); true when it ran.
  virtual bool Stop(bool clearDisplay) = 0;
  virtual bool IsRunning() const = 0;

  // The device list (main thread only).
  virtual TAddResult AddDevice(int32_t channel, int address) = 0;
  // Lists a device whose identity was already read (a search found it);
  // false for a listed pair or a full list.
  virtual bool AddIdentified(int32_t channel, int address, const TSensorType& identity) = 0;
  // Empties the list and lists every transducer answering at 0..254 on
  // `channel`; `step` gets (address, answered) after each address. Returns
  // the count; `last` the last address listed. The cycle must be stopped.
  virtual int Scan(int32_t channel, const std::function<void(int, bool)>& step, int* last) = 0;
  virtual bool RemoveDevice(int32_t channel, int address) = 0;
  virtual void Clear() = 0;
  virtual int DeviceCount() const = 0;

  // Pause between two reads, taken by the running cycle at once.
  virtual void SetPause(int ms) = 0;
  virtual void SetMaskForAll(uint32_t mask) = 0;
  // Adds a pending command (several accumulate until a read carries them),
  // bound to the devices listed now; false when none is listed. A command
  // whose devices all leave the list is dropped with a message.
  virtual bool AddPendingCommand(int command) = 0;
};

// The device list without a reading cycle.
class TDeviceList : public TLiveData {
 public:
  static constexpr int kCapacity = 32;

  bool CanRead() const override { return false; }
  bool Start() override { return false; }
  bool Stop(bool) override { return false; }
  bool IsRunning() const override { return false; }
  TAddResult AddDevice(int32_t channel, int address) override;
  bool AddIdentified(int32_t channel, int address, const TSensorType& identity) override;
  int Scan(int32_t channel, const std::function<void(int, bool)>& step, int* last) override;
  bool RemoveDevice(int32_t channel, int address) override;
  void Clear() override { devices_.clear(); }
  int DeviceCount() const override { return static_cast<int>(devices_.size()); }
  void SetPause(int) override {}
  void SetMaskForAll(uint32_t) override {}
  bool AddPendingCommand(int command) override {
    pending_ |= command;
    return true;
  }
  int PendingCommands() const { return pending_; }

 private:
  struct TEntry {
    int32_t channel;
    int address;
  };
  std::vector<TEntry> devices_;
  int pending_ = 0;
};

}  // namespace morvell
