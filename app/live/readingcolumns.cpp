/*
 * Turns one decoded device record into an ordered list of named, typed columns, and formats column
 * values, headers and times as text. ReadingColumns walks the read mask block by block. A small
 * TColumns builder appends each column stamped with whatever group is current, so the order of the
 * group assignments decides each column's page. AllReadingColumns runs the same walk once, over a
 * zeroed record with every mask bit but 0x1000, to get the full column list. The text helpers
 * render numbers in C-locale decimals, local time with its UTC offset, and device seconds with an
 * optional 1/256 s fraction.
 */
#include "live/readingcolumns.h"

#include "core/littleendian.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace morvell {

namespace {

// Decimals of the device's resolution (the program's display formats).
constexpr int kCurrentDecimals = 3;    // A, 1 mA
constexpr int kVoltageDecimals = 1;    // V, 0.1 V
constexpr int kPowerDecimals = 1;      // W and var, 0.1
constexpr int kSumPowerDecimals = 2;   // summed powers, 0.01 at best
constexpr int kFrequencyDecimals = 3;  // Hz
constexpr int kAnalogDecimals = 2;     // mA
constexpr int kCosDecimals = 3;

constexpr const char kAmperes[] = "A";
constexpr const char kVolts[] = "V";
constexpr const char kWatts[] = "W";
constexpr const char kVars[] = "var";
constexpr const char kHertz[] = "Hz";
constexpr const char kMilliamperes[] = "mA";

// Indexed by phase 0..2, both by the phase-bit loops and by the fixed block, so it must keep three
// entries.
const char* const kPhases[] = {"A", "B", "C"};

// Appends columns to a caller's vector and keeps only a reference to it, so the vector must
// outlive the builder. The public group is copied into each column when it is made, so callers set
// it before a block and every later column inherits it until it is changed.
class TColumns {
 public:
  explicit TColumns(std::vector<TReadingColumn>& out) : out_(out) {}
  TColumnGroup group = TColumnGroup::Other;

  // The value and the decimals are stored raw; rounding happens only when ColumnValueText prints
  // the column.
  void Number(std::string name, const char* unit, double value, int decimals) {
    TReadingColumn c = Make(std::move(name), unit, TColumnKind::Number);
    c.number = value;
    c.decimals = decimals;
    out_.push_back(std::move(c));
  }
  // Integer columns carry no unit; Value() converts them to double for plotting.
  void Integer(std::string name, int64_t value) {
    TReadingColumn c = Make(std::move(name), "", TColumnKind::Integer);
    c.integer = value;
    out_.push_back(std::move(c));
  }
  void Text(std::string name, std::string value) {
    TReadingColumn c = Make(std::move(name), "", TColumnKind::Text);
    c.text = std::move(value);
    out_.push_back(std::move(c));
  }

 private:
  // The unit pointer is stored, not copied; every caller passes a string literal or one of the
  // constants above, which live for the whole program.
  TReadingColumn Make(std::string name, const char* unit, TColumnKind kind) const {
    TReadingColumn c;
    c.name = std::move(name);
    c.unit = unit;
    c.group = group;
    c.kind = kind;
    return c;
  }
  std::vector<TReadingColumn>& out_;
};

// Builds four columns named quantity + suffix + "_" + phase. For example, suffix "int" with phase
// "B" gives Iint_B, Uint_B, Pint_B and Qint_B, and an empty suffix gives I_A, U_A and so on. Each
// raw count goes through the library's scaling for its quantity.
void AddPhase(TColumns& out, const char* suffix, const char* phase, const TRawPhase& p) {
  const std::string tail = std::string(suffix) + "_" + phase;
  out.Number("I" + tail, kAmperes, datGetTrueCurrent(p.current), kCurrentDecimals);
  out.Number("U" + tail, kVolts, datGetTrueVoltage(p.voltage), kVoltageDecimals);
  out.Number("P" + tail, kWatts, datGetTruePowerActive(p.active), kPowerDecimals);
  out.Number("Q" + tail, kVars, datGetTruePowerReactive(p.reactive), kPowerDecimals);
}

// The raw zero-sequence block is copied into a byte array of its own size because the library
// decoder takes bytes. The three line voltages become Ul<suffix>_1 to _3, the current I0<suffix>
// and the fourth voltage U0<suffix>; suffix "int" gives Ulint_2 and I0int.
void AddZero(TColumns& out, const char* suffix, const TRawZero& raw) {
  uint8_t bytes[sizeof raw];
  std::memcpy(bytes, &raw, sizeof raw);
  TRealZeroData z{};
  _datGetTrueZeroData(&z, bytes);
  const std::string s = suffix;
  out.Number("Ul" + s + "_1", kVolts, z.voltage1, kVoltageDecimals);
  out.Number("Ul" + s + "_2", kVolts, z.voltage2, kVoltageDecimals);
  out.Number("Ul" + s + "_3", kVolts, z.voltage3, kVoltageDecimals);
  out.Number("I0" + s, kAmperes, z.current, kCurrentDecimals);
  out.Number("U0" + s, kVolts, z.voltage4, kVoltageDecimals);
}

}  // namespace

