/*
 * Turns a journal grid cell into a sort key. The cell is trimmed and then tried as a bare number,
 * as a date or time, as a number with a unit, and finally kept as text. Dates become a calendar
 * count from TimeKey in which every year has 13 month slots and every month 32 day slots. Such
 * keys order like the dates they come from without real calendar arithmetic. JournalIsoTime turns
 * the same count back into an ISO text by dividing in the reverse order.
 */
#include "journalsortkey.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#include "plaintext.h"

namespace morvell {
namespace {

using TKind = TJournalSortKey::TKind;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// The whole cell a number, or a number, a blank and a unit without digits.
std::optional<double> Number(const std::string& s) {
  // from_chars reads the leading number. "230.5 V" stops at the blank and is accepted because "V"
  // holds no digit or blank; "12 34" and "5abc" are refused.
  double value = 0;
  const char* end = s.data() + s.size();
  const auto [stop, ec] = std::from_chars(s.data(), end, value);
  if (ec != std::errc() || stop == s.data()) return std::nullopt;
  if (stop == end) return value;
  if (*stop != ' ') return std::nullopt;
  for (const char* p = stop + 1; p < end; ++p)
    if (IsDigit(*p) || IsBlank(*p)) return std::nullopt;
  return value;
}

// The month a word names (nominative or genitive), 0 for none.
int MonthOf(const std::string& word) {
  // Built once on first use: 24 entries, a nominative and a genitive name for each month.
  static const auto names = [] {
    std::vector<std::pair<std::string, int>> n;
    for (int m = 1; m <= 12; ++m) {
      n.emplace_back(plain::MonthName(m), m);
      n.emplace_back(plain::MonthNameGenitive(m), m);
    }
    return n;
  }();
  for (const auto& [name, month] : names)
    if (name == word) return month;
  return 0;
}

double TimeKey(int year, int month, int day, int hour, int minute, int second, int ms) {
  // The slots leave gaps between real dates, but the order is kept: 31 March gives (y*13+3)*32+31,
  // which is below 1 April's (y*13+4)*32+1.
  const double days = (static_cast<double>(year) * 13 + month) * 32 + day;
  return ((days * 24 + hour) * 60 + minute) * 60000.0 + second * 1000.0 + ms;
}

double TimeKey(int year, int month, int day, const std::vector<int>& time) {
  // Missing time parts count as 0, so a cell with only hour and minute sorts at second 0,
  // millisecond 0.
  const auto part = [&time](size_t i) { return i < time.size() ? time[i] : 0; };
  return TimeKey(year, month, day, part(0), part(1), part(2), part(3));
}

// Numbers and words of a cell, split at blanks and punctuation.
struct TToken {
  bool number;
  int value;
  std::string word;
};

std::vector<TToken> Tokens(const std::string& s) {
  std::vector<TToken> out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsDigit(s[i])) {
      int v = 0;
      size_t digits = 0;
      while (i < s.size() && IsDigit(s[i])) {
        // Only the first nine digits of a run enter the value, which keeps the int from
        // overflowing; "2026" gives 2026.
        if (digits++ < 9) v = v * 10 + (s[i] - '0');
        ++i;
      }
      out.push_back({true, v, {}});
    } else if (c >= 0x80 || std::isalpha(c)) {
      const size_t start = i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) >= 0x80 || std::isalpha(static_cast<unsigned char>(s[i]))))
        ++i;
      out.push_back({false, 0, s.substr(start, i - start)});
    } else {
      ++i;
    }
  }
  return out;
}

