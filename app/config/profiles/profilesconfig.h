// The profile configuration of a transducer: what its profile journal
// records, how often, and when it stops; kept in the settings, read from
// and written to the device, and the decoder of a profile-journal record
// into grid cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io4710/api.h"
#include "io4710/identity.h"
#include "profilecommands.h"
#include "profilesettings.h"

namespace morvell {

class TProfilesConfig {
 public:
  // Results of WriteToDevice.
  enum { kWritten = 0, kWriteFailed = 1, kReadBackFailed = 2, kReadBackDiffers = 3 };
  // Field numbers of the decoder besides the profile fields 0..20.
  static constexpr int kTimeField = -1;
  static constexpr int kIncompleteField = -2;
  static constexpr int kIncompleteBit = 32;  // NextField's answer for the incompleteness byte
  static constexpr int kEnd = -1;            // NextField's answer after it

  TProfilesConfig() = default;
  virtual ~TProfilesConfig() = default;

  virtual bool IsEqual(const TProfilesConfig& other) const;
  virtual void SaveToSettings(TIntegerSettings& settings) const;
  virtual void LoadFromSettings(const TIntegerSettings& settings);
  virtual void Clear();
  // 0 written and verified, 1 a write failed (or the values cannot travel
  // to the device: nothing is sent then), 2 the read-back failed, 3 it differs.
  virtual int WriteToDevice(io_handle_t channel, int32_t address, uint32_t password);
  // 0: the five values replaced by the device's; 1: failure, values unchanged.
  virtual int ReadFromDevice(io_handle_t channel, int32_t address);
  virtual int ColumnCount() const;

  // Type mask 1, interval type 0, record interval 1, no stop, no records after stop.
  void SetDefaults();

  const TProfileValues& Values() const { return values_; }
  void SetValues(const TProfileValues& values) { values_ = values; }
  // The device's identity, for the frequency conversion.
  void SetIdentity(const TSensorType& identity) { identity_ = identity; }
  const TSensorType& Identity() const { return identity_; }

  // Grid columns after the number column: "Время" with interval type 1,
  // the set fields in ascending bit order, "Бит неполноты".
  std::vector<std::string> ColumnNames() const;
  // Pixels of column `column` (0-based among ColumnNames); 0 outside.
  int ColumnWidth(int column) const;
  // Bytes of one record under this configuration.
  size_t RecordSize() const;

  // Decoding: BeginRecord, then FieldText and NextField once per column.
  // The record is not owned and must outlive the decoding; no byte beyond
  // `size` is read (a field that does not fit gives an empty text).
  void BeginRecord(const uint8_t* record, size_t size);
  int NextField();
  std::string FieldText() const;
  // All cells of one record, in column order.
  std::vector<std::string> RecordCells(const uint8_t* record, size_t size);

 private:
  uint32_t EffectiveMask() const;

  int currentField_ = kIncompleteField;
  size_t currentSize_ = 0;
  int currentBit_ = 33;
  size_t currentOffset_ = 0;
  const uint8_t* record_ = nullptr;
  size_t recordSize_ = 0;
  TSensorType identity_{};
  TProfileValues values_;
};

}  // namespace morvell
