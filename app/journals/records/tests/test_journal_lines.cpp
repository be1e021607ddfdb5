// One good record of every journal kind and layout gives its exact line;
// checksum errors, size mismatches and the tariff count end as the device's
// journal display does.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "io4710/decode.h"
#include "journalrecord.h"

namespace {

using morvell::TJournalContext;
using morvell::TJournalOutput;
using morvell::TJournalProblem;
using morvell::TJournalRecord;
using morvell::TJournalStep;
using Bytes = std::vector<uint8_t>;

// 05/03/2008 14:02:09.500, a Wednesday, in the three time encodings.
const Bytes kPacked = {0x1C, 0x25, 2, 14, 5 | 3 << 5, 3, 8};  // 9500 ms in the minute
// Bytes run year - 2000, month, day, hours, minutes, seconds, then the fraction and the weekday;
// the 9-byte layouts below append one more byte after these eight.
const Bytes kDevice = {8, 3, 5, 14, 2, 9, 128, 3};            // 128/256 s, Wednesday = 3
// Unlike the other two encodings, this one reads 14:05:03, which is why lines built from it show
// "14.5.3".
const Bytes kStamp = {0x0F, 0x65, 0x61, 0x0F};                // 258041103: 2008-03-05 14:05:03
// The long date that the transducer layouts print for kDevice; the double space before the hour
// belongs to the text.
constexpr const char* kLongDate = "05 Марта 2008 года, Среда  14:02:09";

// Joins field groups in order, so a record can be written field by field.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Little-endian, lowest byte first: Le(1234, 2) gives 0xD2, 0x04.
Bytes Le(uint32_t value, int bytes) {
  Bytes b;
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return b;
}

// Appends the record checksum: 0xFF XOR the 8-bit sum.
Bytes Checked(Bytes data) {
  // Applies the same rule as recordcheck::ChecksumOk, so a record built with Checked passes; {1,
  // 2} gets 0xFC appended.
  uint8_t sum = 0;
  for (uint8_t b : data) sum = static_cast<uint8_t>(sum + b);
  data.push_back(static_cast<uint8_t>(0xFF ^ sum));
  return data;
}

// Flips the low bit of the last byte, which in a Checked record is the checksum, so only the
// checksum check fails.
Bytes Spoiled(Bytes data) {
  data.back() ^= 0x01;
  return data;
}

// Only the variant and version change between cases; model and input type stay fixed, and
// JournalContextFor derives the rest of the context from this identity.
TJournalContext Device(uint8_t variant, uint8_t version) {
  TSensorType identity{};
  identity.model = 0x4710;
  identity.variant = variant;
  identity.version = version;
  identity.inputType = 5;
  return morvell::JournalContextFor(identity);
}

// The expected frequency comes from datGetTrueFreq with the context's identity, so the test
// follows that conversion instead of fixing a number.
std::string Hz(const TJournalContext& c, uint16_t raw) {
  char text[32];
  std::snprintf(text, sizeof text, "%2.3f", datGetTrueFreq(raw, &c.identity));
  return text;
}

// index is 0-based, and the line shows index + 1; lines are exactly what the formatter must
// append.
struct LineCase {
  const char* name;
  int code;
  TJournalContext context;
  Bytes record;
  uint32_t index;
  std::vector<std::string> lines;
};

// v17 (version 11) and v17new (version 20) differ in the event layout, which appends byte 9 above
// version 19. v17old (version 5) is below version 10, from which variant 0x17 asks for the tariff
// count, so its energy records hold one tariff each.
std::vector<LineCase> Cases() {
  const TJournalContext module = Device(0xCB, 1);
  const TJournalContext v05 = Device(0x05, 20);
  const TJournalContext v18 = Device(0x18, 20);
  const TJournalContext v17 = Device(0x17, 11);
  const TJournalContext v17new = Device(0x17, 20);
  TJournalContext v17old = Device(0x17, 5);
  // In the power-limit case, bytes 12 to 14 are all 0xFF, which Signed24 turns into -1, shown as
  // -0.1 W; byte 11 is printed before byte 10, giving "1; 2;". Energy values are in tenths:
  // 123456789 prints as 12345678.9 and 5 as 0.5.
  return {
      {"module event 128, telecontrol 4 bits and telesignal 8 bits",
       0x04,
       module,
       Checked(Cat({{128}, kPacked, {0x05, 0x81}, Le(1234, 2)})),
       0,
       {"    1; Сработал ТС; 05/03/2008 14:02:09   ; 1234;TУ:1010 TC:10000001"}},
      {"module event 131 is unknown to the module",
       0x04,
       module,
       Checked(Cat({{131}, kPacked, {0, 0}, Le(0, 2)})),
       4,
       {"    5; Неизвестная ситуация; 05/03/2008 14:02:09   ; 0;TУ:0000 TC:00000000"}},
      {"module event with a bad checksum keeps time and data",
       0x04,
       module,
       Spoiled(Checked(Cat({{1}, kPacked, {0, 0}, Le(7, 2)}))),
       0,
       {"    1; Ошибка CRC ; 05/03/2008 14:02:09   ; 7;TУ:0000 TC:00000000"}},
      {"variant 05 event 131 with the profile stop",
       0x04,
       v05,
       Checked(Cat({{131}, kStamp, {0x80, 0x0F, 0x00}, Le(7, 2), Le(5000, 2)})),
       1,
       {"    2; Останов журн. проф. ; 5 Март 2008 : 14.5.3:500   ; 7;" + Hz(v05, 5000) + ";TУ:1111 TC:00000000"}},
      {"variant 05 event with a bad checksum keeps time and data",
       0x04,
       v05,
       Spoiled(Checked(Cat({{3}, kStamp, {0xFF, 0x01, 0x80}, Le(9, 2), Le(5000, 2)}))),
       0,
       {"    1; Ошибка CRC ; 5 Март 2008 : 14.5.3:996   ; 9;" + Hz(v05, 5000) + ";TУ:1000 TC:00000001"}},
      {"variant 18 event: list A, byte 9 appended, 8 and 8 bits",
       0x04,
       v18,
       Cat({{5}, kDevice, {0xAB, 0x01, 0x02}, Le(300, 2), Le(5000, 2)}),
       0,
       {"    1; Сработала уставка 5; 05/03/2008 14:02:09:500,AB   ; 300;" + Hz(v18, 5000) +
        ";TУ:10000000 TC:01000000"}},
      {"variant 17 event: list B, current with its unit, 4 and 6 bits",
       0x04,
       v17,
       Cat({{1}, kDevice, {0xAB, 0xF5, 0xFC}, Le(1500, 2), Le(5000, 2)}),
       0,
       {"    1; Уставка макс/тока; 05/03/2008 14:02:09:500   ; 1.500 A;" + Hz(v17, 5000) + ";TУ:1010 TC:111111"}},
      {"variant 17 above version 19: byte 9 appended, signed reactive power",
       0x04,
       v17new,
       Cat({{5}, kDevice, {0x0C, 0, 0}, Le(0xFFFF, 2), Le(5000, 2)}),
       0,
       {"    1; Уставка реактивной мощности; 05/03/2008 14:02:09:500,0C   ; -0.1 WAr;" + Hz(v17new, 5000) +
        ";TУ:0000 TC:000000"}},
      {"variant 17 event without a quantity",
       0x04,
       v17,
       Cat({{200}, kDevice, {0, 0, 0}, Le(1, 2), Le(5000, 2)}),
       0,
       {"    1; Неизвестная ситуация; 05/03/2008 14:02:09:500   ;  ;" + Hz(v17, 5000) + ";TУ:0000 TC:000000"}},
      {"flash access: code 33 writes journal 2",
       0x05,
       v18,
       Cat({{33}, kDevice, {0}}),
       0,
       {std::string("    1; Запись журнала:Тарифный журнал исключительных дней; ") + kLongDate}},
      {"flash access: code 20 erases journal 5",
       0x05,
       v18,
       Cat({{20}, kDevice, {0}}),
       0,
       {std::string("    1; Стирание журнала:Журнал доступа к флеш-памяти; ") + kLongDate}},
      {"flash access: code 13 is unknown",
       0x05,
       v18,
       Cat({{13}, kDevice, {0}}),
       0,
       {std::string("    1; Неизвестная операция; ") + kLongDate}},
      {"flash access: code 12",
       0x05,
       v18,
       Cat({{12}, kDevice, {0}}),
       0,
       {std::string("    1; Изменение конфигурации срезов мощности; ") + kLongDate}},
      {"access: middle cover opened",
       0x11,
       v18,
       Cat({{134}, kDevice, {0}, Le(258, 2)}),
       0,
       {std::string("    1; Cредняя крышка открыта; ") + kLongDate + "; 258"}},
      {"access: no voltage on phase A",
       0x11,
       v18,
       Cat({{1}, kDevice, {0}, Le(0, 2)}),
       0,
       {std::string("    1; Нет напряжения А при наличии тока; ") + kLongDate + "; 0"}},
      {"telesignal journal of the module",
       0x12,
       module,
       Checked(Cat({kPacked, {3}, Le(250, 2)})),
       0,
       {"    1; 05/03/2008 14:02:09   ; 3 ; 250; "}},
      {"telesignal journal with a bad checksum",
       0x12,
       module,
       Spoiled(Checked(Cat({kPacked, {3}, Le(250, 2)}))),
       0,
       {"    1; Ошибка CRC    ; 3 ; 250; "}},
      {"power on/off of the module",
       0x0E,
       module,
       Checked(Cat({kPacked, kPacked})),
       0,
       {"    1; 05/03/2008 14:02:09; 05/03/2008 14:02:09"}},
      {"power on/off of the module with a bad checksum",
       0x0E,
       module,
       Spoiled(Checked(Cat({kPacked, kPacked}))),
       0,
       {"    1; Ошибка CRC; Ошибка CRC"}},
      {"power on/off of variant 05",
       0x0E,
       v05,
       Checked(Cat({kStamp, Le(0, 4)})),
       0,
       {"    1; 5 Март 2008 : 14.5.3; 1 Январь 2000 : 0.0.0"}},
      {"power on/off of variant 05 with a bad checksum",
       0x0E,
       v05,
       Spoiled(Checked(Cat({kStamp, kStamp}))),
       0,
       {"    1; Ошибка CRC; Ошибка CRC"}},
      {"power on/off of a transducer",
       0x0E,
       v18,
       Cat({kDevice, {0}, kDevice, {0}}),
       0,
       {std::string("    1; ") + kLongDate + "; " + kLongDate}},
      {"time correction with milliseconds",
       0x0F,
       v18,
       Cat({kDevice, {0}, kDevice, {0}}),
       0,
       {std::string("    1; ") + kLongDate + ":500; " + kLongDate + ":500"}},
      {"power limit with the power -1",
       0x0D,
       v18,
       {8, 3, 5, 14, 2, 8, 3, 5, 15, 30, 2, 1, 0xFF, 0xFF, 0xFF},
       0,
       {"    1; 1; 2;  05 Марта 2008 года, 14:02;  05 Марта 2008 года, 15:30; -0.1 W"}},
      {"energy per day, one tariff a record",
       0x09,
       v17old,
       Cat({{8, 3, 5, 2}, Le(123456789, 4), Le(5, 4), Le(0, 4), Le(10, 4)}),
       0,
       {"    1;  02; 05 Марта 2008 года; 12345678.9;0.5       ;0.0       ;1.0       "}},
      {"energy per month",
       0x0A,
       v17old,
       Cat({{8, 3, 5, 1}, Le(1, 4), Le(2, 4), Le(3, 4), Le(4, 4)}),
       0,
       {"    1;  01; Март 2008 года; 0.1       ;0.2       ;0.3       ;0.4       "}},
      {"energy per year",
       0x0B,
       v17old,
       Cat({{8, 3, 5, 1}, Le(1, 4), Le(2, 4), Le(3, 4), Le(4, 4)}),
       0,
       {"    1;  01; 2008 год; 0.1       ;0.2       ;0.3       ;0.4       "}},
      {"yearly sum",
       0x0C,
       v17old,
       Cat({{8, 3, 5, 1}, Le(1, 4), Le(2, 4), Le(3, 4), Le(4, 4)}),
       0,
       {"    1;  01; 2008 год; 0.1       ;0.2       ;0.3       ;0.4       "}},
  };
}

// Test names show the case, not its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Parameterised over Cases(); the PrintTo above keeps failure messages to the case name instead of
// the bytes.
class JournalLine : public testing::TestWithParam<LineCase> {};

TEST_P(JournalLine, GivesItsLine) {
  const LineCase& c = GetParam();
  // The fourth field is the journal's record count, which OldLayout uses to count time back from
  // the last record; here every record claims a journal of 10.
  TJournalRecord record{c.record.data(), c.record.size(), c.index, 10};
  TJournalOutput out;
  // A good record must both return kGoOn and leave no problem, so a formatter that reports an
  // error next to a correct line still fails.
  EXPECT_EQ(morvell::FormatJournalRecord(c.code, record, c.context, out), TJournalStep::kGoOn);
  EXPECT_FALSE(out.problem.has_value());
  EXPECT_EQ(out.lines, c.lines);
}

// Test names are case indices, because the case names contain spaces and punctuation that gtest
// does not allow in parameter names.
INSTANTIATE_TEST_SUITE_P(EveryKind, JournalLine, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::to_string(info.index); });

