/*
 * Formats times, dates, journal names and measured values as text through the C locale, so that
 * the decimal point does not follow the user's locale. FormatC is the common path: it measures the
 * output, formats into a buffer of that size and restores the thread's previous locale. The long
 * date returns empty when it exceeds its 64-character area, and the long date-time forms pass that
 * empty result on.
 */
#include "plaintext.h"

#include <locale.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>

namespace morvell::plain {

namespace {

const char* const kMonthsNominative[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                           "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
const char* const kMonthsGenitive[12] = {"Января", "Февраля", "Марта",    "Апреля",  "Мая",    "Июня",
                                         "Июля",   "Августа", "Сентября", "Октября", "Ноября", "Декабря"};
const char* const kWeekdays[7] = {"Воскресенье", "Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота"};

constexpr size_t kLongDateArea = 64;

// The C locale for the formatting thread, made once for the process.
locale_t CLocale() {
  // When newlocale fails it returns 0, and FormatC then formats in the thread's current locale.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Counts characters (code points) of a UTF-8 text, as the long date's area does.
size_t Characters(const std::string& text) {
  size_t n = 0;
  // Counts each byte that is not a UTF-8 continuation byte, so "Май" counts 3 rather than 6.
  for (unsigned char ch : text) n += (ch & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string FormatC(const char* format, ...) {
  const locale_t c = CLocale();
  // uselocale affects only the calling thread, so other threads keep their locale.
  const locale_t previous = c ? uselocale(c) : static_cast<locale_t>(0);
  va_list args;
  va_start(args, format);
  va_list again;
  // A copy is needed because the sizing call consumes the first va_list.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (length > 0) {
    // One extra byte holds vsnprintf's terminator and is dropped afterwards; a zero or negative
    // length leaves the text empty.
    text.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(length));
  }
  va_end(again);
  if (c) uselocale(previous);
  return text;
}

std::string ShortDateTime(const TSystemTime& t) {
  return FormatC("%.2d/%.2d/%d %.2d:%.2d:%.2d", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond);
}

std::string ShortDateTimeMs(const TSystemTime& t) {
  return FormatC("%.2d/%.2d/%d %.2d:%.2d:%.2d:%.3d", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond,
                 t.wMilliseconds);
}

std::string TimeText(const TSystemTime& t) { return FormatC("%.2d:%.2d:%.2d", t.wHour, t.wMinute, t.wSecond); }

std::string MonthName(int month) { return month >= 1 && month <= 12 ? kMonthsNominative[month - 1] : std::string(); }

std::string MonthNameGenitive(int month) {
  // An out-of-range month is written as its number between spaces, for example " 13 ", so the long
  // date still forms.
  return month >= 1 && month <= 12 ? std::string(kMonthsGenitive[month - 1]) : FormatC(" %d ", month);
}

std::string WeekdayName(int dayOfWeek) {
  return dayOfWeek >= 0 && dayOfWeek <= 6 ? kWeekdays[dayOfWeek] : std::string();
}

std::string TimestampMonthName(int month) {
  // Unlike MonthName, an out-of-range month gives "Bad" rather than an empty text.
  return month >= 1 && month <= 12 ? kMonthsNominative[month - 1] : std::string("Bad");
}

std::string LongDate(const TSystemTime& t) {
  // A day of week above 6 becomes 0, the first name, so the weekday is never empty.
  const int dayOfWeek = t.wDayOfWeek > 6 ? 0 : t.wDayOfWeek;
  std::string date = FormatC("%.2d %s %d года, %s", t.wDay, MonthNameGenitive(t.wMonth).c_str(), t.wYear,
                             WeekdayName(dayOfWeek).c_str());
  // The extra 1 leaves room for a terminator: a 63-character date fits, while a 64-character one
  // gives an empty result.
  if (Characters(date) + 1 > kLongDateArea) return {};
  return date;
}

std::string LongDateTime(const TSystemTime& t) {
  const std::string date = LongDate(t);
  if (date.empty()) return {};
  return date + "  " + TimeText(t);
}

std::string LongDateTimeMs(const TSystemTime& t) {
  const std::string date = LongDate(t);
  if (date.empty()) return {};
  // The milliseconds follow the seconds after a colon, for example 12:05:09:007.
  return date + "  " + TimeText(t) + FormatC(":%.3d", t.wMilliseconds);
}

std::string JournalName(int code) {
  switch (code) {
    case 1:
      return "Журнал накопления временных срезов";
    case 2:
      return "Тарифный журнал исключительных дней";
    case 3:
      return "Тарифный журнал сезонов";
    case 4:
      return "Журнал событий";
    case 5:
      return "Журнал доступа к флеш-памяти";
    case 6:
      return "Журнал тарифных схем";
    case 7:
      return "Журнал тарифных зон";
    case 9:
      return "Журнал посуточного накопления";
    case 10:
      return "Журнал помесячного накопления";
    case 11:
      return "Журнал погодового накопления";
    case 12:
      return "Журнал погодового суммирования";
    case 13:
      return "Журнал превышения мощностей";
    case 14:
      return "Журнал включения/выключения";
    case 15:
      return "Журнал корректировки времени";
    case 16:
      return "Журнал профилей";
    case 17:
      return "Журнал доступа";
    default:
      // Code 8 and every other unlisted code end here.
      return "Неверный код журнала";
  }
}

// Each value text converts the raw reading through the library and prints it at a fixed precision,
// for example current with three decimals and voltage with one.
std::string PhaseCurrentText(uint32_t raw) { return FormatC("%1.3f", datGetTrueCurrent(raw)); }
std::string VoltageText(uint32_t raw) { return FormatC("%3.1f", datGetTrueVoltage(raw)); }
std::string ActivePowerText(int32_t raw) { return FormatC("%3.1f", datGetTruePowerActive(raw)); }
std::string ReactivePowerText(int32_t raw) { return FormatC("%3.1f", datGetTruePowerReactive(raw)); }
std::string ActivePower05Text(int32_t raw) { return FormatC("%3.2f", datGetTruePowerActive05(raw)); }
// The frequency conversion also takes the device identity.
std::string FrequencyText(uint32_t raw, const TSensorType& identity) {
  return FormatC("%2.3f", datGetTrueFreq(raw, &identity));
}
std::string JournalPowerText(int32_t raw) { return FormatC("%3.1f", datGetTrueMagazinePower(raw)); }

}  // namespace morvell::plain
