#include "readingrow.h"

#include "core/littleendian.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace morvell::cli {

namespace {

// Decimals of the device's resolution (the program's display formats).
constexpr int kCurrentDecimals = 3;    // A, 1 mA
constexpr int kVoltageDecimals = 1;    // V, 0.1 V
constexpr int kPowerDecimals = 1;      // W and var, 0.1
constexpr int kSumPowerDecimals = 2;   // summed powers, 0.01 at best
constexpr int kFrequencyDecimals = 3;  // Hz
constexpr int kAnalogDecimals = 2;     // mA
constexpr int kCosDecimals = 3;
constexpr size_t kDeviceTimeWidth = 19;  // 2026-12-13T09:05:01, empty while the device has none

const char* const kPhases[] = {"A", "B", "C"};

void AddPhase(Row& row, const char* suffix, const char* phase, const morvell::TRawPhase& p) {
  const std::string tail = std::string(suffix) + "_" + phase;
  row.Add("I" + tail, Value::Number(datGetTrueCurrent(p.current), kCurrentDecimals));
  row.Add("U" + tail, Value::Number(datGetTrueVoltage(p.voltage), kVoltageDecimals));
  row.Add("P" + tail, Value::Number(datGetTruePowerActive(p.active), kPowerDecimals));
  row.Add("Q" + tail, Value::Number(datGetTruePowerReactive(p.reactive), kPowerDecimals));
}

void AddZero(Row& row, const char* suffix, const morvell::TRawZero& raw) {
  uint8_t bytes[sizeof raw];
  std::memcpy(bytes, &raw, sizeof raw);
  TRealZeroData z{};
  _datGetTrueZeroData(&z, bytes);
  const std::string s = suffix;
  row.Add("Ul" + s + "_1", Value::Number(z.voltage1, kVoltageDecimals));
  row.Add("Ul" + s + "_2", Value::Number(z.voltage2, kVoltageDecimals));
  row.Add("Ul" + s + "_3", Value::Number(z.voltage3, kVoltageDecimals));
  row.Add("I0" + s, Value::Number(z.current, kCurrentDecimals));
  row.Add("U0" + s, Value::Number(z.voltage4, kVoltageDecimals));
}


}  // namespace

std::string IsoLocalTime(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  const long offset = local.tm_gmtoff / 60;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms % 1000),
                offset < 0 ? '-' : '+', (offset < 0 ? -offset : offset) / 60, (offset < 0 ? -offset : offset) % 60);
  return buffer;
}

std::string DeviceTimeText(uint32_t seconds, int fraction) {
  if (seconds == 0) return {};
  TSystemTime t{};
  if (!_SecondToTime(seconds, &t, 0)) return {};
  char buffer[48];
  int n = std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02uT%02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
                        t.wMinute, t.wSecond);
  if (fraction >= 0 && n > 0)
    std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), ".%03d", fraction * 1000 / 256);
  return buffer;
}

Row ReadingRow(std::chrono::system_clock::time_point when, int address, uint32_t mask, const TSensorType& identity,
               const DisplayRecord& r) {
  Row row;
  row.Add("time", Value::Text(IsoLocalTime(when)));
  row.Add("address", AddressValue(address));
  auto integer = [&](const char* name, int64_t v) { row.Add(name, Value::Integer(v)); };
  for (int i = 0; i < 3; ++i)
    if (mask & (IO_MASK_PHASE_A << i)) AddPhase(row, "", kPhases[i], r.phase[i]);
  for (int i = 0; i < 3; ++i)
    if (mask & (IO_MASK_INTEGR_A << i)) AddPhase(row, "int", kPhases[i], r.integrated[i]);
  if (mask & IO_MASK_ENERGY) {
    const char* names[] = {"Ea_plus", "Ea_minus", "Er_plus", "Er_minus", "pulses1", "pulses2"};
    for (int i = 0; i < 6; ++i) integer(names[i], r.energy[i]);
  }
  if (mask & IO_MASK_STATUS) {
    row.Add("F", Value::Number(datGetTrueFreq(r.status.frequency, &identity), kFrequencyDecimals));
    integer("TU", r.status.telecontrol);
    integer("TS", r.status.telesignal);
    integer("setpoints", r.status.activeSetpoints);
    integer("latch", r.status.latch);
    row.Add("AI1", Value::Number(datGetTrueAnalogCurrent(r.status.analog1, 0, 0), kAnalogDecimals));
    integer("error", r.status.error);
  }
  if (mask & IO_MASK_FIXDATA) {
    row.Add("fix_time", Value::Text(DeviceTimeText(r.fixed.time, -1), kDeviceTimeWidth));
    for (int i = 0; i < 3; ++i) AddPhase(row, "fix", kPhases[i], r.fixed.phase[i]);
    const char* names[] = {"fix_Ea_plus", "fix_Ea_minus", "fix_Er_plus", "fix_Er_minus"};
    for (int i = 0; i < 4; ++i) integer(names[i], r.fixed.energy[i]);
  }
  if (mask & IO_MASK_ANALOG)
    row.Add("AI2", Value::Number(datGetTrueAnalogCurrent(r.analog2, 0, 0), kAnalogDecimals));
  if (mask & IO_MASK_TIMESTAMP) {
    // The longer form carries 1/256 s; which one a device sends is in its size.
    if (_datGetDataSize(IO_MASK_TIMESTAMP, &identity) >= 5)
      row.Add("stamp", Value::Text(DeviceTimeText(LoadLe32(r.stamp5), r.stamp5[4]), kDeviceTimeWidth + 4));
    else
      row.Add("stamp", Value::Text(DeviceTimeText(LoadLe32(r.stamp4), -1), kDeviceTimeWidth));
  }
  if (mask & 0x800) {
    integer("proc1", r.processors[0]);
    integer("proc2", r.processors[1]);
  }
  if (mask & 0x2000) {
    row.Add("P_sum", Value::Number(datGetTruePowerActiveSum(r.sumActive, &identity), kSumPowerDecimals));
    row.Add("Q_sum", Value::Number(datGetTruePowerReactiveSum(r.sumReactive, &identity), kSumPowerDecimals));
  }
  if (mask & 0x4000) {
    row.Add("F_fix2", Value::Number(datGetTrueFreq(r.fix2Frequency, &identity), kFrequencyDecimals));
    integer("TU_fix2", r.fix2Telecontrol);
    integer("TS_fix2", r.fix2Telesignal);
  }
  if (mask & IO_MASK_ZERODATA) AddZero(row, "", r.zero);
  if (mask & 0x10000) AddZero(row, "int", r.integratedZero);
  if (mask & 0x20000) {
    row.Add("I_mean", Value::Number(datGetTrueCurrent(r.meanCurrent), kCurrentDecimals));
    row.Add("U_mean", Value::Number(datGetTrueVoltage(r.meanVoltage), kVoltageDecimals));
  }
  if (mask & 0x40000) {
    row.Add("Iint_mean", Value::Number(datGetTrueCurrent(r.integratedMeanCurrent), kCurrentDecimals));
    row.Add("Uint_mean", Value::Number(datGetTrueVoltage(r.integratedMeanVoltage), kVoltageDecimals));
  }
  if (mask & 0x80000) {
    const char* names[] = {"PF_A", "PF_B", "PF_C", "PF"};
    for (int i = 0; i < 4; ++i) row.Add(names[i], Value::Number(datGetCos(r.powerFactor[i]), kCosDecimals));
  }
  return row;
}

}  // namespace morvell::cli