// ---- energy with every tariff in one record

TJournalContext WithTariffs(int32_t count) {
  // tariffCount is a callback that the formatter calls for the number of tariff groups in each
  // record; here it returns the given count.
  TJournalContext c = Device(0x18, 20);
  c.tariffCount = [count] { return count; };
  return c;
}

// Three date bytes (year - 2000, month, day), then four 32-bit values per tariff, scaled by the
// tariff number: tariff 2 holds 20, 40, 60 and 80, printed as 2.0, 4.0, 6.0 and 8.0. A record is 3
// + 16 × tariffs bytes.
Bytes TariffRecord(int tariffs) {
  Bytes r = {8, 3, 5};
  for (int t = 1; t <= tariffs; ++t) r = Cat({r, Le(10 * t, 4), Le(20 * t, 4), Le(30 * t, 4), Le(40 * t, 4)});
  return r;
}

// Index 2 in a journal of 3 prints as record 3 on both lines, while the tariff field counts 01 and
// 02.
TEST(EnergyTariffs, OneLinePerTariffWithTheSameNumberAndDate) {
  const Bytes r = TariffRecord(2);
  TJournalOutput out;
  EXPECT_EQ(morvell::FormatJournalRecord(0x09, {r.data(), r.size(), 2, 3}, WithTariffs(2), out), TJournalStep::kGoOn);
  EXPECT_EQ(out.lines,
            (std::vector<std::string>{"    3;  01; 05 Марта 2008 года; 1.0       ;2.0       ;3.0       ;4.0       ",
                                      "    3;  02; 05 Марта 2008 года; 2.0       ;4.0       ;6.0       ;8.0       "}));
}

