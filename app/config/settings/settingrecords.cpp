/*
 * Reads and writes fixed-offset little-endian words in setting records (TSetting) and output
 * records (TTU). ToWire and FromWire map the window's type numbering to and from the wire form,
 * which marks a telesignal with 0x80 plus an input index and an alarm clock with 0x81.
 * ShownFromRaw and RawFromShown convert between shown quantities and 16-bit codes for each device
 * kind. The last functions pack and unpack the alarm date and time bytes. For telesignal types,
 * FromWire undoes ToWire: transducer type 17 goes out as byte 1 = 0x80 with byte 2 = 2, and comes
 * back as 2 + 15 = 17.
 */
#include "settingrecords.h"

#include "core/littleendian.h"

#include <algorithm>
#include <cmath>

namespace morvell::settings {
namespace {

// Type bytes used on the wire in place of the window's type numbers.
constexpr uint8_t kTelesignalWire = 0x80, kAlarmClockWire = 0x81;
constexpr int kFirstTelesignal = 15, kLastTelesignal = 22;  // a transducer's "ТС1".."ТС8"
constexpr double kFrequencyConstant = 2457600.0;           // periods of the 2.4576 MHz clock

bool IsTransducerTelesignal(int type) { return type >= kFirstTelesignal && type <= kLastTelesignal; }
// Types 11..14 are the zero-sequence current and voltage, and they scale like types 1..4.
bool IsCurrent(int t) { return t == 1 || t == 2 || t == 11 || t == 12; }
bool IsVoltage(int t) { return t == 3 || t == 4 || t == 13 || t == 14; }
bool IsPower(int t) { return t >= 5 && t <= 8; }
bool IsFrequency(int t) { return t == 9 || t == 10; }

}  // namespace

// The module variant is checked first; any other identity is Model517 when Is517Model returns 1,
// else Transducer.
TSettingDevice SettingDeviceOf(const TSensorType& identity) {
  if (identity.variant == kModuleVariant) return TSettingDevice::Module;
  if (Is517Model(&identity, 0) == 1) return TSettingDevice::Model517;
  return TSettingDevice::Transducer;
}

TSensorType ModuleSettingIdentity() {
  TSensorType identity{};
  identity.model = 0x4710;
  identity.variant = kModuleVariant;
  // Six telesignals, matching the module's type names ТС1..ТС6.
  identity.telesignalCount = 6;
  identity.telecontrolCount = 3;
  return identity;
}

// Record layout: byte 1 is the type, bytes 2..3 the value, bytes 4..5 the delay, all words
// little-endian.
uint16_t ValueOf(const TSetting& s) { return LoadLe16(&s[2]); }
void SetValue(TSetting& s, uint16_t raw) { StoreLe16(&s[2], raw); }
uint16_t DelayOf(const TSetting& s) { return LoadLe16(&s[4]); }
void SetDelay(TSetting& s, uint16_t delay) { StoreLe16(&s[4], delay); }

// Each TMask value is the byte offset of its 16-bit mask word in the output record.
uint16_t MaskOf(const TTU& tu, TMask mask) { return LoadLe16(&tu[static_cast<int>(mask)]); }
void SetMaskBit(TTU& tu, TMask mask, int bit, bool on) {
  if (bit < 0 || bit >= kSettingCount) return;
  uint16_t m = MaskOf(tu, mask);
  m = static_cast<uint16_t>(on ? (m | (1u << bit)) : (m & ~(1u << bit)));
  StoreLe16(&tu[static_cast<int>(mask)], m);
}
uint16_t HoldTimeOf(const TTU& tu) { return LoadLe16(&tu[7]); }
void SetHoldTime(TTU& tu, uint16_t holdTime) { StoreLe16(&tu[7], holdTime); }

// A name's position is its type code: 23 transducer names cover codes 0..22, and 8 module names
// cover 0..7.
const std::vector<std::string>& TypeNames(TSettingDevice device) {
  static const std::vector<std::string> kTransducer = {
      "Нет Уставки",
      "Max ток",
      "Min ток",
      "Max Напряжение",
      "Min Напряжение",
      "Max Активная мощность",
      "Min Активная мощность",
      "Max Реактивная мощность",
      "Min Реактивная мощность",
      "Mин Частота",
      "Max Частота",
      "Max ток нулевой посл.",
      "Min ток  нулевой посл.",
      "Max Напряжение нулевой посл.",
      "Min Напряжение  нулевой посл.",
      "ТС1",
      "ТС2",
      "ТС3",
      "ТС4",
      "ТС5",
      "ТС6",
      "ТС7",
      "ТС8"};
  static const std::vector<std::string> kModule = {
      "Нет Уставки",
      "ТС1",
      "ТС2",
      "ТС3",
      "ТС4",
      "ТС5",
      "ТС6",
      "По времени"};
  return device == TSettingDevice::Module ? kModule : kTransducer;
}

bool HasNoValue(TSettingDevice device, int type) {
  if (device == TSettingDevice::Module) return type >= 1 && type <= kAlarmClockType;
  return IsTransducerTelesignal(type);
}

// A module telesignal type t (1..6) goes out as input t-1: type 3 becomes 0x80 with byte 2 = 2.
// This overwrites the low value byte, which these types do not use.
TSetting ToWire(TSettingDevice device, const TSetting& s) {
  TSetting w = s;
  const int t = TypeOf(s);
  if (device == TSettingDevice::Module) {
    if (t == kAlarmClockType) {
      w[1] = kAlarmClockWire;
    } else if (t >= 1 && t <= 6) {
      w[1] = kTelesignalWire;
      w[2] = static_cast<uint8_t>(t - 1);
    }
  } else if (IsTransducerTelesignal(t)) {
    w[1] = kTelesignalWire;
    w[2] = static_cast<uint8_t>(t - kFirstTelesignal);
  }
  return w;
}

// Every 0x80 record maps back to a telesignal type, but 0x81 is read as the alarm clock only on
// the module. Any other record is returned unchanged.
TSetting FromWire(TSettingDevice device, const TSetting& w) {
  TSetting s = w;
  if (w[1] == kTelesignalWire) {
    s[1] = static_cast<uint8_t>(w[2] + (device == TSettingDevice::Module ? 1 : kFirstTelesignal));
    SetValue(s, 0);
  } else if (device == TSettingDevice::Module && w[1] == kAlarmClockWire) {
    s[1] = kAlarmClockType;
    SetValue(s, 0);
  }
  return s;
}

double ShownFromRaw(TSettingDevice device, int t, uint16_t raw) {
  if (device == TSettingDevice::Module) return raw;
  if (IsCurrent(t)) return datGetTrueCurrent(raw);
  if (IsVoltage(t)) return datGetTrueVoltage(raw);
  if (IsPower(t)) return datGetTruePowerActive(raw);
  if (IsFrequency(t)) {
    // Model 517 keeps frequencies in millihertz, the others as clock periods.
    if (device == TSettingDevice::Model517) return raw / 1000.0;
    // Non-517 frequencies are periods of the 2.4576 MHz clock: raw 49152 shows 2457600 / 49152 =
    // 50 Hz. Raw 0 shows 0 rather than dividing by zero.
    return raw == 0 ? 0.0 : kFrequencyConstant / raw;
  }
  return raw;
}

TRawValue RawFromShown(TSettingDevice device, int t, double shown) {
  // Types without a scale (none, telesignals, the module's) keep 0.
  double scaled = 0;
  if (device != TSettingDevice::Module) {
    // The inverse of the period form: 50 Hz gives 49152. Model 517 frequencies and currents are
    // multiplied by 1000 instead.
    if (IsFrequency(t) && device != TSettingDevice::Model517) scaled = shown == 0 ? 0 : kFrequencyConstant / shown;
    else if (IsCurrent(t) || IsFrequency(t)) scaled = shown * 1000;
    else if (IsVoltage(t) || IsPower(t)) scaled = shown * 10;
    else scaled = shown == 0 ? 0 : -1;
  } else {
    scaled = shown == 0 ? 0 : -1;
  }
  TRawValue v;
  // !(scaled > 0) catches both negatives and NaN; a comparison with NaN is false, and NaN != 0
  // holds.
  if (!(scaled > 0)) {
    v.clamped = scaled != 0;  // below 0, and NaN
  } else if (scaled >= 65535.5) {
    v.raw = 65535;
    v.clamped = true;
  } else {
    v.raw = static_cast<uint16_t>(std::lround(scaled));
  }
  // A clamped value reports what its stored code shows, so the field can show what is actually
  // kept.
  v.corrected = v.clamped ? ShownFromRaw(device, t, v.raw) : shown;
  return v;
}

TAlarmShown AlarmShownOf(const TModbusTimeBytes& time) {
  TAlarmShown a;
  const int day = time[4] & 0x1F, month = time[5] & 0x0F, year = 2000 + (time[6] & 0x7F);
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // A day is accepted up to its month's length, with 29 in a leap February; an invalid date leaves
  // TAlarmShown's date fields as they start.
  if (month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0)) {
    a.year = year;
    a.month = month;
    a.day = day;
  }
  // Bytes 0..1 hold seconds × 1000 + milliseconds, so 12345 gives second 12 and millisecond 345.
  const int ms = LoadLe16(&time[0]);
  const int minute = time[2] & 0x3F, hour = time[3] & 0x1F;
  if (hour < 24 && minute < 60 && ms / 1000 < 60) {
    a.hour = hour;
    a.minute = minute;
    a.second = ms / 1000;
  }
  // Set even when the time fails its check, since ms % 1000 is always 0..999.
  a.millisecond = ms % 1000;
  return a;
}

void SetAlarmDate(TModbusTimeBytes& time, int year, int month, int day) {
  time[4] = static_cast<uint8_t>(day & 0x1F);
  time[5] = static_cast<uint8_t>(month & 0x0F);
  // Years outside 2000..2127 are clamped to that range rather than wrapped.
  time[6] = static_cast<uint8_t>(std::clamp(year - 2000, 0, 0x7F));
}

void SetAlarmTime(TModbusTimeBytes& time, int hour, int minute, int second, int millisecond) {
  time[3] = static_cast<uint8_t>(hour & 0x1F);
  time[2] = static_cast<uint8_t>(minute & 0x3F);
  // Seconds and milliseconds are clamped before packing, so the word stays within 59 × 1000 + 999
  // = 59999.
  StoreLe16(&time[0], static_cast<uint16_t>(std::clamp(second, 0, 59) * 1000 + std::clamp(millisecond, 0, 999)));
}

}  // namespace morvell::settings