// "dd/mm/yyyy hh:mm:ss[:mmm][,HH]", read in place (the grid's commonest
// date: no allocation, a sort of 65 535 rows reads it 65 535 times).
std::optional<double> ShortTime(const std::string& s) {
  // Both slashes must sit where the two-digit day and month put them; any other layout falls
  // through to the token reader.
  if (s.size() < 10 || s[2] != '/' || s[5] != '/') return std::nullopt;
  int n[7] = {};
  size_t count = 0, i = 0;
  while (i < s.size() && count < 7) {
    if (!IsDigit(s[i])) {
      // Nothing after the comma is read, so the extra value does not shift the seven parts.
      if (s[i] == ',') break;  // the extra byte of variant 0x18's events
      ++i;
      continue;
    }
    int v = 0;
    for (size_t digits = 0; i < s.size() && IsDigit(s[i]); ++i)
      if (digits++ < 9) v = v * 10 + (s[i] - '0');
    n[count++] = v;
  }
  if (count < 3) return std::nullopt;
  // "05/03/2008 14:05:03" fills n with 5, 3, 2008, 14, 5, 3, 0, giving TimeKey(2008, 3, 5, 14, 5,
  // 3, 0).
  return TimeKey(n[2], n[1], n[0], n[3], n[4], n[5], n[6]);
}

std::optional<double> Time(const std::string& s) {
  // s[0] can be read because JournalSortKey, the only caller, has already returned for an empty
  // cell.
  if (IsDigit(s[0]) && s.size() >= 10 && s[2] == '/') return ShortTime(s);
  const std::vector<TToken> tokens = Tokens(s);
  // A cell of more than 16 tokens is not read as a date.
  if (tokens.empty() || tokens.size() > 16) return std::nullopt;
  // A month by name: the day before it (if any), the year after it, then the time.
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].number) continue;
    const int month = MonthOf(tokens[i].word);
    if (!month) continue;
    if (i + 1 >= tokens.size() || !tokens[i + 1].number) return std::nullopt;
    // "05 <month> 2008 года, Среда 14:05:03" takes day 5 and year 2008. Its later numbers 14, 5
    // and 3 become the time, while the words after the year are skipped. A month with no number
    // before it takes day 1.
    const int day = i > 0 && tokens[i - 1].number ? tokens[i - 1].value : 1;
    std::vector<int> time;
    for (size_t k = i + 2; k < tokens.size(); ++k)
      if (tokens[k].number) time.push_back(tokens[k].value);
    return TimeKey(tokens[i + 1].value, month, day, time);
  }
  // "yyyy год"
  if (tokens.size() == 2 && tokens[0].number && tokens[1].word == "год") return TimeKey(tokens[0].value, 1, 1, {});
  return std::nullopt;
}

}  // namespace

TJournalSortKey JournalSortKey(const std::string& cell) {
  TJournalSortKey key;
  const std::string s = Trimmed(cell);
  if (s.empty()) return key;
  // Cells made only of digits, dots, signs and blanks are tried as numbers first, so "2008" sorts
  // as a number and not as a year.
  if (const auto n = s.find_first_not_of("0123456789.-+ ") == std::string::npos ? Number(s) : std::nullopt) {
    key.kind = TKind::kNumber;  // digits alone: a number (a year alone is no time)
    key.number = *n;
  } else if (const auto t = Time(s)) {
    key.kind = TKind::kTime;
    key.number = *t;
  } else if (const auto n = Number(s)) {
    key.kind = TKind::kNumber;
    key.number = *n;
  } else {
    key.kind = TKind::kText;
    key.text = s;
  }
  return key;
}

std::optional<std::string> JournalIsoTime(const std::string& cell) {
  const TJournalSortKey key = JournalSortKey(cell);
  if (key.kind != TKind::kTime) return std::nullopt;
  // The key's calendar count back into its parts (see TimeKey).
  auto rest = static_cast<long long>(key.number);
  const int ms = static_cast<int>(rest % 1000);
  rest /= 1000;
  const int second = static_cast<int>(rest % 60);
  rest /= 60;
  const int minute = static_cast<int>(rest % 60);
  rest /= 60;
  const int hour = static_cast<int>(rest % 24);
  rest /= 24;
  const int day = static_cast<int>(rest % 32);
  rest /= 32;
  const int month = static_cast<int>(rest % 13);
  const auto year = static_cast<int>(rest / 13);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour, minute, second, ms);
  return std::string(text);
}

}  // namespace morvell
