// The recording's CSV: the header with a unit per column, a read, a failed
// read, a new file at the day's change and at the size set, and a file
// system that refuses the write.
#include "live/recordwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>

using namespace morvell;

namespace {

// Files kept in memory; a write past `capacity` bytes fails as a full disk does.
class MemoryFiles : public TRecordFiles {
 public:
  // Limits the bytes of all files together, since Write sums every file before appending.
  size_t capacity = SIZE_MAX;
  std::map<std::string, std::string> files;
  // Path of the file Write appends to; empty after Close, when Write fails and Flush returns
  // false.
  std::string open;
  std::string error;

  bool MakeFolder(const std::string&) override { return true; }
  bool Exists(const std::string& path) const override { return files.count(path) != 0; }
  bool Open(const std::string& path) override {
    open = path;
    // Creates the entry empty, so Exists reports the file as soon as it is opened, before any
    // write.
    files[path];
    return true;
  }
  bool Write(const std::string& data) override {
    size_t used = 0;
    for (const auto& [path, text] : files) used += text.size();
    if (open.empty() || used + data.size() > capacity) {
      error = "No space left on device";
      return false;
    }
    files[open] += data;
    return true;
  }
  bool Flush() override { return !open.empty(); }
  void Close() override { open.clear(); }
  std::string Error() const override { return error; }
};

// tm_isdst = -1 lets mktime decide daylight saving, so the result is the given local wall-clock
// time plus ms milliseconds.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int ms = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(ms);
}

// Phase A current 2500, voltage 2201 and active power -4400 appear in the line as 2.500, 220.1 and
// -440.0; the mask selects the phase A and energy columns.
TRecordRow Reading(std::chrono::system_clock::time_point when, int address) {
  TSensorType identity{};
  TDisplayRecord record{};
  record.phase[0].current = 2500;
  record.phase[0].voltage = 2201;
  record.phase[0].active = -4400;
  record.energy[0] = 123456;
  return {when, address, ReadingColumns(IO_MASK_PHASE_A | IO_MASK_ENERGY, identity, record), {}};
}

// Only text ending in a newline counts as a line; a trailing partial line is dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

}  // namespace

TEST(RecordWriter, HeaderNamesEveryColumnWithItsUnit) {
  const std::string header = TRecordWriter::Header();
  EXPECT_EQ(header.rfind("time,address,failure,I_A (A),U_A (V),P_A (W),Q_A (var),I_B (A),", 0), 0u) << header;
  for (const char* column : {",Iint_C (A),", ",Ea_plus,", ",F (Hz),", ",AI2 (mA),", ",stamp,", ",P_sum (W),",
                             ",Ul_1 (V),", ",PF\n"})
    EXPECT_NE(header.find(column), std::string::npos) << column;
  // find and rfind agree only when setpoints appears at most once.
  EXPECT_EQ(header.find("setpoints"), header.rfind("setpoints"));
}

TEST(RecordWriter, ARowAndAFailedRowInTheHeadersPlaces) {
  // Numbers keep the point whatever the user's locale.
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  const auto when = LocalTime(2026, 12, 14, 9, 5, 250);
  const std::string line = TRecordWriter::Line(Reading(when, 12));
  if (previous) std::setlocale(LC_NUMERIC, "C");
  const std::string time = IsoLocalTime(when);
  // Only the first 23 characters, date and time to the millisecond, are pinned; the rest of the
  // text is not checked.
  EXPECT_EQ(time.substr(0, 23), "2026-12-14T09:05:00.250");
  EXPECT_EQ(line.rfind(time + ",12,,2.500,220.1,-440.0,0.0,,,,,", 0), 0u) << line;
  EXPECT_NE(line.find(",123456,"), std::string::npos);
  const std::string header = TRecordWriter::Header();
  // Each header comma separates two columns, so a line with as many commas fills every column.
  const size_t columns = static_cast<size_t>(std::count(header.begin(), header.end(), ','));
  EXPECT_EQ(static_cast<size_t>(std::count(line.begin(), line.end(), ',')), columns);

  const std::string failed = TRecordWriter::Line({when, 3, {}, "Устройство не ответило, \"тайм-аут\""});
  // The failure holds a comma and quotes, so it is quoted with each inner quote doubled; time,
  // address and failure use two of the header's commas, and columns - 2 empty columns follow.
  EXPECT_EQ(failed, time + ",3,\"Устройство не ответило, \"\"тайм-аут\"\"\"" + std::string(columns - 2, ',') + "\n");
}

