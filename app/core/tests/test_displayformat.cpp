/*
 * Checks the text forms the program builds for dates, device timestamps, journal codes and
 * measured quantities, each by an exact string. Clock builds a TSystemTime field by field and the
 * date tests feed it to the short and long formatters. The quantity formatters run from a
 * parameter table, one row per formatter with its value and expected text. The last test switches
 * both the C locale and the default QLocale to Russian, checks that a point is still written, then
 * restores both.
 */
#include "core/displayformat.h"

#include <QLocale>

#include <clocale>
#include <gtest/gtest.h>

namespace morvell {
namespace {

// The struct is value-initialised, then each field is set from its argument in order; the weekday
// is taken as given, not computed from the date, so a test can pass 7.
TSystemTime Clock(int year, int month, int day, int dayOfWeek, int hour, int minute, int second, int ms) {
  TSystemTime t{};
  t.wYear = static_cast<uint16_t>(year);
  t.wMonth = static_cast<uint16_t>(month);
  t.wDay = static_cast<uint16_t>(day);
  t.wDayOfWeek = static_cast<uint16_t>(dayOfWeek);
  t.wHour = static_cast<uint16_t>(hour);
  t.wMinute = static_cast<uint16_t>(minute);
  t.wSecond = static_cast<uint16_t>(second);
  t.wMilliseconds = static_cast<uint16_t>(ms);
  return t;
}

TEST(DateTexts, ShortForms) {
  // For 5 March 2008, 14:02:09.007, the short forms put the day before the month and pad
  // milliseconds to three digits, so 7 is written as 007.
  const TSystemTime t = Clock(2008, 3, 5, 3, 14, 2, 9, 7);
  EXPECT_EQ(ShortDateTime(t), QStringLiteral("05/03/2008 14:02:09"));
  EXPECT_EQ(ShortDateTimeMs(t), QStringLiteral("05/03/2008 14:02:09:007"));
  EXPECT_EQ(TimeText(t), QStringLiteral("14:02:09"));
}

TEST(DateTexts, MonthNamesOutsideTheYear) {
  EXPECT_EQ(MonthName(3), QStringLiteral("Март"));
  EXPECT_EQ(MonthNameGenitive(3), QStringLiteral("Марта"));
  // Months outside 1..12 give an empty nominative name, while the genitive form at the next lines
  // gives the number between spaces instead.
  EXPECT_EQ(MonthName(13), QString());
  EXPECT_EQ(MonthName(0), QString());
  EXPECT_EQ(MonthNameGenitive(13), QStringLiteral(" 13 "));
}

TEST(DateTexts, LongDateAndItsTimeForms) {
  TSystemTime t = Clock(2008, 3, 5, 3, 14, 2, 9, 500);
  // Expected long date: two-digit day, genitive month, year, the escaped word with its comma, then
  // the name of weekday 3.
  EXPECT_EQ(LongDate(t).value_or(QString()), QStringLiteral("05 Марта 2008 ") +
                                                 QString::fromUtf16(u"\u0433\u043e\u0434\u0430, ") +
                                                 QStringLiteral("Среда"));
  // Both time forms append two spaces and the time to the long date; the Ms form adds the
  // milliseconds after a colon.
  EXPECT_EQ(LongDateTime(t).value_or(QString()), *LongDate(t) + QStringLiteral("  14:02:09"));
  EXPECT_EQ(LongDateTimeMs(t).value_or(QString()), *LongDate(t) + QStringLiteral("  14:02:09:500"));
}

TEST(DateTexts, DayOfWeekSevenIsSundayAndIsWrittenBack) {
  TSystemTime t = Clock(2008, 3, 9, 7, 0, 0, 0, 0);
  const std::optional<QString> text = LongDate(t);
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(text->endsWith(QStringLiteral("Воскресенье")));
  // LongDate changes the struct it is given: a weekday of 7 is read as Sunday and written back as
  // 0.
  EXPECT_EQ(t.wDayOfWeek, 0);
}

TEST(DateTexts, LongFormsFailWhenTheBufferIsTooSmall) {
  TSystemTime t = Clock(2008, 3, 5, 3, 14, 2, 9, 500);
  const QString full = *LongDateTime(t);
  EXPECT_EQ(LongDateTime(t, static_cast<int>(full.size()) + 1), full);
  // The second argument works as a buffer size in characters that must leave room for one more:
  // the text length plus one succeeds, the exact length fails, and 0 fails.
  EXPECT_FALSE(LongDateTime(t, static_cast<int>(full.size())).has_value());
  EXPECT_FALSE(LongDate(t, 0).has_value());
}

TEST(DeviceTimestamp, TextOfSecondsAndFraction) {
  TSystemTime t = Clock(2008, 3, 5, 0, 14, 2, 9, 0);
  const uint32_t seconds = _TimeToSecond(&t, 0);
  ASSERT_NE(seconds, IO_TIMESTAMP_INVALID);
  // Five raw bytes: the seconds, low byte first, then a byte holding the fraction of a second.
  const uint8_t raw[5] = {static_cast<uint8_t>(seconds), static_cast<uint8_t>(seconds >> 8),
                          static_cast<uint8_t>(seconds >> 16), static_cast<uint8_t>(seconds >> 24), 0x80};
  // The fraction byte counts 256ths of a second, truncated: 0x80 gives 500 ms, 0xFF gives
  // 255*1000/256 = 996, 0 gives 000; zero seconds give an empty text.
  EXPECT_EQ(DeviceTimestampText(raw), QStringLiteral("05 Март 2008  14.02.09:500"));
  EXPECT_TRUE(DeviceTimestampText(seconds, 0xFF).endsWith(QStringLiteral(":996")));
  EXPECT_TRUE(DeviceTimestampText(seconds, 0).endsWith(QStringLiteral(":000")));
  EXPECT_EQ(DeviceTimestampText(0, 0x80), QString());
}

TEST(JournalNames, CodesAndTheRest) {
  EXPECT_EQ(JournalName(4), QStringLiteral("Журнал событий"));
  EXPECT_EQ(JournalName(17), QStringLiteral("Журнал доступа"));
  for (int code : {0, 8, 18, -1}) EXPECT_EQ(JournalName(code), QStringLiteral("Неверный код журнала")) << code;
}

struct QuantityCase {
  const char* name;
  QString (*format)(double);
  double value;
  const char* text;
};

class QuantityFormats : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(QuantityFormats, PointAsDecimalSeparator) {
  EXPECT_EQ(GetParam().format(GetParam().value), QString::fromLatin1(GetParam().text));
}

// Rows show the rounding: 4.125 gives 4.13 in two places, while 1.005, stored as a double just
// below 1.005, gives 1.00.
INSTANTIATE_TEST_SUITE_P(
    Table, QuantityFormats,
    ::testing::Values(QuantityCase{"amperes", AmperesText, 50.0, "50.000"},
                      QuantityCase{"milliamperes", MilliamperesText, 4.125, "4.13"},
                      QuantityCase{"volts", VoltsText, 57.74, "57.7"},
                      QuantityCase{"power", PowerText, -1234.56, "-1234.6"},
                      QuantityCase{"finePower", FinePowerText, 1.005, "1.00"},
                      QuantityCase{"hertz", HertzText, 49.99, "49.990"},
                      QuantityCase{"factor", PowerFactorText, -0.5, "-0.500"},
                      QuantityCase{"network", NetworkQuantityText, 3.14159, "3.14"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Quantities, RawValuesGoThroughTheLibrary) {
  // Going by the expected texts, the raw integers are thousandths for current and cos and tenths
  // for voltage.
  EXPECT_EQ(PhaseCurrentText(50000), QStringLiteral("50.000"));
  EXPECT_EQ(VoltageText(577), QStringLiteral("57.7"));
  EXPECT_EQ(CosText(-500), QStringLiteral("-0.500"));
}

TEST(Quantities, EnergyCounterFillsTenCharacters) {
  EXPECT_EQ(EnergyText(123456789), QStringLiteral("12345678.9"));
  // The counter is in tenths and right-aligned to ten characters: 5 becomes 0.5 behind seven
  // spaces.
  EXPECT_EQ(EnergyText(5), QStringLiteral("       0.5"));
}

TEST(Quantities, RussianLocaleStillWritesAPoint) {
  const char* before = std::setlocale(LC_ALL, nullptr);
  // The name is copied at once because a later setlocale call may overwrite the string the pointer
  // refers to.
  const std::string saved = before != nullptr ? before : "C";
  // The locale may not be installed; the default QLocale is changed anyway.
  std::setlocale(LC_ALL, "ru_RU.UTF-8");
  const QLocale savedLocale;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

  EXPECT_EQ(AmperesText(50.0), QStringLiteral("50.000"));
  EXPECT_EQ(EnergyText(123456789), QStringLiteral("12345678.9"));
  TSystemTime t = Clock(2008, 3, 5, 3, 14, 2, 9, 7);
  EXPECT_EQ(ShortDateTimeMs(t), QStringLiteral("05/03/2008 14:02:09:007"));

  // EXPECT failures do not end the test, so both locales are always put back before the next test.
  QLocale::setDefault(savedLocale);
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace morvell
