/*
 * Turns device times, journal codes and raw readings into display text. Every string goes through
 * FormatC, so numbers keep '.' whatever the process locale is. Names come from fixed month and
 * weekday lists, and the long date forms return nullopt when the text does not fit the caller's
 * capacity. Raw readings are first converted by the library's dat functions, then printed with
 * fixed decimals.
 */
#include "core/displayformat.h"

#include "core/littleendian.h"

#include <QStringList>

#include <cstdarg>

namespace morvell {

namespace {

// Built once, on first use, and shared by every later call.
const QStringList& MonthsNominative() {
  static const QStringList names{QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"), QStringLiteral("Апрель"), QStringLiteral("Май"), QStringLiteral("Июнь"), QStringLiteral("Июль"), QStringLiteral("Август"), QStringLiteral("Сентябрь"), QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};
  return names;
}

const QStringList& MonthsGenitive() {
  static const QStringList names{QStringLiteral("Января"), QStringLiteral("Февраля"), QStringLiteral("Марта"), QStringLiteral("Апреля"), QStringLiteral("Мая"), QStringLiteral("Июня"), QStringLiteral("Июля"), QStringLiteral("Августа"), QStringLiteral("Сентября"), QStringLiteral("Октября"), QStringLiteral("Ноября"), QStringLiteral("Декабря")};
  return names;
}

const QStringList& Weekdays() {
  // The list starts on Sunday at index 0, matching dayOfWeek 0 in WeekdayName and the reset in
  // LongDate.
  static const QStringList names{QStringLiteral("Воскресенье"), QStringLiteral("Понедельник"), QStringLiteral("Вторник"), QStringLiteral("Среда"), QStringLiteral("Четверг"), QStringLiteral("Пятница"), QStringLiteral("Суббота")};
  return names;
}

// Month of a device timestamp: 1..12 by name, anything else "Bad".
QString TimestampMonthName(int month) {
  // Unlike MonthName, an out-of-range month gives the text "Bad" rather than an empty string.
  return month >= 1 && month <= 12 ? MonthsNominative().at(month - 1) : QStringLiteral("Bad");
}

// Applies the capacity rule of the long forms.
std::optional<QString> Fit(const QString& text, int capacity) {
  // A negative capacity means no limit. Otherwise one place is kept for a terminator, so 20
  // characters need a capacity of at least 21.
  if (capacity >= 0 && text.size() + 1 > capacity) return std::nullopt;
  return text;
}

constexpr int kLongDateArea = 64;

}  // namespace

QString FormatC(const char* format, ...) {
  // QString's own printf ignores the process locale: '.' always.
  va_list args;
  va_start(args, format);
  // The caller's arguments must match the format, as with printf.
  QString text = QString::vasprintf(format, args);
  va_end(args);
  return text;
}

QString ShortDateTime(const TSystemTime& t) {
  // The day, month and time parts are padded to two digits (day 5 gives "05"), while the year is
  // printed as it is.
  return FormatC("%.2d/%.2d/%d %.2d:%.2d:%.2d", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond);
}

QString ShortDateTimeMs(const TSystemTime& t) {
  // Milliseconds are padded to three digits, so 7 prints as "007".
  return FormatC("%.2d/%.2d/%d %.2d:%.2d:%.2d:%.3d", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond,
                 t.wMilliseconds);
}

QString TimeText(const TSystemTime& t) { return FormatC("%.2d:%.2d:%.2d", t.wHour, t.wMinute, t.wSecond); }

QString MonthName(int month) { return month >= 1 && month <= 12 ? MonthsNominative().at(month - 1) : QString(); }

QString MonthNameGenitive(int month) {
  // An out-of-range month is printed as its number between spaces, so 13 gives " 13 ".
  return month >= 1 && month <= 12 ? MonthsGenitive().at(month - 1) : FormatC(" %d ", month);
}

QString WeekdayName(int dayOfWeek) {
  return dayOfWeek >= 0 && dayOfWeek <= 6 ? Weekdays().at(dayOfWeek) : QString();
}

std::optional<QString> LongDate(TSystemTime& t, int capacity) {
  // The caller's record is changed: a weekday above 6 is set to 0, which is why t is not const.
  if (t.wDayOfWeek > 6) t.wDayOfWeek = 0;
  // QString::vasprintf reads %s as UTF-8, so the names are passed as UTF-8 bytes.
  const QString date = FormatC("%.2d %s %d года, %s", t.wDay, MonthNameGenitive(t.wMonth).toUtf8().constData(), t.wYear,
                               WeekdayName(t.wDayOfWeek).toUtf8().constData());
  // The long date itself never takes more than its 64-character area.
  if (!Fit(date, kLongDateArea)) return std::nullopt;
  // Because of the 64-character area, the date may have at most 63 characters before the caller's
  // capacity is applied.
  return Fit(date, capacity);
}

std::optional<QString> LongDateTime(TSystemTime& t, int capacity) {
  const std::optional<QString> date = LongDate(t);
  if (!date) return std::nullopt;
  // The time follows the date after two spaces, and the whole line is checked against capacity
  // again.
  return Fit(FormatC("%s  %s", date->toUtf8().constData(), TimeText(t).toUtf8().constData()), capacity);
}

std::optional<QString> LongDateTimeMs(TSystemTime& t, int capacity) {
  const std::optional<QString> date = LongDate(t);
  if (!date) return std::nullopt;
  return Fit(FormatC("%s  %s:%.3d", date->toUtf8().constData(), TimeText(t).toUtf8().constData(), t.wMilliseconds),
             capacity);
}

QString DeviceTimestampText(const uint8_t raw[5]) {
  // The first four bytes are the seconds, little-endian, and the fifth byte is the fraction.
  return DeviceTimestampText(LoadLe32(raw), raw[4]);
}

QString DeviceTimestampText(uint32_t seconds, uint8_t fraction) {
  // Zero seconds gives an empty text.
  if (seconds == 0) return {};
  TSystemTime t{};
  _SecondToTime(seconds, &t, 0);
  // The fraction counts 1/256 of a second: 128 gives 500 ms and 255 gives 996.
  const int milliseconds = fraction * 1000 / 256;
  return FormatC("%02d ", t.wDay) + TimestampMonthName(t.wMonth) +
         FormatC(" %d  %02d.%02d.%02d:%03d", t.wYear, t.wHour, t.wMinute, t.wSecond, milliseconds);
}

QString JournalName(int code) {
  // Codes 1 to 17, except 8, have names. Code 8 and any other code give the invalid-code text.
  switch (code) {
    case 1: return QStringLiteral("Журнал накопления временных срезов");
    case 2: return QStringLiteral("Тарифный журнал исключительных дней");
    case 3: return QStringLiteral("Тарифный журнал сезонов");
    case 4: return QStringLiteral("Журнал событий");
    case 5: return QStringLiteral("Журнал доступа к флеш-памяти");
    case 6: return QStringLiteral("Журнал тарифных схем");
    case 7: return QStringLiteral("Журнал тарифных зон");
    case 9: return QStringLiteral("Журнал посуточного накопления");
    case 10: return QStringLiteral("Журнал помесячного накопления");
    case 11: return QStringLiteral("Журнал погодового накопления");
    case 12: return QStringLiteral("Журнал погодового суммирования");
    case 13: return QStringLiteral("Журнал превышения мощностей");
    case 14: return QStringLiteral("Журнал включения/выключения");
    case 15: return QStringLiteral("Журнал корректировки времени");
    case 16: return QStringLiteral("Журнал профилей");
    case 17: return QStringLiteral("Журнал доступа");
    default: return QStringLiteral("Неверный код журнала");
  }
}

// The number before the point is only a minimum width, so 12.3456 prints as "12.346".
QString AmperesText(double amperes) { return FormatC("%1.3f", amperes); }
QString MilliamperesText(double milliamperes) { return FormatC("%1.2f", milliamperes); }
QString VoltsText(double volts) { return FormatC("%3.1f", volts); }
QString PowerText(double watts) { return FormatC("%3.1f", watts); }
QString FinePowerText(double watts) { return FormatC("%3.2f", watts); }
QString HertzText(double hertz) { return FormatC("%2.3f", hertz); }
QString PowerFactorText(double factor) { return FormatC("%1.3f", factor); }
QString NetworkQuantityText(double value) { return FormatC("%4.2f", value); }

// The library converts the raw value, and AmperesText then prints it with three decimals.
QString PhaseCurrentText(uint32_t raw) { return AmperesText(datGetTrueCurrent(raw)); }
QString AnalogCurrentText(uint32_t raw, int32_t range) {
  return MilliamperesText(datGetTrueAnalogCurrent(raw, range, 0));
}
QString VoltageText(uint32_t raw) { return VoltsText(datGetTrueVoltage(raw)); }
QString ActivePowerText(int32_t raw) { return PowerText(datGetTruePowerActive(raw)); }
QString ActivePower05Text(int32_t raw) { return FinePowerText(datGetTruePowerActive05(raw)); }
QString ReactivePowerText(int32_t raw) { return PowerText(datGetTruePowerReactive(raw)); }
// The sum conversions and the frequency also take the transducer's identity record.
QString ActivePowerSumText(int32_t raw, const TSensorType& identity) {
  return FinePowerText(datGetTruePowerActiveSum(raw, &identity));
}
QString ReactivePowerSumText(int32_t raw, const TSensorType& identity) {
  return FinePowerText(datGetTruePowerReactiveSum(raw, &identity));
}
QString FrequencyText(uint32_t raw, const TSensorType& identity) {
  return HertzText(datGetTrueFreq(raw, &identity));
}
QString CosFiText(int32_t first, int32_t second, int32_t third) {
  return PowerFactorText(datGetCosFi(first, second, third));
}
QString CosText(int32_t raw) { return PowerFactorText(datGetCos(raw)); }
QString JournalPowerText(int32_t raw) { return PowerText(datGetTrueMagazinePower(raw)); }
// The raw value counts tenths: 12345 prints as "    1234.5", padded to ten characters.
QString EnergyText(uint32_t raw) { return FormatC("%10.1f", raw * 0.1); }

}  // namespace morvell
