// morvell-cli as a program against the simulated line: every command in every
// format, read back with readers of its own; exit codes; Ctrl-C; the
// progress bar.
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <csignal>

#include "cliprocess.h"
#include "io4710.h"
#include "journalrecord.h"
#include "netserver.h"
#include "sim_line.h"
#include "textreaders.h"

namespace morvell::cli::testing {
namespace {

using Record = std::map<std::string, std::string>;

// Two transducers that hold still (no wandering values) and a module whose
// catalogue name holds a comma.
constexpr const char* kSeed =
    "[transducer]\naddress = 1\nvariant = 0x17\nversion = 23\ninput = 5\nsupply = 3\nanalog_kind = 1\n"
    "serial = 12345\nload = 0.5\npower_factor = 0.9\nmoving = off\n"
    "[transducer]\naddress = 2\nvariant = 0x18\nversion = 7\ninput = 3\nsupply = 1\nserial = 0x01F4A3\n"
    "load = 0.4\npower_factor = 0.8\nmoving = off\nclock_offset = -3600\n"
    "[rk3742]\naddress = 0x11\nhardware = 3\nsoftware = 242\nserial = 3742\n";

// The three --format values the tests loop over. "namevalue" is a reader of Records, not a format
// of the program.
const char* const kFormats[] = {"text", "csv", "json"};

// Splits on runs of two or more blanks and keeps single blanks inside a field. For example, "  a b
// c" gives "a b" and "c". Trailing blanks add no field, and an empty line gives no fields.
std::vector<std::string> SplitOnGaps(const std::string& line) {
  std::vector<std::string> fields;
  size_t i = line.find_first_not_of(' ');
  while (i != std::string::npos && i < line.size()) {
    size_t end = line.find("  ", i);
    if (end == std::string::npos) end = line.size();
    fields.push_back(line.substr(i, end - i));
    i = line.find_first_not_of(' ', end);
  }
  return fields;
}

// 2026-12-13T09:05:01.250+03:00
bool IsIsoLocalTime(const std::string& t) {
  // 'd' stands for a digit, '+' for either sign, and every other character must match itself. The
  // length must match too, so the fraction always has three digits and the offset is required.
  const std::string shape = "dddd-dd-ddTdd:dd:dd.ddd+dd:dd";
  if (t.size() != shape.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    const bool digit = t[i] >= '0' && t[i] <= '9';
    if (shape[i] == 'd' ? !digit : shape[i] == '+' ? (t[i] != '+' && t[i] != '-') : t[i] != shape[i]) return false;
  }
  return true;
}

// The records of an output in any format, as name -> text. JSON's display
// text of a number ("<key>_text") stands for the number, as text and CSV show it;
// "namevalue" is the text format's name and value lines.
std::vector<Record> Records(const std::string& format, const std::string& out) {
  // Every value is kept as its text, so the tests compare all formats as strings.
  std::vector<Record> records;
  if (format == "json") {
    auto objects = ParseJsonLines(out);
    EXPECT_TRUE(objects.has_value()) << out;
    if (!objects) return records;
    for (const JsonValue& o : *objects) {
      Record r;
      for (const auto& [key, value] : o.members) r[key] = value.text;
      for (const auto& [key, value] : o.members)
        if (key.size() > 5 && key.compare(key.size() - 5, 5, "_text") == 0 && r.count(key.substr(0, key.size() - 5))) {
          EXPECT_EQ(o.members.at(key.substr(0, key.size() - 5)).kind, JsonValue::Kind::Number) << key;
          r[key.substr(0, key.size() - 5)] = value.text;
          r.erase(key);
        }
      records.push_back(r);
    }
    return records;
  }
  if (format == "namevalue") {
    Record r;
    // Blank lines end a record. A final record that has no blank line after it is pushed after the
    // loop.
    for (const std::string& line : SplitLines(out + "\n")) {
      if (line.empty()) {
        if (!r.empty()) records.push_back(r);
        r.clear();
        continue;
      }
      const size_t gap = line.find("  ");
      EXPECT_NE(gap, std::string::npos) << line;
      if (gap == std::string::npos) continue;
      // The value starts at the first non-blank after the gap, so column padding is dropped.
      r[line.substr(0, gap)] = line.substr(line.find_first_not_of(' ', gap));
    }
    if (!r.empty()) records.push_back(r);
    return records;
  }
  // In CSV and text output, the first row is the header and names the fields of every later row.
  std::vector<std::vector<std::string>> rows;
  if (format == "csv") {
    auto parsed = ParseCsv(out);
    EXPECT_TRUE(parsed.has_value()) << out;
    if (parsed) rows = *parsed;
  } else {
    // Aligned columns: two blanks or more between them (values here have no empty ones).
    for (const std::string& line : SplitLines(out)) rows.push_back(SplitOnGaps(line));
  }
  // Empty output gives no records, and a header alone gives none either.
  if (rows.empty()) return records;
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].size(), rows[0].size()) << out;
    Record r;
    // A row whose length differs from the header is reported above and paired only up to the
    // shorter of the two.
    for (size_t k = 0; k < rows[0].size() && k < rows[i].size(); ++k) r[rows[0][k]] = rows[i][k];
    records.push_back(r);
  }
  return records;
}

double Number(const Record& r, const std::string& key) {
  const auto it = r.find(key);
  EXPECT_NE(it, r.end()) << key;
  // A missing key gives NAN, so a later EXPECT_NEAR or EXPECT_LT on it fails as well.
  return it == r.end() ? NAN : std::strtod(it->second.c_str(), nullptr);
}

// Each test runs the program as a child process on a simulated line seeded with kSeed, with a
// settings directory of its own.
class CliOnSimulator : public sim::testing::SimLineTest {
 protected:
  std::string seed() const override { return kSeed; }