// The counter shows that variant 0x17 at version 10 does call the callback, exactly once for this
// one-tariff record.
TEST(EnergyTariffs, VariantSeventeenFromVersionTenAsksTheCount) {
  TJournalContext c = Device(0x17, 10);
  int asked = 0;
  c.tariffCount = [&asked] { return ++asked, 1; };
  const Bytes r = TariffRecord(1);
  TJournalOutput out;
  EXPECT_EQ(morvell::FormatJournalRecord(0x0B, {r.data(), r.size(), 0, 1}, c, out), TJournalStep::kGoOn);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(out.lines, std::vector<std::string>{"    1;  01; 2008 год; 1.0       ;2.0       ;3.0       ;4.0       "});
}

// count is what the tariff callback returns; recordTariffs is how many tariff groups the record
// actually holds.
struct TariffProblem {
  int32_t count;
  size_t recordTariffs;
  const char* text;
};

TEST(EnergyTariffs, CountsOutOfRangeAndSizesThatDifferStop) {
  // 0 and -1 read as a failed count, and 13 is above the 12 that TwelveTariffsFit accepts. A count
  // of 12 against an 11-tariff record is a size mismatch: 3 + 16 × 11 = 179 bytes instead of 195.
  const TariffProblem cases[] = {
      {0, 1, "Ошибка чтения количества тарифов"},
      {-1, 1, "Ошибка чтения количества тарифов"},
      {13, 13, "Ошибка количество тарифов привысило максимум"},
      {12, 11, "Ожидаемый размер журнала не совпадает с принятым"},
  };
  for (const TariffProblem& c : cases) {
    SCOPED_TRACE(c.count);
    const Bytes r = TariffRecord(static_cast<int>(c.recordTariffs));
    TJournalOutput out;
    EXPECT_EQ(morvell::FormatJournalRecord(0x09, {r.data(), r.size(), 0, 1}, WithTariffs(c.count), out),
              TJournalStep::kStop);
    ASSERT_TRUE(out.problem.has_value());
    EXPECT_EQ(out.problem->text, c.text);
    EXPECT_EQ(out.problem->caption, "Ошибка");
    // A stopped record adds no line, not even for the tariffs before the problem.
    EXPECT_TRUE(out.lines.empty());
  }
}

