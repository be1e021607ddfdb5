/*
 * Reads a schedule text into a TTariffSchedule. For each of the four keywords in turn, every
 * occurrence starts a record. The rest of that line is read by a TFieldReader, field by field,
 * using each field's stop character, width and start mode. Empty or non-numeric fields become
 * kEmptyField and are left for the schedule check to refuse.
 */
#include "tariffscheduleparser.h"

#include <cstddef>

#include "tariffschedtexts.h"

namespace morvell {
namespace {

// At: the field starts exactly where the previous one left off. Skip: spaces and tabs are passed
// over first.
enum class TStart { At, Skip };

struct TField {
  char stop;
  size_t width;
  TStart start;  // how this field is found after the previous one (the first starts after '=')
};

// Reads a record's fields in turn over the rest of its line.
class TFieldReader {
 public:
  explicit TFieldReader(std::string_view line) : line_(line) {}

  // Copies up to `width` characters, and includes the stop character only if it is met within that
  // width. The next field starts one place past the copy. For example, in "07:00 01 70000" the
  // hour copies "07" and the next field starts at 3, past the ':'. The minute copies "00", the
  // tariff skips a blank and copies "01", and the limit copies "70000". For "7:00", the hour
  // copies "7:" and still gives 7.
  int Next(const TField& f) {
    size_t at = next_;
    if (f.start == TStart::Skip)
      while (at < line_.size() && (line_[at] == ' ' || line_[at] == '\t')) ++at;
    size_t length = 0;
    while (length < f.width && at + length < line_.size()) {
      if (line_[at + length++] == f.stop) break;
    }
    next_ = at + length + 1;
    // A start past the end of the line is clamped to the end, so that field reads as empty.
    return Value(line_.substr(at < line_.size() ? at : line_.size(), length));
  }

 private:
  static int Value(std::string_view copy) {
    // Reads the leading digits and stops at the first non-digit. A copy that is empty, or does not
    // start with a digit, gives kEmptyField.
    if (copy.empty() || copy[0] < '0' || copy[0] > '9') return kEmptyField;
    int value = 0;
    for (char c : copy) {
      if (c < '0' || c > '9') break;
      value = value * 10 + (c - '0');  // at most seven digits
    }
    return value;
  }

  std::string_view line_;
  size_t next_ = 0;
};

// The text after each occurrence of `keyword`, up to the end of its line.
template <typename F>
void ForEachRecord(std::string_view text, std::string_view keyword, F&& take) {
  // Each search resumes one character after the previous match, so a keyword counts wherever it
  // stands on a line.
  for (size_t at = text.find(keyword); at != std::string_view::npos; at = text.find(keyword, at + 1)) {
    const size_t from = at + keyword.size();
    size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) end = text.size();
    TFieldReader fields(text.substr(from, end - from));
    take(fields);
  }
}

// Example: 2009 becomes (2009 + 48) & 0xFF, which is 9.
constexpr int kYearOffset = 48;  // the year is kept as year + 48 in one byte: year - 2000 for 2000..2255

}  // namespace

TTariffSchedule ParseTariffSchedule(std::string_view text) {
  TTariffSchedule s;
  ForEachRecord(text, tarifftexts::kKeyZone, [&](TFieldReader& f) {
    TTariffZone z;
    z.hour = f.Next({':', 2, TStart::At});
    z.minute = f.Next({' ', 2, TStart::At});
    z.tariff = f.Next({' ', 2, TStart::Skip});
    z.limit = f.Next({' ', 7, TStart::Skip});
    s.zones.push_back(z);
  });
  ForEachRecord(text, tarifftexts::kKeyScheme, [&](TFieldReader& f) {
    TTariffScheme scheme;
    scheme.firstZone[0] = f.Next({' ', 2, TStart::At});
    scheme.firstZone[1] = f.Next({' ', 2, TStart::Skip});
    scheme.firstZone[2] = f.Next({' ', 2, TStart::Skip});
    s.schemes.push_back(scheme);
  });
  ForEachRecord(text, tarifftexts::kKeySeason, [&](TFieldReader& f) {
    TTariffSeason season;
    season.day = f.Next({'-', 2, TStart::At});
    season.month = f.Next({' ', 2, TStart::At});
    season.scheme = f.Next({' ', 2, TStart::Skip});
    s.seasons.push_back(season);
  });
  ForEachRecord(text, tarifftexts::kKeyDayEx, [&](TFieldReader& f) {
    TExceptionalDay d;
    d.day = f.Next({'-', 2, TStart::At});
    d.month = f.Next({'-', 2, TStart::At});
    const int year = f.Next({' ', 4, TStart::At});
    // An empty year stays kEmptyField instead of being offset, so the check can still refuse it.
    d.year = year == kEmptyField ? kEmptyField : (year + kYearOffset) & 0xFF;
    d.dayType = f.Next({' ', 1, TStart::Skip});
    s.days.push_back(d);
  });
  return s;
}

}  // namespace morvell
