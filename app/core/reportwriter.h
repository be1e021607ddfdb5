// The report writer: collects lines and saves them as an RTF file or
// prints them. Every output empties the report.
#pragma once

#include <QStringList>

namespace morvell {

class TReportWriter {
 public:
  // Output modes.
  static constexpr int kSave = 1;  // any other mode prints

  void Clear() { lines_.clear(); }
  void AddLine(const QString& line) { lines_.append(line); }
  const QStringList& Lines() const { return lines_; }

  // Mode 1 asks for a file and saves the report there; any other mode asks
  // for a printer and prints it. True when the report went out; a failed
  // save is reported through the message service.
  bool Output(int mode);

 private:
  bool Save();
  bool Print();

  QStringList lines_;
};

}  // namespace morvell