// A 195-byte record with 12 tariffs gives one line per tariff.
TEST(EnergyTariffs, TwelveTariffsFit) {
  const Bytes r = TariffRecord(12);
  TJournalOutput out;
  EXPECT_EQ(morvell::FormatJournalRecord(0x0C, {r.data(), r.size(), 0, 1}, WithTariffs(12), out), TJournalStep::kGoOn);
  EXPECT_EQ(out.lines.size(), 12u);
}

// ---- size check and absent records

struct SizeCase {
  int code;
  uint8_t variant;
  uint8_t version;
  size_t size;  // one byte off the layout's size
};

TEST(RecordSize, EveryLayoutRefusesAnotherSize) {
  // Sizes sit next to each layout's own size: for 0x0E, the module expects 15 and gets 14, variant
  // 0x05 expects 9 and gets 10, and variant 0x18 expects 18 and gets 17.
  const SizeCase cases[] = {
      {0x04, 0xCB, 1, 12},  {0x04, 0x05, 20, 14}, {0x04, 0x21, 1, 12},  {0x04, 0x18, 20, 15}, {0x04, 0x17, 11, 17},
      {0x05, 0x18, 20, 9},  {0x11, 0x18, 20, 13}, {0x12, 0xCB, 1, 10},  {0x0E, 0xCB, 1, 14},  {0x0E, 0x05, 20, 10},
      {0x0E, 0x18, 20, 17}, {0x0F, 0x18, 20, 19}, {0x0D, 0x18, 20, 14}, {0x09, 0x17, 5, 21},  {0x0A, 0x17, 5, 19},
      {0x01, 0x18, 20, 16}, {0x01, 0x17, 2, 7},   {0x01, 0x17, 5, 7},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "journal " << c.code << " variant " << int(c.variant) << " size " << c.size);
    TJournalContext context = Device(c.variant, c.version);
    // Power kind 3 gives slices four values, so the new layout needs 4 + 3 × 4 + 1 = 17 bytes and
    // the unstamped old layout needs 2 × 4 = 8.
    context.powerKind = 3;
    // The content is all zero because only the length should decide the outcome.
    const Bytes r(c.size, 0);
    TJournalOutput out;
    EXPECT_EQ(morvell::FormatJournalRecord(c.code, {r.data(), r.size(), 0, 1}, context, out), TJournalStep::kStop);
    ASSERT_TRUE(out.problem.has_value());
    EXPECT_EQ(out.problem->kind, TJournalProblem::TKind::kBox);
    EXPECT_EQ(out.problem->text, "Ожидаемый размер журнала не совпадает с принятым");
    EXPECT_EQ(out.problem->caption, "Ошибка");
    EXPECT_TRUE(out.lines.empty());
  }
}