// Each block is looked at only when its bit is set, always in this order, so the columns of one
// mask come in a stable order that matches AllReadingColumns for the same bits. The identity is
// used for the frequency, the summed powers and the width of the timestamp.
std::vector<TReadingColumn> ReadingColumns(uint32_t mask, const TSensorType& identity, const TDisplayRecord& r) {
  std::vector<TReadingColumn> columns;
  // 64 is only a capacity hint; the vector grows past it when needed.
  columns.reserve(64);
  TColumns out(columns);
  out.group = TColumnGroup::Phases;
  // The bits for phases B and C are taken as the two bits directly above IO_MASK_PHASE_A. With all
  // three set, this gives 12 columns, phase A first.
  for (int i = 0; i < 3; ++i)
    if (mask & (IO_MASK_PHASE_A << i)) AddPhase(out, "", kPhases[i], r.phase[i]);
  out.group = TColumnGroup::Integrated;
  for (int i = 0; i < 3; ++i)
    if (mask & (IO_MASK_INTEGR_A << i)) AddPhase(out, "int", kPhases[i], r.integrated[i]);
  if (mask & IO_MASK_ENERGY) {
    out.group = TColumnGroup::Energy;
    // The six energy counters go out as integers, in this name order matching the entries of
    // r.energy.
    const char* names[] = {"Ea_plus", "Ea_minus", "Er_plus", "Er_minus", "pulses1", "pulses2"};
    for (int i = 0; i < 6; ++i) out.Integer(names[i], r.energy[i]);
  }
  if (mask & IO_MASK_STATUS) {
    out.group = TColumnGroup::Status;
    out.Number("F", kHertz, datGetTrueFreq(r.status.frequency, &identity), kFrequencyDecimals);
    out.Integer("TU", r.status.telecontrol);
    out.Integer("TS", r.status.telesignal);
    out.Integer("setpoints", r.status.activeSetpoints);
    out.Integer("latch", r.status.latch);
    out.Number("AI1", kMilliamperes, datGetTrueAnalogCurrent(r.status.analog1, 0, 0), kAnalogDecimals);
    out.Integer("error", r.status.error);
  }
  if (mask & IO_MASK_FIXDATA) {
    out.group = TColumnGroup::Fixed;
    // The fixed block's time has no fraction (-1), so it prints to whole seconds, or to an empty
    // text when the device time is 0.
    out.Text("fix_time", DeviceTimeText(r.fixed.time, -1));
    for (int i = 0; i < 3; ++i) AddPhase(out, "fix", kPhases[i], r.fixed.phase[i]);
    const char* names[] = {"fix_Ea_plus", "fix_Ea_minus", "fix_Er_plus", "fix_Er_minus"};
    for (int i = 0; i < 4; ++i) out.Integer(names[i], r.fixed.energy[i]);
  }
  // Analog, timestamp and bit 0x800 columns fall in Other; the group is reset here because the
  // Fixed block above may have changed it.
  out.group = TColumnGroup::Other;
  if (mask & IO_MASK_ANALOG)
    out.Number("AI2", kMilliamperes, datGetTrueAnalogCurrent(r.analog2, 0, 0), kAnalogDecimals);
  // Both forms take their seconds from the first four bytes in little-endian order; only the
  // five-byte form passes its last byte on as the fraction.
  if (mask & IO_MASK_TIMESTAMP) {
    // The longer form carries 1/256 s; which one a device sends is in its size.
    if (_datGetDataSize(IO_MASK_TIMESTAMP, &identity) >= 5)
      out.Text("stamp", DeviceTimeText(LoadLe32(r.stamp5), r.stamp5[4]));
    else
      out.Text("stamp", DeviceTimeText(LoadLe32(r.stamp4), -1));
  }
  if (mask & 0x800) {
    out.Integer("proc1", r.processors[0]);
    out.Integer("proc2", r.processors[1]);
  }
  out.group = TColumnGroup::Network;
  if (mask & 0x2000) {
    out.Number("P_sum", kWatts, datGetTruePowerActiveSum(r.sumActive, &identity), kSumPowerDecimals);
    out.Number("Q_sum", kVars, datGetTruePowerReactiveSum(r.sumReactive, &identity), kSumPowerDecimals);
  }
  // This block switches the group to Fixed; the group is set again below so that the zero and mean
  // blocks do not inherit it.
  if (mask & 0x4000) {
    out.group = TColumnGroup::Fixed;
    out.Number("F_fix2", kHertz, datGetTrueFreq(r.fix2Frequency, &identity), kFrequencyDecimals);
    out.Integer("TU_fix2", r.fix2Telecontrol);
    out.Integer("TS_fix2", r.fix2Telesignal);
  }
  // Both zero-sequence blocks and both mean blocks land in LineVoltages.
  out.group = TColumnGroup::LineVoltages;
  if (mask & IO_MASK_ZERODATA) AddZero(out, "", r.zero);
  if (mask & 0x10000) AddZero(out, "int", r.integratedZero);
  if (mask & 0x20000) {
    out.Number("I_mean", kAmperes, datGetTrueCurrent(r.meanCurrent), kCurrentDecimals);
    out.Number("U_mean", kVolts, datGetTrueVoltage(r.meanVoltage), kVoltageDecimals);
  }
  if (mask & 0x40000) {
    out.Number("Iint_mean", kAmperes, datGetTrueCurrent(r.integratedMeanCurrent), kCurrentDecimals);
    out.Number("Uint_mean", kVolts, datGetTrueVoltage(r.integratedMeanVoltage), kVoltageDecimals);
  }
  if (mask & 0x80000) {
    out.group = TColumnGroup::Network;
    // PF_A, PF_B, PF_C and PF come from the four powerFactor entries in order, unitless with three
    // decimals.
    const char* names[] = {"PF_A", "PF_B", "PF_C", "PF"};
    for (int i = 0; i < 4; ++i) out.Number(names[i], "", datGetCos(r.powerFactor[i]), kCosDecimals);
  }
  return columns;
}