  void SetUp() override {
    SimLineTest::SetUp();
    // The pid in the name keeps concurrent test processes apart. Run points XDG_CONFIG_HOME here,
    // so the program reads KV/Morvell.conf from this directory.
    config_ = std::filesystem::temp_directory_path() / ("morvell-cli-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config_ / "KV");
  }
  void TearDown() override {
    std::filesystem::remove_all(config_);
    SimLineTest::TearDown();
  }

  // Runs the program on the simulated line (unless the arguments name one),
  // with a settings directory of its own.
  CliRun Run(std::vector<std::string> args, CliRunOptions options = {}) {
    bool lineGiven = false;
    // rfind(…, 0) == 0 is a prefix test, so "--line=…" also counts as naming a line.
    for (const auto& a : args) lineGiven = lineGiven || a.rfind("--line", 0) == 0;
    // --line goes first, as a global option, ahead of the command.
    if (!lineGiven) args.insert(args.begin(), {"--line", sim().path()});
    options.environment.push_back("XDG_CONFIG_HOME=" + config_.string());
    return RunCliProgram(args, options);
  }

  // Each call overwrites the whole settings file.
  void WriteSettings(const std::string& text) { std::ofstream(config_ / "KV" / "Morvell.conf") << text; }

  std::filesystem::path config_;
};

TEST_F(CliOnSimulator, ScanListsEveryDeviceInEachFormat) {
  for (const std::string format : kFormats) {
    SCOPED_TRACE(format);
    // The range 0…0x12 covers the seed's addresses 1, 2 and 0x11, which gives the three records
    // below in address order.
    const CliRun run = Run({"--format", format, "--timeout", "60", "scan", "--from", "0", "--to", "0x12"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");  // stderr is no terminal: no progress bar
    const auto records = Records(format, run.out);
    ASSERT_EQ(records.size(), 3u) << run.out;
    const Record& first = records[0];
    EXPECT_EQ(first.at("line"), sim().path());
    EXPECT_EQ(first.at("speed"), "9600");
    EXPECT_EQ(first.at("address"), "0x0001");  // as the program's device list shows it
    EXPECT_EQ(first.at("kind"), "transducer");
    EXPECT_EQ(first.at("model"), "0x4710");
    EXPECT_EQ(first.at("variant"), "0x17");
    EXPECT_EQ(first.at("version"), "23");
    EXPECT_EQ(first.at("serial"), "12345");
    EXPECT_EQ(first.at("name"), "Измерительный преобразователь цифровой");
    // A long serial number: byte 7 joins as bits 16..23.
    EXPECT_EQ(records[1].at("serial"), std::to_string(0x01F4A3));
    EXPECT_EQ(records[1].at("variant"), "0x18");
    const Record& module = records[2];
    EXPECT_EQ(module.at("address"), "0x0011");
    EXPECT_EQ(module.at("kind"), "module");
    EXPECT_EQ(module.at("model"), "0x3742");
    EXPECT_EQ(module.at("variant"), "0x03");
    EXPECT_EQ(module.at("version"), "242");
    EXPECT_EQ(module.at("name"), "Дискретный ввод:8 каналов,4 счетчика");  // a comma: quoted in CSV
  }
}

TEST_F(CliOnSimulator, ScanOverSeveralSpeedsFindsTheDevicesAtTheirOwn) {
  const CliRun run = Run({"--format", "csv", "--timeout", "60", "scan", "--from", "1", "--to", "2", "--speeds",
                          "19200,9600"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto records = Records("csv", run.out);
  ASSERT_EQ(records.size(), 2u) << run.out;
  for (const Record& r : records) EXPECT_EQ(r.at("speed"), "9600");
}

TEST_F(CliOnSimulator, InfoGivesTheIdentityRecordInEachFormat) {
  for (const std::string format : kFormats) {
    SCOPED_TRACE(format);
    const CliRun run = Run({"--format", format, "info", "0x1"});
    ASSERT_EQ(run.status, 0) << run.err;
    // For info, the text format prints name and value lines instead of columns.
    const auto records = Records(format == "text" ? "namevalue" : format, run.out);
    ASSERT_EQ(records.size(), 1u) << run.out;
    const Record& r = records[0];
    EXPECT_EQ(r.at("model"), "0x4710");
    EXPECT_EQ(r.at("serial"), "12345");
    EXPECT_EQ(r.at("input_voltage"), "220");
    EXPECT_EQ(r.at("input_current"), "5");
    EXPECT_EQ(r.at("phase_count"), "3");
    EXPECT_EQ(r.at("supply_voltage"), "24");
    EXPECT_EQ(r.at("analog_current"), "20");
    EXPECT_EQ(r.at("impulses_per_kwh"), "10000");
    EXPECT_EQ(r.at("setpoint_count"), "15");
    EXPECT_EQ(r.at("long_serial"), "1");
  }
  // 17 is 0x11, the seeded module.
  const CliRun module = Run({"--format", "json", "info", "17"});
  ASSERT_EQ(module.status, 0) << module.err;
  const auto records = Records("json", module.out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].at("kind"), "module");
  EXPECT_EQ(records[0].at("discrete_inputs"), "8");
  EXPECT_EQ(records[0].at("counters"), "4");
}

TEST_F(CliOnSimulator, ReadDecodesTheWorkingPointInEachFormat) {
  // 220 V, 5 A nominal at half load, power factor 0.9: 2.5 A, 495 W, 239.7 var.
  for (const std::string format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    // Three readings 100 ms apart give three records.
    const CliRun run = Run({"--format", format, "read", "1", "--count", "3", "--interval", "100"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto records = Records(format, run.out);
    ASSERT_EQ(records.size(), 3u) << run.out;
    for (const Record& r : records) {
      EXPECT_EQ(r.at("address"), "0x0001");
      EXPECT_TRUE(IsIsoLocalTime(r.at("time"))) << r.at("time");
      for (const char* phase : {"A", "B", "C"}) {
        EXPECT_EQ(r.at(std::string("I_") + phase), "2.500");
        EXPECT_EQ(r.at(std::string("U_") + phase), "220.0");
        EXPECT_EQ(r.at(std::string("P_") + phase), "495.0");
        EXPECT_NEAR(Number(r, std::string("Q_") + phase), 239.7, 0.15);
        EXPECT_EQ(r.at(std::string("Iint_") + phase), "2.500");
      }
      EXPECT_EQ(r.at("F"), "50.000");
      EXPECT_NEAR(Number(r, "AI1"), 12 * 45.674 * 4 / 183.7308, 0.02);  // the library's decoding of the status block
      // Variant 0x17 is read with 0x06FFF: no zero-sequence or power-factor blocks.
      EXPECT_EQ(r.count("Ul_1"), 0u);
      EXPECT_EQ(r.count("PF"), 0u);
      EXPECT_EQ(r.count("P_sum"), 1u);
    }
  }
}

TEST_F(CliOnSimulator, ReadGivesColumnsOnlyForTheBlocksInTheMask) {
  const CliRun run = Run({"--format", "json", "read", "2", "--mask", "0x81"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto objects = ParseJsonLines(run.out);
  ASSERT_TRUE(objects && objects->size() == 1u) << run.out;
  const std::vector<std::string> expected = {"time", "address", "address_text", "I_A", "U_A", "P_A",  "Q_A",
                                             "F",    "TU",      "TS",           "setpoints", "latch", "AI1", "error"};
  // The order vector checks the members' order as well as which members there are.
  EXPECT_EQ((*objects)[0].order, expected);
  // 60 V, 5 A at 0.4 load, power factor 0.8: numbers, not texts.
  EXPECT_EQ((*objects)[0].members.at("I_A").kind, JsonValue::Kind::Number);
  EXPECT_EQ((*objects)[0].members.at("I_A").text, "2.000");
  EXPECT_EQ((*objects)[0].members.at("P_A").text, "96.0");
  // The same read in the other formats gives the same values.
  for (const std::string format : {"text", "csv"}) {
    SCOPED_TRACE(format);
    const CliRun other = Run({"--format", format, "read", "2", "--mask", "0x81", "--count", "2", "--interval", "0"});
    ASSERT_EQ(other.status, 0) << other.err;
    const auto records = Records(format, other.out);
    ASSERT_EQ(records.size(), 2u) << other.out;
    for (const Record& r : records) {
      EXPECT_TRUE(IsIsoLocalTime(r.at("time"))) << r.at("time");
      for (const std::string& key : expected) {
        // time differs between runs. address is compared with address_text, which is the text that
        // the text and CSV formats print.
        if (key == "time" || key == "address_text") continue;
        const std::string json = (*objects)[0].members.at(key == "address" ? "address_text" : key).text;
        EXPECT_EQ(r.at(key), json) << key;
      }
    }
  }
}

TEST_F(CliOnSimulator, ExitStatusSaysWhatWentWrong) {
  const std::string busyPath = sim().path();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* errorText;
  };
  // The statuses follow the table: 1 when a device is silent or answers wrongly, 2 for bad
  // arguments or usage, 3 when the line itself cannot be used.
  const std::vector<Case> cases = {
      {"silent address", {"info", "9"}, 1, "did not answer"},
      {"silent address read", {"read", "0x09"}, 1, "did not answer"},
      {"a module has no measurements", {"read", "17"}, 1, "I/O module"},
      {"nothing in the range", {"--timeout", "60", "scan", "--from", "6", "--to", "8"}, 1, "no device answered"},
      {"missing device path", {"--line", "/dev/no-such-port", "info", "1"}, 3, "not found"},
      {"not a serial device", {"--line", "/etc/hostname", "info", "1"}, 3, "not a serial device"},
      {"unknown host", {"--line", "\\\\bad host!\\pipe\\Morvell", "info", "1"}, 3, "unknown host"},
      {"no command", {}, 2, "usage:"},
      {"unknown command", {"probe"}, 2, "unknown command"},
      {"unknown option", {"info", "1", "--fast"}, 2, "unknown option"},
      {"bad speed", {"--speed", "fast", "info", "1"}, 2, "--speed"},
      {"bad format", {"--format", "xml", "info", "1"}, 2, "--format"},
      {"bad COM number", {"--line", "COM99", "info", "1"}, 2, "COM"},
      {"missing address", {"read"}, 2, "wrong number of arguments"},
      {"bad address", {"info", "0x1G"}, 2, "not an address"},
      {"mask beyond the blocks", {"read", "1", "--mask", "0x100000"}, 2, "--mask"},
      {"bad speed list", {"scan", "--speeds", "9600,,19200"}, 2, "--speeds"},
      {"unreadable port map", {"--port-map", "/no/such/map", "info", "1"}, 2, "--port-map"},
      {"silent address journal", {"journal", "9", "4"}, 1, "did not answer"},
      {"a journal the device does not keep", {"journal", "1", "0x12"}, 2, "keeps no journal"},
      {"bad journal code", {"journal", "1", "events"}, 2, "KIND"},
      {"journal from record 0", {"journal", "1", "4", "--first", "0"}, 2, "--first"},
      {"silent address clock", {"clock", "9"}, 1, "did not answer"},
      {"silent address clock set", {"clock", "9", "--set"}, 1, "did not answer"},
      {"a speed the line does not run at", {"--speed", "960", "info", "1"}, 2, "--speed: one of 300, 600"},
      {"a speed list with one it does not", {"scan", "--speeds", "9600,14400"}, 2, "--speeds"},
      {"clock of a module", {"clock", "17"}, 1, "is an I/O module"},
      {"clock set of a module", {"clock", "0x11", "--set"}, 1, "is an I/O module"},
      {"a backward range", {"read", "5-1"}, 2, "not an address"},
      {"a list and a range at once", {"scan", "1-3", "--from", "1"}, 2, "either as a list"},
  };
  // Every case also requires an empty stdout, so error runs print only on stderr.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.errorText), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");  // nothing on stdout but rows
  }
}

// The lines the journal formatters give for a journal of the simulated
// device, read in this process through the library.
std::vector<std::string> FormattedJournal(int comPort, int address, int code) {
  // Reads the journal in this process through the library: the line at 9600, the device's
  // identity, then a controlled read that formats each record with the same formatters.
  std::vector<std::string> lines;
  const io_handle_t h = comOpenDevice(comPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  EXPECT_NE(h, IO4710_NO_CHANNEL);
  if (h == IO4710_NO_CHANNEL) return lines;
  TDeviceType identity{};
  EXPECT_NE(kvGetType(h, address, &identity), IO_MODEL_NONE);
  struct Reading {
    int code;
    TJournalContext context;
    std::vector<std::string>* lines;
  } reading{code, JournalContextFor(identity.sensor), &lines};
  // The tariff count is asked of the device only when the formatter calls for it.
  reading.context.tariffCount = [h, address] { return ipcGetTaxCount(h, address); };
  TMagazineReadControl control{};
  control.user = &reading;
  control.record = [](void* user, const uint8_t* record, TMagazineInfoEx* info) -> uint8_t {
    auto& r = *static_cast<Reading*>(user);
    TJournalOutput out;
    const auto step = FormatJournalRecord(r.code, JournalRecordFromInfo(record, *info), r.context, out);
    EXPECT_FALSE(out.problem.has_value());
    r.lines->insert(r.lines->end(), out.lines.begin(), out.lines.end());
    // A nonzero return asks for the next record. The read goes on only while the formatter says
    // kGoOn.
    return step == TJournalStep::kGoOn;
  };
  TMagazineInfoEx info{};
  EXPECT_EQ(ipcMReadControlled(h, address, code, &control, &info), 1);
  comCloseDevice(h);
  return lines;
}

// Every value of the row appears in the formatter's line, in column order,
// and nothing but blanks and ";" lies between them.
void ExpectRowIsLine(const std::vector<std::string>& row, const std::string& line) {
  std::string rest = line;
  for (const std::string& value : row) {
    const size_t at = rest.find(value);
    ASSERT_NE(at, std::string::npos) << value << " in " << line;
    // No characters other than blanks and ';' may lie between the previous value and this one.
    EXPECT_EQ(rest.substr(0, at).find_first_not_of(" ;"), std::string::npos) << value << " in " << line;
    rest = rest.substr(at + value.size());
  }
  EXPECT_EQ(rest.find_first_not_of(" ;"), std::string::npos) << line;
}

TEST_F(CliOnSimulator, JournalEqualsTheFormattersRecordForRecord) {
  // Events, flash access, power on/off.
  for (const int code : {0x04, 0x05, 0x0E}) {
    SCOPED_TRACE(code);
    const std::vector<std::string> lines = FormattedJournal(sim().comPort(), 1, code);
    ASSERT_FALSE(lines.empty());
    const CliRun run = Run({"--format", "csv", "journal", "1", std::to_string(code)});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = ParseCsv(run.out);
    ASSERT_TRUE(rows.has_value()) << run.out;
    // The CSV adds one header row before the records.
    ASSERT_EQ(rows->size(), lines.size() + 1) << run.out;
    EXPECT_EQ((*rows)[0][0], "number");
    for (size_t i = 0; i < lines.size(); ++i) ExpectRowIsLine((*rows)[i + 1], lines[i]);
  }
}

TEST_F(CliOnSimulator, JournalInEachFormatWithItsRange) {
  // The simulated device starts with 20 events.
  for (const std::string format : kFormats) {
    SCOPED_TRACE(format);
    const CliRun all = Run({"--format", format, "journal", "1", "0x04"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, "");
    if (format == "text") {
      const auto lines = SplitLines(all.out);
      // 21 lines: a header and the 20 events.
      ASSERT_EQ(lines.size(), 21u) << all.out;
      EXPECT_EQ(lines[0].find_first_not_of(' '), lines[0].find("number")) << lines[0];
      continue;
    }
    const auto records = Records(format, all.out);
    ASSERT_EQ(records.size(), 20u) << all.out;
    EXPECT_EQ(records[0].at("number"), "1");
    EXPECT_EQ(records[19].at("number"), "20");
    // Numbering starts at 1, so --first 5 --count 3 gives records 5 to 7, which are elements 4 to
    // 6 of the full list.
    const CliRun some = Run({"--format", format, "journal", "1", "4", "--first", "5", "--count", "3"});
    ASSERT_EQ(some.status, 0) << some.err;
    const auto part = Records(format, some.out);
    ASSERT_EQ(part.size(), 3u) << some.out;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(part[i], records[4 + i]);
    // Starting past the 20 events is no error; it simply gives no rows.
    const CliRun beyond = Run({"--format", format, "journal", "1", "4", "--first", "30"});
    EXPECT_EQ(beyond.status, 0) << beyond.err;
    EXPECT_TRUE(Records(format, beyond.out).empty()) << beyond.out;
  }
  // The JSON check below is skipped when an earlier loop round already failed.
  if (::testing::Test::HasFailure()) return;
  // JSON numbers: the record number is one.
  const CliRun json = Run({"--format", "json", "journal", "1", "4", "--count", "1"});
  const auto objects = ParseJsonLines(json.out);
  ASSERT_TRUE(objects.has_value() && objects->size() == 1u) << json.out;
  // The record number comes first and is a bare JSON number, not a string.
  EXPECT_EQ(json.out.rfind("{\"number\":1,", 0), 0u) << json.out;
}

TEST_F(CliOnSimulator, ClockShowsTheDifferenceAndSetsItOnTheWholeSecond) {
  // Device 1 keeps the PC's time; device 2 is an hour behind.
  for (const std::string format : kFormats) {
    SCOPED_TRACE(format);
    const CliRun run = Run({"--format", format, "clock", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto records = Records(format, run.out);
    ASSERT_EQ(records.size(), 1u) << run.out;
    EXPECT_EQ(records[0].at("address"), "0x0001");
    EXPECT_EQ(records[0].at("pc_time").size(), std::string("2026-12-13T09:05:01.000").size());
    // The PC time has 23 characters and no zone offset. Everything from character 19 on is ".000".
    EXPECT_EQ(records[0].at("pc_time").substr(19), ".000");  // read at a whole second
    EXPECT_LT(std::fabs(Number(records[0], "difference_ms")), 1000.0);
  }
  const CliRun behind = Run({"--format", "json", "clock", "2"});
  ASSERT_EQ(behind.status, 0) << behind.err;
  const auto before = Records("json", behind.out);
  ASSERT_EQ(before.size(), 1u);
  // The seed's clock_offset of -3600 for device 2 shows as a difference of about 3600000 ms, one
  // hour.
  EXPECT_NEAR(Number(before[0], "difference_ms"), 3600000.0, 1000.0);

  const CliRun set = Run({"--format", "csv", "clock", "2", "--set"});
  ASSERT_EQ(set.status, 0) << set.err;
  const auto after = Records("csv", set.out);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_LT(std::fabs(Number(after[0], "difference_ms")), 1000.0);
  // A separate run checks that the device kept the set time, not just the row that --set printed.
  const CliRun again = Run({"--format", "csv", "clock", "2"});
  const auto kept = Records("csv", again.out);
  ASSERT_EQ(kept.size(), 1u) << again.err;
  EXPECT_LT(std::fabs(Number(kept[0], "difference_ms")), 1000.0);
}

TEST_F(CliOnSimulator, WrongAnswersAreTold) {
  struct Case {
    const char* fault;
    std::vector<std::string> args;
    const char* errorText;
  };
  // The identity answer has no data packets; the data answer has.
  const std::vector<Case> cases = {
      {"crc-header always", {"info", "1"}, "answered wrongly"},
      {"short always", {"info", "1"}, "answered short"},
      {"crc-packet always", {"read", "1"}, "data read: answered wrongly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    sim().injectFault(1, c.fault);
    const CliRun run = Run(c.args);
    // Faults are cleared right after the run, before any check can fail, so no fault carries over
    // to the next case.
    sim().clearFaults(1);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.errorText), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(CliOnSimulator, PortHeldByAnotherProgramIsBusy) {
  const int fd = ::open(sim().path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The test holds an exclusive flock on the simulated port. The program must report it busy with
  // status 3, and succeed once the lock is released.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const CliRun run = Run({"info", "1"});
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("busy"), std::string::npos) << run.err;
  ::close(fd);
  EXPECT_EQ(Run({"info", "1"}).status, 0);
}

TEST_F(CliOnSimulator, HelpGoesToStdout) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"scan", "--help"}, {"read", "-h"}, {"--help", "info"}, {"journal", "--help"}}) {
    const CliRun run = Run(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("usage: morvell-cli"), std::string::npos) << run.out;
  }
  EXPECT_NE(Run({"clock", "--help"}).out.find("whole second"), std::string::npos);
  EXPECT_NE(Run({"journal", "--help"}).out.find("KIND is the journal code"), std::string::npos);
}

TEST_F(CliOnSimulator, ComNumberThroughThePortMapFileOrTheProgramSetting) {
  const auto mapFile = config_ / "ports";
  // The map file maps 3 to the simulated line, and "com3" in lowercase still picks it.
  std::ofstream(mapFile) << "3=" << sim().path() << "\n";
  const CliRun viaFile = Run({"--line", "com3", "--port-map", mapFile.string(), "--format", "csv", "info", "2"});
  EXPECT_EQ(viaFile.status, 0) << viaFile.err;
  // QSettings quotes a value holding ';' or '='.
  WriteSettings("[General]\nComPortMap=\"1=/dev/null;4=" + sim().path() + "\"\n");
  const CliRun viaSetting = Run({"--line", "COM4", "--format", "csv", "info", "2"});
  EXPECT_EQ(viaSetting.status, 0) << viaSetting.err;
  // The line column keeps the name given on the command line, not the path it maps to.
  EXPECT_EQ(Records("csv", viaSetting.out).at(0).at("line"), "COM4");
}

TEST_F(CliOnSimulator, NetworkLineThroughTheLineService) {
  // This process serves the simulated line on a port the settings name.
  const io_handle_t line = comOpenDevice(sim().comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(line, IO4710_NO_CHANNEL);
  net::ServerConfig config;
  // Port 0 is asked for, and server.port() then gives the settings the port the server is on.
  config.port = 0;
  net::NetServer server(config, [line](uint16_t address, uint8_t command, const uint8_t* params, uint8_t* data,
                                       int32_t expected, uint8_t pre, uint32_t value) {
    // Each request the server receives is run on the simulated line through the open library
    // channel.
    return ipcCmdRun(line, address, command, params, data, expected, pre, value);
  });
  ASSERT_TRUE(server.start());
  WriteSettings("[General]\nNetPort=" + std::to_string(server.port()) + "\n");
  const std::string pipe = "\\\\127.0.0.1\\pipe\\Morvell";
  const CliRun scan = Run({"--line", pipe, "--format", "csv", "--timeout", "60", "scan", "--from", "1", "--to", "3"});
  EXPECT_EQ(scan.status, 0) << scan.err;
  const auto records = Records("csv", scan.out);
  ASSERT_EQ(records.size(), 2u) << scan.out;
  EXPECT_EQ(records[0].at("line"), pipe);
  // A network line reports speed 0.
  EXPECT_EQ(records[0].at("speed"), "0");
  const CliRun read = Run({"--line", pipe, "--format", "json", "read", "2", "--mask", "0x1"});
  EXPECT_EQ(read.status, 0) << read.err;
  ASSERT_EQ(Records("json", read.out).size(), 1u);
  EXPECT_EQ(Records("json", read.out)[0].at("I_A"), "2.000");
  // A device the server cannot reach and a server that refuses this computer
  // say different things.
  const CliRun silent = Run({"--line", pipe, "info", "9"});
  EXPECT_EQ(silent.status, 1);
  EXPECT_NE(silent.err.find("the server asked it and it did not answer"), std::string::npos) << silent.err;
  server.stop();
  net::ServerConfig strict = config;
  strict.allowedPeers = "192.0.2.1";
  net::NetServer refusing(strict, [](uint16_t, uint8_t, const uint8_t*, uint8_t*, int32_t, uint8_t, uint32_t) { return 1; });
  ASSERT_TRUE(refusing.start());
  WriteSettings("[General]\nNetPort=" + std::to_string(refusing.port()) + "\n");
  const CliRun refused = Run({"--line", pipe, "info", "1"});
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.err.find("the server closed the connection"), std::string::npos) << refused.err;
  refusing.stop();
  comCloseDevice(line);
}

TEST_F(CliOnSimulator, TraceFileRecordsTheExchange) {
  const auto trace = config_ / "trace.log";
  ASSERT_EQ(Run({"--trace", trace.string(), "info", "1"}).status, 0);
  EXPECT_GT(std::filesystem::file_size(trace), 0u);
}

TEST_F(CliOnSimulator, CtrlCStopsBetweenExchangesAndLeavesTheLineUsable) {
  CliRunOptions options;
  options.interruptWhen = [](const std::string& out) { return SplitLines(out).size() >= 2; };
  // --count 0 keeps reading until a stop. SIGINT comes once two lines are on stdout, and 130 is
  // the SIGINT status.
  const CliRun run = Run({"--format", "json", "read", "1", "--count", "0", "--interval", "50"}, options);
  EXPECT_EQ(run.status, 130) << run.err;
  const auto objects = ParseJsonLines(run.out);
  ASSERT_TRUE(objects.has_value()) << run.out;  // every row printed is whole
  EXPECT_GE(objects->size(), 2u);
  // The device and the line answer at once afterwards.
  const CliRun after = Run({"info", "1"});
  EXPECT_EQ(after.status, 0) << after.err;
}

// A full events journal on a line that takes the wire time of every byte:
// its chunks take long enough to be stopped in the middle.
class CliOnSlowLine : public CliOnSimulator {
 protected:
  std::string seed() const override {
    // The journal holds 512 records. wireTime makes each byte take its time on the line, so the
    // chunks last long enough for the signal to land between them.
    return "[transducer]\naddress = 1\nvariant = 0x17\nversion = 23\nmoving = off\narchive4_fill = 512\n";
  }
  sim::testing::SimLineOptions options() const override {
    sim::testing::SimLineOptions o;
    o.wireTime = true;
    return o;
  }
};

TEST_F(CliOnSlowLine, CtrlCDuringAJournalStopsBetweenChunks) {
  CliRunOptions options;
  options.interruptWhen = [](const std::string& out) { return SplitLines(out).size() >= 2; };  // header and a row
  const CliRun run = Run({"--format", "csv", "journal", "1", "4"}, options);
  EXPECT_EQ(run.status, 130) << run.err;
  const auto rows = ParseCsv(run.out);
  ASSERT_TRUE(rows.has_value()) << run.out;  // every row printed is whole
  ASSERT_GE(rows->size(), 2u);
  // 513 rows would be the header plus all 512 records.
  EXPECT_LT(rows->size(), 513u);  // stopped before the end
  for (size_t i = 1; i < rows->size(); ++i) {
    ASSERT_EQ((*rows)[i].size(), (*rows)[0].size());
    // The first column numbers the records from 1 with no gap.
    EXPECT_EQ((*rows)[i][0], std::to_string(i));  // in order, none lost
  }
  // The device and the line answer at once afterwards.
  const CliRun after = Run({"info", "1"});
  EXPECT_EQ(after.status, 0) << after.err;
}

TEST_F(CliOnSimulator, CtrlCDuringAScanKeepsTheRowsFound) {
  CliRunOptions options;
  options.interruptWhen = [](const std::string& out) { return SplitLines(out).size() >= 2; };  // header and one row
  // Addresses 1 to 254: the signal comes after the first found row, and the row already printed
  // must survive the stop.
  const CliRun run = Run({"--format", "csv", "scan", "--from", "1", "--to", "254"}, options);
  EXPECT_EQ(run.status, 130) << run.err;
  const auto records = Records("csv", run.out);
  ASSERT_GE(records.size(), 1u);
  EXPECT_EQ(records[0].at("address"), "0x0001");
}

TEST_F(CliOnSimulator, ProgressBarOnlyOnATerminal) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  CliRunOptions options;
  // stderr goes to the pty's slave side, so the program sees a terminal there. run.err stays
  // empty.
  options.stderrFd = slave;
  const CliRun run = Run({"--format", "csv", "--timeout", "60", "scan", "--from", "1", "--to", "3"}, options);
  ::close(slave);
  std::string terminal;
  char buffer[4096];
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) terminal.append(buffer, static_cast<size_t>(n));
  ::close(master);
  EXPECT_EQ(run.status, 0);
  // "] 2/3 " is the bar after the second of the three addresses.
  EXPECT_NE(terminal.find("] 2/3 "), std::string::npos) << terminal;
  EXPECT_EQ(run.out.find('['), std::string::npos) << run.out;  // rows only
  EXPECT_EQ(Records("csv", run.out).size(), 2u);
}

TEST_F(CliOnSimulator, JournalProgressOnATerminal) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  CliRunOptions options;
  options.stderrFd = slave;
  const CliRun run = Run({"--format", "csv", "journal", "1", "4"}, options);
  ::close(slave);
  std::string terminal;
  char buffer[4096];
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) terminal.append(buffer, static_cast<size_t>(n));
  ::close(master);
  EXPECT_EQ(run.status, 0);
  // The bar ends at 20 of 20 records of journal 0x04.
  EXPECT_NE(terminal.find("] 20/20 journal 0x04"), std::string::npos) << terminal;
  EXPECT_EQ(Records("csv", run.out).size(), 20u);
}


// Journals whose records carry a checksum, on a device of the variant that
// keeps them so.
class CliOnChecksummedJournals : public CliOnSimulator {
 protected:
  std::string seed() const override {
    // Variant 0x21 is the one whose journal records carry a checksum.
    return "[transducer]\naddress = 1\nvariant = 0x21\nversion = 3\nmoving = off\n";
  }
};

TEST_F(CliOnChecksummedJournals, DamagedOrCutShortJournalsFailAndSayHowMuch) {
  // A damaged record: printed as the program shows it, and the run fails.
  sim().injectFault(1, "corrupt-record 5 archive=4 always");
  const CliRun damaged = Run({"--format", "csv", "journal", "1", "4"});
  EXPECT_EQ(damaged.status, 1) << damaged.err;
  // The damaged record is still printed, as the program shows it. The run fails and counts the
  // records that failed.
  EXPECT_NE(damaged.err.find("1 of 20 records printed failed their checksum"), std::string::npos) << damaged.err;
  EXPECT_NE(damaged.out.find("Ошибка CRC"), std::string::npos);
  sim().clearFaults(1);
  // A read cut short by a silent chunk says how far it got.
  sim().injectFault(1, "silence always cmd=31 after=1");
  const CliRun cut = Run({"--format", "csv", "journal", "1", "4"});
  sim().clearFaults(1);
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.err.find("a chunk failed after "), std::string::npos) << cut.err;
  EXPECT_NE(cut.err.find(" of 20 records were written"), std::string::npos) << cut.err;
}

}  // namespace
}  // namespace morvell::cli::testing

namespace morvell::cli::testing {
namespace {

TEST_F(CliOnSimulator, UnusableSettingsStopTheRunWithTheirFileAndLine) {
  struct Case {
    const char* settings;
    const char* told;
  } cases[] = {
      {"[General]\nNetPort=abc\n", "Morvell.conf:2: NetPort=abc is not a number from 1 to 65535"},
      {"[General]\n\nNetPort=99999\n", "Morvell.conf:3: NetPort=99999"},
      {"[General]\nComPortMap=1=/dev/null;2=/dev/zero\n", "Morvell.conf:2: ComPortMap: an unquoted ';'"},
      {"[General]\nComPortMap=\"1=/dev/null;COM2=/dev/zero\"\n", "Morvell.conf:2: \"COM2=/dev/zero\" is not n=path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    WriteSettings(c.settings);
    const CliRun run = Run({"info", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  WriteSettings("[General]\n");
  const auto mapFile = config_ / "ports.map";
  std::ofstream(mapFile) << "# the bench\n1=" << sim().path() << "\n31=/dev/null\n";
  const CliRun run = Run({"--port-map", mapFile.string(), "info", "1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("ports.map:3: \"31=/dev/null\" is not n=path with n from 1 to 30"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace morvell::cli::testing

namespace morvell::cli::testing {
namespace {

// --frames: the request and its answer as JSON Lines on standard error, the
// command's own row untouched on standard output; a silent address's time-out.
TEST_F(CliOnSimulator, FramesShowEachRequestAndAnswer) {
  const CliRun run = Run({"--frames", "--format", "json", "info", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Records("json", run.out).size(), 1u);
  // The frames are JSON Lines on stderr, so stderr can be read with the JSON reader while stdout
  // keeps only the row.
  const auto frames = Records("json", run.err);
  ASSERT_GE(frames.size(), 2u) << run.err;
  EXPECT_EQ(frames[0].at("dir"), "out");
  EXPECT_EQ(frames[0].at("address"), "1");
  EXPECT_EQ(frames[0].at("command"), "8");
  EXPECT_EQ(frames[0].at("length"), "18");
  EXPECT_EQ(frames[1].at("dir"), "in");
  EXPECT_EQ(frames[1].at("verdict"), "good");
  // The answer carries its request's sequence number, which pairs the two frames.
  EXPECT_EQ(frames[1].at("sequence"), frames[0].at("sequence"));
  EXPECT_EQ(frames[1].at("bytes").substr(0, 5), "05 64");
  // Without --format json the frames are text: a silent address shows an incoming "<-" line with a
  // timeout.
  const CliRun silent = Run({"--frames", "info", "9"});
  EXPECT_EQ(silent.status, 1);
  EXPECT_NE(silent.err.find("<-"), std::string::npos);
  EXPECT_NE(silent.err.find("timeout"), std::string::npos) << silent.err;
}

}  // namespace
}  // namespace morvell::cli::testing

namespace morvell::cli::testing {
namespace {

TEST_F(CliOnSimulator, VersionComesFromTheBuild) {
  const CliRun run = Run({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("morvell-cli ") + MORVELL_CLI_VERSION + "\n");
  // --version after a command gives the same line.
  EXPECT_EQ(Run({"info", "--version"}).out, run.out);
}

// `read ... | head`: the reader closes the pipe, the program ends by SIGPIPE
// as the shell's tools do, and says nothing; SIGTERM ends a run with 143.
TEST_F(CliOnSimulator, ClosedOutputAndSigtermEndAsUnixToolsDo) {
  for (const std::string format : kFormats) {
    SCOPED_TRACE(format);
    CliRunOptions options;
    // Closing stdout after two lines must end the child by SIGPIPE itself, with nothing on stderr,
    // in every format.
    options.closeOutWhen = [](const std::string& out) { return SplitLines(out).size() >= 2; };
    const CliRun run = Run({"--format", format, "read", "1", "--count", "0", "--interval", "20"}, options);
    EXPECT_EQ(run.signal, SIGPIPE) << run.status << run.err;
    EXPECT_EQ(run.err, "");
  }
  CliRunOptions options;
  options.interruptWhen = [](const std::string& out) { return SplitLines(out).size() >= 2; };
  // SIGTERM instead of SIGINT ends the run with 143, and the rows printed are still whole CSV.
  options.interruptSignal = SIGTERM;
  const CliRun run = Run({"--format", "csv", "read", "1", "--count", "0", "--interval", "20"}, options);
  EXPECT_EQ(run.status, 143) << run.err;
  EXPECT_TRUE(ParseCsv(run.out).has_value()) << run.out;  // whole rows
  EXPECT_EQ(Run({"info", "1"}).status, 0);  // the line was closed cleanly
}

// Text columns stay aligned when a later row has a wider value: the scan
// measures all its rows first (the module's name is the longest).
TEST_F(CliOnSimulator, TextColumnsLineUpOverAllRows) {
  const CliRun run = Run({"--timeout", "60", "scan", "1,2,0x11"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = SplitLines(run.out);
  // Four lines: the header and the three addresses.
  ASSERT_EQ(lines.size(), 4u) << run.out;
  const size_t name = lines[0].find("name");
  for (const std::string& line : lines) {
    // The character before the name column is a blank and the one at it is not. A line too short
    // to reach the column gives 'x' and fails.
    EXPECT_EQ(line.size() > name ? line[name - 1] : 'x', ' ') << run.out;
    EXPECT_NE(line.substr(name, 1), " ") << run.out;  // every row's name starts under the header
  }
}

// One open line, several addresses: a module in the list is told and left
// out, the transducers are read in turn each round.
TEST_F(CliOnSimulator, ReadAndScanTakeListsAndRangesOfAddresses) {
  // The module in the list is reported and skipped, and the run ends with 1. Two rounds over the
  // two transducers give four rows, alternating in list order.
  const CliRun read = Run({"--format", "csv", "read", "1,0x11,2", "--mask", "0x81", "--count", "2", "--interval", "0"});
  EXPECT_EQ(read.status, 1) << read.err;
  EXPECT_NE(read.err.find("address 17 (0x11) is an I/O module"), std::string::npos) << read.err;
  const auto rows = Records("csv", read.out);
  ASSERT_EQ(rows.size(), 4u) << read.out;
  const char* const order[] = {"0x0001", "0x0002", "0x0001", "0x0002"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rows[i].at("address"), order[i]);

  const CliRun both = Run({"--format", "json", "read", "1-2", "--mask", "0x1"});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(Records("json", both.out).size(), 2u) << both.out;
  // Devices with different default masks need one given.
  const CliRun masks = Run({"read", "1,2"});
  EXPECT_EQ(masks.status, 2) << masks.err;
  EXPECT_NE(masks.err.find("--mask"), std::string::npos) << masks.err;

  // 0x10 and 0x12 stay silent, and the three found come out in the order the list gives them.
  const CliRun scan = Run({"--format", "csv", "--timeout", "60", "scan", "0x10-0x12,2,1"});
  ASSERT_EQ(scan.status, 0) << scan.err;
  const auto found = Records("csv", scan.out);
  ASSERT_EQ(found.size(), 3u) << scan.out;
  EXPECT_EQ(found[0].at("address"), "0x0011");  // in the order given
  EXPECT_EQ(found[1].at("address"), "0x0002");
  EXPECT_EQ(found[2].at("address"), "0x0001");
}

TEST_F(CliOnSimulator, ScanPortsListsThisComputersSerialDevicesWithoutALine) {
  // --ports needs no line, so a path that does not exist is no error. Zero ports is allowed, but
  // then stderr must say so.
  const CliRun run = Run({"--line", "/no/such/port", "--format", "json", "scan", "--ports"});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto ports = Records("json", run.out);
  for (const Record& p : ports) {
    EXPECT_EQ(p.at("path").rfind("/dev/", 0), 0u);
    for (const char* key : {"device", "com", "vendor_id", "product_id", "manufacturer", "product", "serial"})
      EXPECT_EQ(p.count(key), 1u) << key;
  }
  if (ports.empty()) EXPECT_NE(run.err.find("no serial devices"), std::string::npos) << run.err;
  // Adding addresses to --ports is a usage error.
  EXPECT_EQ(Run({"scan", "--ports", "1-3"}).status, 2);
}

// An adapter unplugged in the middle of a read: its device file goes, the
// run says so and ends with 3; plugged in again, the next run reads.
TEST_F(CliOnSimulator, PortThatGoesAwayMidReadIsToldAndTheNextRunWorks) {
  const auto link = config_ / "ttyUSB-adapter";
  sim::testing::SimLineOptions options;
  // Port 20 keeps this line apart from the fixture's line. The link gives the run a path that can
  // be pointed at the next pty.
  options.comPort = 20;  // apart from the fixture's line
  options.mapPorts = false;
  std::optional<sim::testing::SimLine> adapter(std::in_place, "[transducer]\naddress = 5\nmoving = off\n", options);
  std::filesystem::create_symlink(adapter->path(), link);
  CliRunOptions unplug;
  unplug.interruptWhen = [&](const std::string& out) {
    // Resetting the optional destroys the adapter mid-run. The callback returns false, so no
    // signal is ever sent.
    if (adapter && SplitLines(out).size() >= 2) adapter.reset();  // the pty closes, its device file goes
    return false;
  };
  const CliRun run = Run({"--line", link.string(), "--format", "csv", "read", "5", "--count", "0", "--interval", "20"},
                         unplug);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("went away"), std::string::npos) << run.err;
  EXPECT_TRUE(ParseCsv(run.out).has_value()) << run.out;

  adapter.emplace("[transducer]\naddress = 5\nmoving = off\n", options);
  // The new pty can have another path, so the link is made again.
  std::filesystem::remove(link);
  std::filesystem::create_symlink(adapter->path(), link);
  const CliRun again = Run({"--line", link.string(), "read", "5"});
  EXPECT_EQ(again.status, 0) << again.err;
}

}  // namespace
}  // namespace morvell::cli::testing
