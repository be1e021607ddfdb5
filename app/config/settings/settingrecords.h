// The records of the setpoint and telecontrol editor, as the program builds
// them and the device stores them: sixteen setting records, one logic record
// per telecontrol output and, on the discrete module, an alarm-clock time per
// setting. The type lists, the wire form of the type byte, the value
// conversions and the alarm-clock fields. Plain C++ over the library's
// conversions.
#pragma once

#include "io4710.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace morvell::settings {

inline constexpr int kSettingCount = 16;
inline constexpr int kRecordSize = 9;
inline constexpr int kAlarmTimeSize = 7;
inline constexpr uint8_t kModuleVariant = 0xCB;  // the discrete module as the editor's identity names it

using TSetting = std::array<uint8_t, kRecordSize>;
using TTU = std::array<uint8_t, kRecordSize>;
using TModbusTimeBytes = std::array<uint8_t, kAlarmTimeSize>;

// Whose records: the value conversions and the type lists differ.
enum class TSettingDevice { Transducer, Model517, Module };
TSettingDevice SettingDeviceOf(const TSensorType& identity);
// The identity the discrete module hands the editor: model 0x4710, variant
// 0xCB, six telesignals, three telecontrol outputs.
TSensorType ModuleSettingIdentity();

// Setting record fields (byte 0 number, 1 type, 2-3 value, 4-5 delay in
// 1/256 s, 6-7 kept, 8 action: 1 on, 0 off).
inline int TypeOf(const TSetting& s) { return s[1]; }
uint16_t ValueOf(const TSetting& s);
void SetValue(TSetting& s, uint16_t raw);
uint16_t DelayOf(const TSetting& s);
void SetDelay(TSetting& s, uint16_t delay);
// The telecontrol output record: byte 0 number, then the NOT, AND and OR
// masks (bit k = setting k + 1) and the hold time in 1/256 s.
enum class TMask { Not = 1, And = 3, Or = 5 };
uint16_t MaskOf(const TTU& tu, TMask mask);
void SetMaskBit(TTU& tu, TMask mask, int bit, bool on);
uint16_t HoldTimeOf(const TTU& tu);
void SetHoldTime(TTU& tu, uint16_t holdTime);

// The type names of the device's list, index = type (UTF-8).
const std::vector<std::string>& TypeNames(TSettingDevice device);
// Types whose value is no number (telesignals, the module's alarm clock):
// the value field is disabled and 0.
bool HasNoValue(TSettingDevice device, int type);
// The module's alarm-clock type.
inline constexpr int kAlarmClockType = 7;

// The record as it goes to the device (byte 1 in its wire form), and a record
// read from the device in the editor's form.
TSetting ToWire(TSettingDevice device, const TSetting& s);
TSetting FromWire(TSettingDevice device, const TSetting& s);

// The value as shown for a raw code of the type, and the raw code of a shown
// value: scaled, then taken into 0..65535. `corrected` is the shown value of
// the code that was kept (differs from `shown` only when it was clamped).
double ShownFromRaw(TSettingDevice device, int type, uint16_t raw);
struct TRawValue {
  uint16_t raw = 0;
  double corrected = 0;
  bool clamped = false;
};
TRawValue RawFromShown(TSettingDevice device, int type, double shown);

// The alarm-clock time (the packed time): the date and time shown, with the
// fallbacks for fields that make no valid date or time, and the edits.
struct TAlarmShown {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
TAlarmShown AlarmShownOf(const TModbusTimeBytes& time);
void SetAlarmDate(TModbusTimeBytes& time, int year, int month, int day);
void SetAlarmTime(TModbusTimeBytes& time, int hour, int minute, int second, int millisecond);

}  // namespace morvell::settings
