/*
 * Keeps the five profile values, moves them between a settings store and the device, and decodes
 * profile-journal records into grid cells. A write sends two parts of command 48 and then verifies
 * them by reading back with command 49 into a separate object. The column methods and the decoder
 * share one layout derived from the values: an 8-byte time when interval type is 1, then each
 * field whose bit is set in the mask limited to bits 0..20, in ascending order, then one
 * incompleteness byte. The decoder keeps a cursor (field, bit, offset, size) that BeginRecord
 * resets and NextField advances; FieldText reads the field under that cursor.
 */
#include "profilesconfig.h"

#include "io4710/commands.h"
#include "core/littleendian.h"
#include "core/modbustime.h"
#include "plaintext.h"
#include "profilefields.h"

namespace morvell {

namespace {

// (1 << 21) - 1 = 0x1FFFFF, so bits 21..31 of the type mask drop out of the layout; a mask of
// 0xFFE00000 | 1 << 17 yields only Freq.
constexpr uint32_t kFieldBits = (1u << kProfileFieldCount) - 1;
constexpr size_t kTimeBytes = 8;  // the packed time and an unused byte

std::string IncompleteText(uint8_t flags) {
  std::string bits;
  // Bits are written most significant first: 0x05 gives "00000101", and the whole text is "
  // 0x5(0b00000101)".
  for (int bit = 7; bit >= 0; --bit) bits += (flags >> bit) & 1 ? '1' : '0';
  return plain::FormatC(" 0x%hX(0b", static_cast<unsigned short>(flags)) + bits + ")";
}

std::string TelecontrolText(uint8_t telecontrol, uint8_t telesignal) {
  return std::string(kTelecontrolLabel) + plain::FormatC(" 0x%hX", static_cast<unsigned short>(telecontrol)) + "," +
         kTelesignalLabel + plain::FormatC(" 0x%hX", static_cast<unsigned short>(telesignal));
}

}  // namespace

// Only the five values are compared; the identity and the decoder cursor are ignored, so a
// read-back object with a default identity can still match.
bool TProfilesConfig::IsEqual(const TProfilesConfig& other) const { return values_ == other.values_; }

void TProfilesConfig::SaveToSettings(TIntegerSettings& s) const {
  s.WriteInteger(kSettingProfilesTypeMask, values_.typeMask);
  s.WriteInteger(kSettingProfilesIntervalType, values_.intervalType);
  s.WriteInteger(kSettingProfilesRecordInterval, values_.recordInterval);
  s.WriteInteger(kSettingProfilesStopSetting, values_.stopSetpointMask);
  s.WriteInteger(kSettingRecordAfterStop, values_.recordsAfterStop);
}

void TProfilesConfig::LoadFromSettings(const TIntegerSettings& s) {
  // A missing name gives 0. A stored value outside 32 bits keeps only its low 32 bits through the
  // cast.
  values_.typeMask = static_cast<uint32_t>(s.ReadInteger(kSettingProfilesTypeMask, 0));
  values_.intervalType = static_cast<uint32_t>(s.ReadInteger(kSettingProfilesIntervalType, 0));
  values_.recordInterval = static_cast<uint32_t>(s.ReadInteger(kSettingProfilesRecordInterval, 0));
  values_.stopSetpointMask = static_cast<uint32_t>(s.ReadInteger(kSettingProfilesStopSetting, 0));
  values_.recordsAfterStop = static_cast<uint32_t>(s.ReadInteger(kSettingRecordAfterStop, 0));
}

void TProfilesConfig::Clear() { values_ = TProfileValues{}; }

void TProfilesConfig::SetDefaults() {
  values_ = TProfileValues{};
  values_.typeMask = 1;
  values_.recordInterval = 1;
}

// The order matters: the fit check comes before anything is sent, part 1 goes before part 2, and
// the read-back goes into a separate object so values_ stays untouched when it fails.
int TProfilesConfig::WriteToDevice(io_handle_t channel, int32_t address, uint32_t password) {
  // A value that would be cut on its way must not reach the device as another.
  if (!ProfileValuesFitDevice(values_)) return kWriteFailed;
  uint8_t parameters[kParameterBlockSize];
  BuildProfilesWritePart1(values_, parameters);
  // A null answer with length 0 means no answer is read for the write.
  if (!ipcCmdRun(channel, address, kCommandProfilesWrite, parameters, nullptr, 0, kProfilesWritePreFlags, password))
    return kWriteFailed;
  BuildProfilesWritePart2(values_, parameters);
  if (!ipcCmdRun(channel, address, kCommandProfilesWrite, parameters, nullptr, 0, kProfilesWritePreFlags, password))
    return kWriteFailed;
  TProfilesConfig readBack;
  if (readBack.ReadFromDevice(channel, address) != 0) return kReadBackFailed;
  return IsEqual(readBack) ? kWritten : kReadBackDiffers;
}

int TProfilesConfig::ReadFromDevice(io_handle_t channel, int32_t address) {
  uint8_t parameters[kParameterBlockSize] = {};
  uint8_t answer[kProfilesReadAnswerSize] = {};
  // values_ is assigned only after the command succeeds, so a failure leaves it as it was.
  if (!ipcCmdRun(channel, address, kCommandProfilesRead, parameters, answer, kProfilesReadAnswerSize, 0, 0)) return 1;
  values_ = ParseProfilesReadAnswer(answer);
  return 0;
}

uint32_t TProfilesConfig::EffectiveMask() const { return values_.typeMask & kFieldBits; }

int TProfilesConfig::ColumnCount() const {
  // Example: a mask of Ia | Pasum | TUTC with interval type 1 gives 3 fields + 1 time column + 1
  // incompleteness column = 5.
  return __builtin_popcount(EffectiveMask()) + (values_.intervalType == 1 ? 1 : 0) + 1;
}

std::vector<std::string> TProfilesConfig::ColumnNames() const {
  std::vector<std::string> names;
  if (values_.intervalType == 1) names.emplace_back(kProfileTimeHeader);
  for (int bit = 0; bit < kProfileFieldCount; ++bit)
    if (EffectiveMask() >> bit & 1) names.emplace_back(ProfileField(bit).header);
  names.emplace_back(kProfileIncompleteHeader);
  return names;
}

// The method walks the same order as ColumnNames, counting `column` down through the set bits.
// Example: mask bits 0, 18 and 20 with time, column 3: after the time column it becomes 2, bit 0
// takes it to 1, bit 18 to 0, and bit 20 returns 104.
int TProfilesConfig::ColumnWidth(int column) const {
  if (column < 0 || column >= ColumnCount()) return 0;
  if (values_.intervalType == 1) {
    if (column == 0) return kProfileTimeWidth;
    --column;
  }
  for (int bit = 0; bit < kProfileFieldCount; ++bit) {
    if (!(EffectiveMask() >> bit & 1)) continue;
    // The post-decrement compares before it counts down, so the field whose turn hits 0 is the one
    // chosen.
    if (column-- == 0) return bit == kProfileTelecontrolBit ? kProfileTelecontrolWidth : kProfileFieldWidth;
  }
  // Reached only for the last column, because the range check above already rejected anything
  // beyond it.
  return kProfileIncompleteWidth;
}

size_t TProfilesConfig::RecordSize() const {
  // Example: time, Ia, Pasum and TUTC give 8 + 2 + 4 + 2, plus 1 incompleteness byte = 17.
  size_t size = values_.intervalType == 1 ? kTimeBytes : 0;
  for (int bit = 0; bit < kProfileFieldCount; ++bit)
    if (EffectiveMask() >> bit & 1) size += static_cast<size_t>(ProfileField(bit).bytes);
  return size + 1;
}

// A null record forces a size of 0, so every FieldText call returns an empty text. With a time
// column the cursor starts on the 8 time bytes at offset 0, and a currentBit_ of -1 makes the next
// search start at bit 0.
void TProfilesConfig::BeginRecord(const uint8_t* record, size_t size) {
  record_ = record;
  recordSize_ = record ? size : 0;
  currentOffset_ = 0;
  currentBit_ = -1;
  if (values_.intervalType == 1) {
    currentField_ = kTimeField;
    currentSize_ = kTimeBytes;
  } else {
    currentSize_ = 0;
    // With currentSize_ at 0, NextField places the first set field, or the incompleteness byte, at
    // offset 0.
    NextField();
  }
}

int TProfilesConfig::NextField() {
  // The incompleteness step sets currentBit_ to 33, so later calls return kEnd and leave the
  // cursor alone. The default of 33 means a config that was never given BeginRecord ends at once.
  if (currentBit_ > kIncompleteBit) return kEnd;
  for (int bit = currentBit_ + 1; bit < kProfileFieldCount; ++bit) {
    if (!(EffectiveMask() >> bit & 1)) continue;
    // The offset is advanced by the previous field's size before the cursor moves to the new
    // field.
    currentOffset_ += currentSize_;
    currentField_ = bit;
    currentBit_ = bit;
    currentSize_ = static_cast<size_t>(ProfileField(bit).bytes);
    return bit;
  }
  currentOffset_ += currentSize_;
  currentField_ = kIncompleteField;
  currentSize_ = 1;
  currentBit_ = kIncompleteBit + 1;
  return kIncompleteBit;
}

std::string TProfilesConfig::FieldText() const {
  // Checking the offset before comparing the size with the remainder keeps the subtraction from
  // wrapping. Example: a 16-byte record under a 17-byte layout puts the incompleteness byte at
  // offset 16 with size 1, and 1 > 0 gives an empty text.
  if (!record_ || currentOffset_ > recordSize_ || currentSize_ > recordSize_ - currentOffset_) return {};
  const uint8_t* p = record_ + currentOffset_;
  if (currentField_ == kTimeField) return plain::ShortDateTime(morvell::UnpackModbusTime(p));
  if (currentField_ == kIncompleteField) return IncompleteText(p[0]);
  if (currentField_ < 0 || currentField_ >= kProfileFieldCount) return {};
  const TProfileField& field = ProfileField(currentField_);
  // Every field is at least 2 bytes, so this 16-bit read stays inside the size the bounds check
  // above allowed.
  const uint16_t word = morvell::LoadLe16(p);
  switch (field.display) {
    case TProfileDisplay::kCurrent:
      // Current and voltage read the word as unsigned, while active and reactive power sign-extend
      // it: 0xFFFF shows as 65.535 for a current but -0.1 for an active power.
      return plain::PhaseCurrentText(word);
    case TProfileDisplay::kVoltage:
      return plain::VoltageText(word);
    case TProfileDisplay::kActivePower:
      return plain::ActivePowerText(static_cast<int16_t>(word));
    case TProfileDisplay::kReactivePower:
      return plain::ReactivePowerText(static_cast<int16_t>(word));
    case TProfileDisplay::kFrequency:
      // The conversion takes identity_, so SetIdentity must come before decoding for the text to
      // match the device.
      return plain::FormatC("%3.3f", datGetTrueFreq(word, &identity_));
    case TProfileDisplay::kPowerSum:
      // Pasum and Prsum read all 4 bytes as signed: C7 CF FF FF is -12345 and gives "-123.45".
      return plain::ActivePower05Text(static_cast<int32_t>(morvell::LoadLe32(p)));
    case TProfileDisplay::kTelecontrol:
      return TelecontrolText(p[0], p[1]);
  }
  return {};
}

// The method always returns ColumnCount cells, even for a short or null record. The NextField call
// after the last column only moves the cursor to kEnd.
std::vector<std::string> TProfilesConfig::RecordCells(const uint8_t* record, size_t size) {
  std::vector<std::string> cells;
  const int columns = ColumnCount();
  cells.reserve(static_cast<size_t>(columns));
  BeginRecord(record, size);
  for (int column = 0; column < columns; ++column) {
    cells.push_back(FieldText());
    NextField();
  }
  return cells;
}

}  // namespace morvell
