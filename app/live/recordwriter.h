// The recording's CSV files: one row per read of a device (the local time
// with its offset and milliseconds, the address, a failed read's error
// text, then a column per quantity with its unit in the header), a new file
// at each local day and whenever a file would grow past the size set.
// Plain C++ without Qt (morvell_live_model); runs on the recording's worker.
#pragma once

#include "live/readingcolumns.h"
#include "live/recordfiles.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace morvell {

struct TRecordRow {
  std::chrono::system_clock::time_point when;
  int address = 0;
  std::vector<TReadingColumn> columns;  // a read that succeeded
  std::string failure;                  // a failed read: why (columns stay empty)
};

class TRecordWriter {
 public:
  // `maxBytes` 0: one file a day, whatever its size.
  TRecordWriter(TRecordFiles& files, std::string folder, uint64_t maxBytes);
  ~TRecordWriter();
  TRecordWriter(const TRecordWriter&) = delete;
  TRecordWriter& operator=(const TRecordWriter&) = delete;

  // Appends the row (opening the day's next file where needed); false with
  // Error() when the folder or a file cannot be made or written.
  bool Write(const TRecordRow& row);
  bool Flush();
  void Close();
  const std::string& Error() const { return error_; }
  // The file written now (empty before the first row).
  const std::string& Path() const { return path_; }

  // The header line and a row's line (each ending with "\n").
  static std::string Header();
  static std::string Line(const TRecordRow& row);
  // "morvell-2026-12-14.csv", then "morvell-2026-12-14-2.csv", …
  static std::string FileName(int year, int month, int day, int part);

 private:
  bool Fail(const std::string& what);
  bool OpenNext(int dayKey, int year, int month, int day);

  TRecordFiles& files_;
  std::string folder_;
  uint64_t maxBytes_;
  std::string path_;
  std::string error_;
  int dayKey_ = 0;  // yyyymmdd of the open file, 0: none open
  int part_ = 0;
  uint64_t written_ = 0;
};

}  // namespace morvell
