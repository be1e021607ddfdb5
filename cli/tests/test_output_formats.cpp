// The pieces of the command line that take no line: output formats, numbers,
// line names, the program's settings file.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <sstream>
#include <tuple>

#include "asciikey.h"

#include "line.h"
#include "programsettings.h"
#include "programtables.h"
#include "readingrow.h"
#include "row.h"
#include "rowwriter.h"
#include "textreaders.h"

namespace morvell::cli {
namespace {

using testing::ParseCsv;
using testing::ParseJsonLines;

// Builds one row covering the quoting and number cases the writers must handle: non-ASCII text
// with a comma, embedded quotes with CRLF, fixed decimals, a small negative that rounds to zero, a
// negative integer and a NaN.
Row Sample() {
  Row row;
  row.Add("name", Value::Text("Дискретный ввод:8 каналов,4 счетчика"));
  row.Add("quote", Value::Text("say \"hi\"\r\nbye"));
  row.Add("I_A", Value::Number(2.5, 3));
  row.Add("P_A", Value::Number(-0.04, 1));
  row.Add("count", Value::Integer(-7));
  // A NaN number is expected to come out as an empty CSV field and as JSON null, as the tests
  // below check.
  row.Add("missing", Value::Number(NAN, 2));
  return row;
}

// Two rows through one writer must read back as three records, so the header is written once;
// reading the output back with ParseCsv checks that the quoting round-trips.
TEST(OutputFormats, CsvQuotesAsRfc4180AndReadsBack) {
  std::ostringstream out;
  auto writer = MakeRowWriter(Format::Csv, out);
  ASSERT_TRUE(writer->Write(Sample()));
  ASSERT_TRUE(writer->Write(Sample()));
  const auto records = ParseCsv(out.str());
  ASSERT_TRUE(records.has_value()) << out.str();
  ASSERT_EQ(records->size(), 3u);
  EXPECT_EQ((*records)[0], (std::vector<std::string>{"name", "quote", "I_A", "P_A", "count", "missing"}));
  // -0.04 at one decimal prints "0.0" with no minus sign, and 2.5 at three decimals pads to
  // "2.500".
  EXPECT_EQ((*records)[1], (std::vector<std::string>{"Дискретный ввод:8 каналов,4 счетчика", "say \"hi\"\r\nbye",
                                                      "2.500", "0.0", "-7", ""}));
  // Takes the text up to and including the first newline to check that records end in CRLF, not a
  // bare LF.
  EXPECT_EQ(out.str().substr(0, out.str().find('\n') + 1), "name,quote,I_A,P_A,count,missing\r\n");
}

// Only commas, quotes and newlines cause quoting, and an inner quote is doubled; spaces and the
// empty string pass through unchanged.
TEST(OutputFormats, CsvFieldQuotesOnlyWhatNeedsIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"}, {"a,b", "\"a,b\""}, {"a\"b", "\"a\"\"b\""}, {"a\nb", "\"a\nb\""}, {"", ""}, {" a ", " a "}};
  for (const auto& [in, out] : cases) EXPECT_EQ(CsvField(in), out) << in;
}

TEST(OutputFormats, JsonLinesReadBackWithTheirTypes) {
  std::ostringstream out;
  auto writer = MakeRowWriter(Format::Json, out);
  Row row = Sample();
  // The explicit length of 3 makes the string hold exactly a control byte, a tab and a backslash,
  // checking that JSON escaping reads back byte for byte.
  row.Add("control", Value::Text(std::string("\x01\t\\", 3)));
  ASSERT_TRUE(writer->Write(row));
  const auto objects = ParseJsonLines(out.str());
  ASSERT_TRUE(objects && objects->size() == 1u) << out.str();
  const auto& m = (*objects)[0].members;
  EXPECT_EQ(m.at("name").text, "Дискретный ввод:8 каналов,4 счетчика");
  EXPECT_EQ(m.at("quote").text, "say \"hi\"\r\nbye");
  // Numbers stay JSON numbers but keep their fixed decimals, so the reader's raw text for 2.5 is
  // "2.500".
  EXPECT_EQ(m.at("I_A").kind, testing::JsonValue::Kind::Number);
  EXPECT_EQ(m.at("I_A").text, "2.500");
  EXPECT_EQ(m.at("count").number, -7);
  EXPECT_EQ(m.at("missing").kind, testing::JsonValue::Kind::Null);
  EXPECT_EQ(m.at("control").text, std::string("\x01\t\\", 3));
}