// Built once, on the first call, under the language's rules for static initialization. The mask is
// every bit 0..19 except 0x1000: 0xFFFFF with 0x1000 cleared is 0xFEFFF. The record and identity
// are zeroed, so only the names, units, groups and kinds of these columns are meant to be used.
const std::vector<TReadingColumn>& AllReadingColumns() {
  static const std::vector<TReadingColumn> all = [] {
    TSensorType identity{};
    TDisplayRecord record{};
    return ReadingColumns(~uint32_t{0x1000} & 0xFFFFF, identity, record);
  }();
  return all;
}

// Text columns, and any kind the switch does not name, return the stored text. Number and integer
// columns are printed into a 64-byte buffer, which snprintf truncates rather than overflows.
std::string ColumnValueText(const TReadingColumn& column) {
  char buffer[64];
  switch (column.kind) {
    case TColumnKind::Number:
      // snprintf's "%.*f" with the C locale the program never leaves.
      std::snprintf(buffer, sizeof buffer, "%.*f", column.decimals, column.number);
      return buffer;
    case TColumnKind::Integer:
      std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(column.integer));
      return buffer;
    case TColumnKind::Text:
      break;
  }
  return column.text;
}

// A null or empty unit gives the bare name, so counts and texts get headers like "error", while
// I_A becomes "I_A (A)".
std::string ColumnHeader(const std::string& name, const char* unit) {
  if (unit == nullptr || *unit == 0) return name;
  return name + " (" + unit + ")";
}

// Milliseconds are split with floor division so that times before the epoch still get a fraction
// in 0..999. For example, ms = -1500 gives whole = -2 and milli = 500, while 1250 gives 1 and 250.
// localtime_r's tm_gmtoff (seconds east of UTC) becomes minutes and is printed as a sign and
// hh:mm: 10800 s gives +03:00 and -16200 s gives -04:30.
std::string IsoLocalTime(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
  const auto whole = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  const int milli = static_cast<int>(ms - whole * 1000);
  const std::time_t seconds = static_cast<std::time_t>(whole);
  std::tm local{};
  localtime_r(&seconds, &local);
  const long offset = local.tm_gmtoff / 60;
  const long absolute = offset < 0 ? -offset : offset;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milli,
                offset < 0 ? '-' : '+', absolute / 60, absolute % 60);
  return buffer;
}

// Zero seconds and a time the library cannot convert both give an empty string. The fraction, in
// 1/256 s, is scaled to milliseconds by integer division: 128 gives .500 and 255 gives .996. It is
// appended only after the first print succeeded.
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

}  // namespace morvell