// A null pointer with a nonzero size must still read as no data, as an exception-kind problem
// rather than a box; this holds even for 0x10, whose data check comes before its profile
// configuration check.
TEST(RecordSize, AnAbsentRecordIsNoDataForEveryJournal) {
  for (int code : {0x01, 0x04, 0x05, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12}) {
    SCOPED_TRACE(code);
    TJournalOutput out;
    EXPECT_EQ(morvell::FormatJournalRecord(code, {nullptr, 10, 0, 1}, Device(0x18, 20), out), TJournalStep::kStop);
    ASSERT_TRUE(out.problem.has_value());
    EXPECT_EQ(out.problem->kind, TJournalProblem::TKind::kException);
    EXPECT_EQ(out.problem->text, "Нет данных");
  }
}

// Code 0x02 has no formatter, and FormatJournalRecord must stop with a problem instead of calling
// a null one.
TEST(RecordSize, AJournalWithoutAFormatterStops) {
  EXPECT_EQ(morvell::JournalFormatter(0x02), nullptr);
  const Bytes r(4, 0);
  TJournalOutput out;
  EXPECT_EQ(morvell::FormatJournalRecord(0x02, {r.data(), r.size(), 0, 1}, Device(0x18, 20), out), TJournalStep::kStop);
  EXPECT_TRUE(out.problem.has_value());
}

