#pragma once
// The transducer's journals: one store of fixed-size records per archive
// kind, kept as the device memory keeps them (records by slot, a count of
// records written since the last clear, a wrap bit once every slot holds a
// record), with the information block command 30 answers.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "devices/transducer/device_clock.h"
#include "line/bytes.h"

namespace morvell::sim::transducer {

inline constexpr size_t kArchiveInfoSize = 15;
// The most slots a store may have. The information's capacity word has 15
// bits: a store beyond 32767 slots announces 32767 and the true count of
// records written (up to 65535 before it wraps), the largest journal a
// reader can be handed.
inline constexpr uint32_t kMaxArchiveSlots = 0x10000;
inline constexpr uint32_t kCapacityWordMax = 0x7FFF;

class Archive {
 public:
  Archive(uint8_t recordSize, uint32_t capacity, DeviceTime stamp);

  uint8_t recordSize() const { return recordSize_; }
  uint32_t capacity() const { return capacity_; }
  uint16_t written() const { return static_cast<uint16_t>(written_); }
  bool wrapped() const { return wrapped_; }
  // Records that hold data: every slot once wrapped, else those written.
  uint32_t valid() const { return wrapped_ ? capacity_ : written_; }

  // Writes one record into the next slot, wrapping at the capacity.
  void append(const uint8_t* record);
  // Empties the archive (unless a fault keeps records), stamped with the
  // device time; the clear method stays.
  void clear(const DeviceTime& now);
  // `count` records from slot `first`; nothing when they lie beyond the capacity.
  std::optional<Bytes> read(uint32_t first, uint32_t count) const;
  // The 15 bytes of command 30.
  Bytes info() const;

  // Seed settings. `empty` forgets every record, faults or not.
  void empty();
  void setWrapped(bool wrapped) { wrapped_ = wrapped && capacity_ > 0; }
  // The count of command 30 (the next slot to be written); false beyond the capacity.
  bool setWritten(uint16_t count) { return count < capacity_ ? (written_ = count, true) : false; }
  // The clear method command 29 enforces, which is also the clear level the
  // information shows (byte 14): refused, the reset password in bytes 1-4,
  // or always taken.
  enum ClearMethod : uint8_t { kClearRefused = 0, kClearByPassword = 1, kClearAlways = 2 };
  uint8_t clearMethod() const { return clearMethod_; }
  // False for a number that is no method.
  bool setClearMethod(uint8_t method) {
    if (method > kClearAlways) return false;
    clearMethod_ = method;
    return true;
  }
  // Whether command 29 with the value `given` may clear, the reset password
  // being `resetPassword`.
  bool clearTaken(uint32_t given, uint32_t resetPassword) const {
    return clearMethod_ == kClearAlways || (clearMethod_ == kClearByPassword && given == resetPassword);
  }
  // Faults: a clear leaves this many of the records behind; the information
  // announces this count instead of the true one.
  void setClearKeeps(uint16_t records) { clearKeeps_ = records; }
  void setAnnounced(std::optional<uint16_t> count) { announced_ = count; }
  // Fault: the flash chip reads erased, the information is all 0xFF.
  void setErased(bool erased) { erased_ = erased; }

 private:
  uint8_t recordSize_;
  uint32_t capacity_;
  Bytes memory_;  // capacity x record size
  uint32_t written_ = 0;  // below the capacity
  bool wrapped_ = false;
  uint8_t clearMethod_ = kClearAlways;
  DeviceTime stamp_;
  uint16_t clearKeeps_ = 0;
  std::optional<uint16_t> announced_;
  bool erased_ = false;
};

// Every kind the device keeps, with the record sizes and capacities of this
// firmware; the events and accumulation journals start with records.
class ArchiveStore {
 public:
  explicit ArchiveStore(const DeviceTime& now);

  Archive* find(uint8_t kind);
  const Archive* find(uint8_t kind) const;
  // Replaces a kind's archive with an empty one of another shape.
  void reshape(uint8_t kind, uint8_t recordSize, uint32_t capacity, const DeviceTime& now);
  // Writes `count` records made up for the kind (events, accumulation,
  // power on/off, access, or a counting pattern for the others), the last
  // one dated `end`.
  void fill(uint8_t kind, uint16_t count, DeviceClock::Clock::time_point end);

  // The layouts of a variant, remade with their starting records when the
  // layout changes: variant 0x18, and variant 0x17 from version 10, keep the
  // energy of every tariff (`tariffs` of them) in one record; the others one
  // 20-byte record per tariff; variants 0x05 and 0x21 keep 13-byte events and
  // 9-byte power on/off records with timestamps and checksums.
  void fitToVariant(uint8_t variant, uint8_t version, uint8_t tariffs, const DeviceClock& clock,
                    DeviceClock::Clock::time_point host);

  // The records the profile journal (kind 16) is filled with, record i of
  // count, the last one at the end; they are taken when their size is the store's.
  using RecordMaker = std::function<Bytes(uint32_t i, uint32_t count, DeviceClock::Clock::time_point end)>;
  void setProfileRecords(RecordMaker maker) { profileRecords_ = std::move(maker); }

  // Every kind kept, in kind order.
  const std::map<uint8_t, Archive>& all() const { return archives_; }

  // The device's word for 50 Hz, written into the made-up event records (the
  // frequency scale depends on the model: 2457600 / word, or word × 0.001).
  void setFrequencyWord(uint16_t word) { frequencyWord_ = word; }

  // Monthly tariff zone words (commands 27/28), January first.
  std::array<int16_t, 12>& tariffZones() { return tariffZones_; }

 private:
  // Energy records of every tariff (archive_layouts.cpp).
  void fitEnergyJournals(uint8_t allTariffs, const DeviceClock& clock, DeviceClock::Clock::time_point host);
  void fillAllTariffs(Archive& a, uint8_t kind, uint16_t count, DeviceClock::Clock::time_point end);

  std::map<uint8_t, Archive> archives_;
  std::array<int16_t, 12> tariffZones_{};
  uint8_t allTariffs_ = 0;  // tariffs of one energy record; 0: a record per tariff
  uint16_t frequencyWord_ = 49152;  // 2457600 / 50
  RecordMaker profileRecords_;
};

}  // namespace morvell::sim::transducer