// The three text layouts over rows whose widest values come last.
TEST(OutputFormats, TextLayoutsAlignEveryRow) {
  struct Case {
    TextLayout layout;
    const char* expected;
  };
  // In Measured, the kind column is 10 wide, the length of "transducer". U is right-aligned to 8,
  // the width of "123456.5" from the last row. Columns are separated by two spaces. NameValue
  // prints each row as key lines padded to the longest key, with a blank line between rows.
  const Case cases[] = {
      {TextLayout::Measured,
       "kind               U  name\n"
       "module           1.5  Имя\n"
       "transducer     230.2  Имя\n"
       "module      123456.5  Длинное имя\n"},
      {TextLayout::Streamed,
       "kind                 U  name\n"
       "module             1.5  Имя\n"
       "transducer       230.2  Имя\n"
       "module        123456.5  Длинное имя\n"},
      {TextLayout::NameValue,
       "kind  module\nU     1.5\nname  Имя\n\n"
       "kind  transducer\nU     230.2\nname  Имя\n\n"
       "kind  module\nU     123456.5\nname  Длинное имя\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    auto writer = MakeRowWriter(Format::Text, out, c.layout);
    for (const auto& [kind, value, name] : {std::tuple{"module", 1.5, "Имя"}, std::tuple{"transducer", 230.25, "Имя"},
                                            std::tuple{"module", 123456.5, "Длинное имя"}}) {
      Row row;
      row.Add("kind", Value::Text(kind, 10));
      // 230.25 at one decimal is expected as 230.2, the same half-way rounding as -2.25 further
      // down.
      row.Add("U", Value::Number(value, 1));
      row.Add("name", Value::Text(name));
      EXPECT_TRUE(writer->Write(row));
    }
    // The first row's Measured padding depends on the third row's value, so that layout's output
    // is only complete once Finish has run.
    EXPECT_TRUE(writer->Finish());
    EXPECT_EQ(out.str(), c.expected) << static_cast<int>(c.layout);
  }
}

TEST(OutputFormats, IntegersWithADisplayTextAndJournalKeys) {
  std::ostringstream json, csv;
  Row row;
  // AddressValue and Value::Hex carry an integer plus display text. JSON writes the integer (0x11
  // becomes 17, 0x4710 becomes 18192) and adds a "_text" member. CSV writes only the display text,
  // with the address shown as four hex digits.
  row.Add("address", AddressValue(0x11));
  row.Add("model", Value::Hex(0x4710, 4));
  MakeRowWriter(Format::Json, json)->Write(row);
  MakeRowWriter(Format::Csv, csv)->Write(row);
  EXPECT_EQ(json.str(), "{\"address\":17,\"address_text\":\"0x0011\",\"model\":18192,\"model_text\":\"0x4710\"}\n");
  EXPECT_EQ(csv.str(), "address,model\r\n0x0011,0x4710\r\n");
  // The keys show Cyrillic transliterated to lower-case Latin and each run of spaces or
  // punctuation turned into one underscore, with none left at the ends; all-blank text gives an
  // empty key.
  const std::pair<const char*, const char*> keys[] = {
      {"№", "number"}, {"Дата фиксации", "data_fiksatsii"}, {"Hz", "hz"}, {"Мощность", "moshchnost"},
      {"Объём, кВт·ч", "obem_kvt_ch"}, {"  ", ""}, {"I(A) 1", "i_a_1"}};
  for (const auto& [text, key] : keys) EXPECT_EQ(AsciiKey(text), key) << text;
}

TEST(OutputFormats, AddressListsAndRanges) {
  struct Case {
    const char* text;
    std::vector<int> addresses;  // empty: refused
  };
  // Items are numbers or inclusive low-high ranges, and order and duplicates are kept, so 17
  // appears twice in the fourth case. Reversed ranges, empty items, a trailing comma or dash,
  // empty text, values above the bound and non-numbers are refused.
  const Case cases[] = {{"5", {5}},           {"1,2,5", {1, 2, 5}},   {"1-4", {1, 2, 3, 4}},
                        {"0x10-0x12,3,0x11", {16, 17, 18, 3}},        {"4-1", {}},
                        {"1,,2", {}},         {"1,", {}},             {"", {}},
                        {"1-", {}},           {"0x10000", {}},        {"a-b", {}}};
  for (const Case& c : cases) {
    std::vector<int> out;
    // Success is expected exactly when the case lists addresses, within the bounds 0 to 0xFFFF.
    EXPECT_EQ(ParseAddressList(c.text, 0, 0xFFFF, out), !c.addresses.empty()) << c.text;
    if (!c.addresses.empty()) EXPECT_EQ(out, c.addresses) << c.text;
  }
}

TEST(OutputFormats, NumbersKeepThePointWhateverTheLocale) {
  // A locale with a decimal comma, when the machine has one.
  const char* const commaLocales[] = {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"};
  // Keeps the first locale the system accepts; if none is installed, the checks still run under
  // the current locale.
  for (const char* name : commaLocales)
    if (std::setlocale(LC_ALL, name)) break;
  EXPECT_EQ(Plain(Value::Number(1234.5678, 2)), "1234.57");
  // -0.0004 at three decimals loses its sign, as in the CSV test.
  EXPECT_EQ(Plain(Value::Number(-0.0004, 3)), "0.000");
  EXPECT_EQ(Plain(Value::Number(-2.25, 1)), "-2.2");  // to_chars rounds to nearest even of the binary value
  EXPECT_EQ(Plain(Value::Integer(4294967295LL)), "4294967295");
  // EXPECT_EQ does not abort the test, so this restore always runs and later tests see the "C"
  // locale.
  std::setlocale(LC_ALL, "C");
}

TEST(Arguments, NumbersAreDecimalOrHex) {
  struct Case {
    const char* text;
    bool ok;
    int64_t value;
  } const cases[] = {{"17", true, 17},   {"0x11", true, 17}, {"0X1f", true, 31}, {"0x", false, 0},
                     {"-1", false, 0},   {"+1", false, 0},   {"1.5", false, 0},  {"", false, 0},
                     {"0x10000", false, 0}, {"65535", true, 65535}, {"09", true, 9}, {"1 ", false, 0}};
  for (const Case& c : cases) {
    // Starting at -1 shows whether a successful parse wrote the value.
    int64_t v = -1;
    EXPECT_EQ(ParseNumber(c.text, 0, 0xFFFF, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(Arguments, LineNames) {
  struct Case {
    const char* text;
    bool ok;
    LineName::Kind kind;
    int com;
  } const cases[] = {
      {"COM1", true, LineName::Kind::Com, 1},
      {"com30", true, LineName::Kind::Com, 30},
      {"COM31", false, LineName::Kind::Com, 0},
      {"COM0", false, LineName::Kind::Com, 0},
      {"/dev/ttyUSB0", true, LineName::Kind::Path, 1},
      {"/dev/serial/by-id/usb-FTDI_COM1-if00", true, LineName::Kind::Path, 1},
      {"\\\\server\\pipe\\Morvell", true, LineName::Kind::Pipe, 1},
      {"/dev/tty;rm", false, LineName::Kind::Path, 0},
      {"", false, LineName::Kind::Path, 0},
  };
  for (const Case& c : cases) {
    LineName name;
    std::string why;
    EXPECT_EQ(ParseLineName(c.text, name, why), c.ok) << c.text;
    if (!c.ok) {
      // Every refusal must also give a reason.
      EXPECT_FALSE(why.empty());
      continue;
    }
    EXPECT_EQ(name.kind, c.kind) << c.text;
    EXPECT_EQ(name.com, c.com) << c.text;
    EXPECT_EQ(name.given, c.text);
  }
}

TEST(ProgramSettings, ReadsTheKeysQSettingsWrites) {
  // Only the [General] section is kept. Quoted values are unquoted, a doubled backslash becomes
  // one, and a " ; comment" tail is dropped.
  const auto keys = ParseIniGeneral(
      "[General]\nComPortMap=\"1=/dev/ttyUSB0;2=/dev/pts/4\"\nNetPort=47200\nTitle=a\\\\b ; a comment\n"
      "[Other]\nNetPort=1\n");
  EXPECT_EQ(keys.at("ComPortMap"), "1=/dev/ttyUSB0;2=/dev/pts/4");
  EXPECT_EQ(keys.at("NetPort"), "47200");
  EXPECT_EQ(keys.at("Title"), "a\\b");
  EXPECT_EQ(ComPath(keys.at("ComPortMap"), 2), "/dev/pts/4");
  // A number missing from the map falls back to /dev/ttyS with the number minus one, so 3 gives
  // /dev/ttyS2. Entries may be split by newlines as well as ';', with spaces trimmed.
  EXPECT_EQ(ComPath(keys.at("ComPortMap"), 3), "/dev/ttyS2");
  EXPECT_EQ(ComPath("1=/dev/a\n 5 = /dev/b \n", 5), "/dev/b");
}

TEST(ProgramTables, CatalogueNamesAndSearchSpeeds) {
  EXPECT_EQ(DeviceTypeName(0x4710), "Измерительный преобразователь цифровой");
  EXPECT_EQ(DeviceTypeName(0x1234), "Неизвестное устройство");
  EXPECT_EQ(SearchSpeeds().size(), 8u);
  TSensorType identity{};
  identity.variant = 0x05;
  identity.version = 25;
  // With a given mask of 0, the identity's default is expected; a nonzero mask comes back
  // unchanged.
  EXPECT_EQ(DefaultDataMask(identity, 0), 0x7EFFFu);
  EXPECT_EQ(DefaultDataMask(identity, 0x81), 0x81u);
  // The line speeds: the devices' own list, nothing between.
  EXPECT_TRUE(IsLineSpeed(9600));
  EXPECT_TRUE(IsLineSpeed(512000));
  EXPECT_FALSE(IsLineSpeed(960));
  EXPECT_FALSE(IsLineSpeed(4000000));
  // A port this user may not open: the program's text with its dialout mend.
  const std::string denied = PortNoPermissionText("/dev/ttyUSB0");
  EXPECT_NE(denied.find("/dev/ttyUSB0"), std::string::npos) << denied;
  EXPECT_NE(denied.find("usermod -aG dialout"), std::string::npos) << denied;
}

TEST(ReadingRow, DeviceTimesAndTheLocalTime) {
  EXPECT_EQ(DeviceTimeText(0, -1), "");
  // Device time counts seconds from 2000-01-01T00:00:00, and 0 gives empty text. 86400+3600+61 is
  // one day, one hour, one minute and one second. With -1 no fraction is printed, while 0x80 is
  // expected to add ".500".
  EXPECT_EQ(DeviceTimeText(86400 + 3600 + 61, -1), "2000-01-02T01:01:01");
  EXPECT_EQ(DeviceTimeText(59, 0x80), "2000-01-01T00:00:59.500");
  const auto text = IsoLocalTime(std::chrono::system_clock::time_point(std::chrono::milliseconds(1234)));
  // 1234 ms after the epoch: the milliseconds fill characters 19 to 22 as ".234", and the whole
  // text is expected to be 29 characters in any time zone.
  EXPECT_EQ(text.size(), 29u) << text;
  EXPECT_EQ(text.substr(19, 4), ".234");
}

}  // namespace
}  // namespace morvell::cli