// ---- the information block

TEST(RecordInfo, SizeIndexAndValidCountComeFromTheInformation) {
  TMagazineInfoEx info{};
  info.raw[0] = 3;     // records written
  info.raw[2] = 0xE8;  // capacity 1000 ...
  info.raw[3] = 0x83;  // ... with the wrapped bit
  info.raw[4] = 16;
  info.recordIndex = 7;
  const uint8_t byte = 0;
  // With the wrapped bit set, the count is the capacity: 0x83E8 without bit 15 is 0x03E8 = 1000.
  // Clearing that bit gives the 3 records written.
  TJournalRecord r = morvell::JournalRecordFromInfo(&byte, info);
  EXPECT_EQ(r.size, 16u);
  EXPECT_EQ(r.index, 7u);
  EXPECT_EQ(r.count, 1000u);
  info.raw[3] = 0x03;
  EXPECT_EQ(morvell::JournalRecordFromInfo(&byte, info).count, 3u);
  // Numbers are 1-based and right-aligned in five places, so 65534 prints as 65535.
  EXPECT_EQ(morvell::RecordNumberText(0), "    1; ");
  EXPECT_EQ(morvell::RecordNumberText(65534), "65535; ");
}

}  // namespace

namespace {

// The formatter runs inside the library's C callback: a failure there must
// come back as a problem, never as an exception.
TEST(RecordSize, AFailingTariffCountBecomesAProblemNotAnException) {
  // The check is made at compile time: the test does not build unless FormatJournalRecord is
  // declared noexcept.
  static_assert(noexcept(
      morvell::FormatJournalRecord(0, {}, std::declval<const TJournalContext&>(), std::declval<TJournalOutput&>())));
  TJournalContext c = Device(0x18, 20);
  // The exception's message becomes the problem text, and the earlier line must remain the only
  // line in out.
  c.tariffCount = []() -> int32_t { throw std::runtime_error("line closed"); };
  const Bytes r = TariffRecord(1);
  TJournalOutput out;
  out.lines.push_back("an earlier record");
  EXPECT_EQ(morvell::FormatJournalRecord(0x09, {r.data(), r.size(), 0, 1}, c, out), TJournalStep::kStop);
  ASSERT_TRUE(out.problem.has_value());
  EXPECT_EQ(out.problem->kind, TJournalProblem::TKind::kException);
  EXPECT_EQ(out.problem->text, "line closed");
  EXPECT_EQ(out.lines, std::vector<std::string>{"an earlier record"});
}

}  // namespace