TEST(RecordWriter, ANewFileEachDayAndAtTheSizeSet) {
  MemoryFiles files;
  {
    // Size 0 here: three rows across midnight give one file per local day, holding two rows and
    // one row after their headers.
    TRecordWriter writer(files, "/rec", 0);
    ASSERT_TRUE(writer.Write(Reading(LocalTime(2026, 12, 14, 23, 59, 500), 1)));
    ASSERT_TRUE(writer.Write(Reading(LocalTime(2026, 12, 14, 23, 59, 900), 2)));
    ASSERT_TRUE(writer.Write(Reading(LocalTime(2026, 12, 15, 0, 0, 100), 1)));
    EXPECT_EQ(writer.Path(), "/rec/morvell-2026-12-15.csv");
  }
  ASSERT_EQ(files.files.size(), 2u);
  const auto first = Lines(files.files.at("/rec/morvell-2026-12-14.csv"));
  const auto second = Lines(files.files.at("/rec/morvell-2026-12-15.csv"));
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0] + "\n", TRecordWriter::Header());
  EXPECT_EQ(second[0] + "\n", TRecordWriter::Header());
  EXPECT_EQ(second[1].substr(0, 10), "2026-12-15");

  // A file left by an earlier run is kept; parts follow at the size set.
  const size_t size = TRecordWriter::Header().size() + 2 * TRecordWriter::Line(Reading(LocalTime(2026, 12, 15, 1, 0), 1)).size();
  TRecordWriter writer(files, "/rec", size);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(writer.Write(Reading(LocalTime(2026, 12, 15, 1, i), 1)));
  EXPECT_EQ(Lines(files.files.at("/rec/morvell-2026-12-15-2.csv")).size(), 3u);
  EXPECT_EQ(Lines(files.files.at("/rec/morvell-2026-12-15-3.csv")).size(), 3u);
  EXPECT_EQ(Lines(files.files.at("/rec/morvell-2026-12-15-4.csv")).size(), 2u);
}

TEST(RecordWriter, AFullDiskFailsWithTheFileAndTheReason) {
  MemoryFiles files;
  // The header fits but no row fits in the 10 bytes left, so the first Write fails.
  files.capacity = TRecordWriter::Header().size() + 10;
  TRecordWriter writer(files, "/rec", 0);
  EXPECT_FALSE(writer.Write(Reading(LocalTime(2026, 12, 14, 12, 0), 1)));
  // The error joins the file's path and the file system's reason with ": ".
  EXPECT_EQ(writer.Error(), "/rec/morvell-2026-12-14.csv: No space left on device");
}

TEST(RecordWriter, TheDiskFilesNeverOverwriteAndSayWhy) {
  TDiskRecordFiles files;
  const std::string folder = ::testing::TempDir() + "/record-a/b";
  // Clears what an earlier run left, since Open refuses a file that exists.
  std::filesystem::remove_all(::testing::TempDir() + "/record-a");
  ASSERT_TRUE(files.MakeFolder(folder));
  ASSERT_TRUE(files.Open(folder + "/one.csv"));
  EXPECT_TRUE(files.Write("x\n"));
  EXPECT_TRUE(files.Flush());
  files.Close();
  EXPECT_TRUE(files.Exists(folder + "/one.csv"));
  EXPECT_FALSE(files.Open(folder + "/one.csv"));
  EXPECT_EQ(files.Error(), std::strerror(EEXIST));
  // A folder cannot be made where a file of that name is.
  EXPECT_FALSE(files.MakeFolder(folder + "/one.csv"));
}
