/*
 * Turns each TRecordRow into a CSV line and appends it through the TRecordFiles it was given,
 * choosing the file by the row's local date. Write works out the day key and builds the line
 * first. It calls OpenNext when the day changed or the line would push the file past maxBytes_.
 * OpenNext flushes and closes the old file, makes the folder, picks the first part number whose
 * file does not exist yet and writes the header. Every failing file call goes through Fail, which
 * records the error, closes the file and sets dayKey_ to 0, so the next Write opens a fresh file.
 */
#include "live/recordwriter.h"

#include <cstdio>
#include <ctime>
#include <unordered_map>

namespace morvell {

namespace {

// A field as CSV wants it: quoted when it holds a separator, a quote or a line end.
std::string Field(const std::string& text) {
  // Only text holding a comma, quote, CR or LF gets quoted, and each quote inside is doubled: a"b
  // becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// Maps each column name to its index in AllReadingColumns, built once on the first call; a
// repeated name keeps its first index because emplace does not overwrite.
const std::unordered_map<std::string, size_t>& ColumnPlaces() {
  static const std::unordered_map<std::string, size_t> places = [] {
    std::unordered_map<std::string, size_t> map;
    const auto& all = AllReadingColumns();
    for (size_t i = 0; i < all.size(); ++i) map.emplace(all[i].name, i);
    return map;
  }();
  return places;
}

}  // namespace

TRecordWriter::TRecordWriter(TRecordFiles& files, std::string folder, uint64_t maxBytes)
    : files_(files), folder_(std::move(folder)), maxBytes_(maxBytes) {}

TRecordWriter::~TRecordWriter() { Close(); }

// Three fixed columns, then one per entry of AllReadingColumns in that order; Line must emit its
// values in the same order.
std::string TRecordWriter::Header() {
  std::string line = "time,address,failure";
  for (const TReadingColumn& c : AllReadingColumns()) line += ',' + Field(ColumnHeader(c.name, c.unit));
  return line + '\n';
}

std::string TRecordWriter::Line(const TRecordRow& row) {
  const auto& all = AllReadingColumns();
  // One empty slot per known column: columns absent from the row (all of them on a failed read)
  // stay empty fields, and names not in ColumnPlaces are dropped.
  std::vector<std::string> values(all.size());
  const auto& places = ColumnPlaces();
  for (const TReadingColumn& c : row.columns) {
    const auto it = places.find(c.name);
    if (it != places.end()) values[it->second] = ColumnValueText(c);
  }
  std::string line = IsoLocalTime(row.when) + ',' + std::to_string(row.address) + ',' + Field(row.failure);
  for (const std::string& v : values) line += ',' + Field(v);
  return line + '\n';
}

std::string TRecordWriter::FileName(int year, int month, int day, int part) {
  char name[64];
  // Part 1 (or anything lower) has no suffix; part 3 gets "-3" before ".csv".
  if (part <= 1)
    std::snprintf(name, sizeof name, "morvell-%04d-%02d-%02d.csv", year, month, day);
  else
    std::snprintf(name, sizeof name, "morvell-%04d-%02d-%02d-%d.csv", year, month, day, part);
  return name;
}

// Returns false so callers can write return Fail(...); with dayKey_ at 0, Flush and Close skip the
// flush and the next Write reopens.
bool TRecordWriter::Fail(const std::string& what) {
  error_ = what + ": " + files_.Error();
  files_.Close();
  dayKey_ = 0;
  return false;
}

bool TRecordWriter::OpenNext(int dayKey, int year, int month, int day) {
  // Part numbering restarts on a new day or after a failure (dayKey_ is 0 then); the Exists loop
  // below skips parts already on disk.
  if (dayKey != dayKey_) part_ = 0;
  // The old file is flushed only when one is open; if that flush fails, no new file is opened.
  if (dayKey_ != 0 && !files_.Flush()) return Fail(path_);
  files_.Close();
  // dayKey_ stays 0 until the header is written, so a failure below leaves no file counted as
  // open.
  dayKey_ = 0;
  if (!files_.MakeFolder(folder_)) return Fail(folder_);
  // A file of the day left by an earlier run is kept: the next part begins.
  std::string path;
  do {
    path = folder_ + '/' + FileName(year, month, day, ++part_);
  } while (files_.Exists(path));
  path_ = path;
  if (!files_.Open(path_)) return Fail(path_);
  const std::string header = Header();
  if (!files_.Write(header)) return Fail(path_);
  dayKey_ = dayKey;
  // written_ includes the header, so maxBytes_ bounds the whole file; before the first file
  // written_ is 0 and Write's size check cannot fire.
  written_ = header.size();
  return true;
}

bool TRecordWriter::Write(const TRecordRow& row) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(row.when);
  std::tm local{};
  localtime_r(&seconds, &local);
  const int year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
  // month*100+day keeps each part in its own digits: year 1999, month 12, day 31 gives 19991231.
  const int dayKey = year * 10000 + month * 100 + day;
  const std::string line = Line(row);
  // With maxBytes_ 1000 and written_ 950, a 60-byte line gives 1010 > 1000, so the next part is
  // opened before writing.
  const bool full = maxBytes_ != 0 && written_ > 0 && written_ + line.size() > maxBytes_;
  // The new file is opened before the line is written, so the line lands in it.
  if ((dayKey != dayKey_ || full) && !OpenNext(dayKey, year, month, day)) return false;
  if (!files_.Write(line)) return Fail(path_);
  written_ += line.size();
  return true;
}

// No open file counts as success; a failed flush goes through Fail and returns false.
bool TRecordWriter::Flush() { return dayKey_ == 0 || files_.Flush() || Fail(path_); }

void TRecordWriter::Close() {
  // A failed flush here is ignored and does not set error_.
  if (dayKey_ != 0) files_.Flush();
  files_.Close();
  dayKey_ = 0;
}

}  // namespace morvell
