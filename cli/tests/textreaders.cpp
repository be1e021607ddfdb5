/*
 * Parses CSV and JSON texts into plain records, and gives nullopt rather than a partial result
 * whenever the text is malformed. ParseCsv walks the text once, character by character, and
 * gathers fields into records. ParseJson hands the text to JsonParser, which keeps a reference to
 * the text and one cursor. In JsonParser, Value looks at the first non-blank character and passes
 * control to Object, Array, String, a literal or Number, and Whole requires the cursor to end at
 * the text's end. ParseJsonLines splits the text with SplitLines and parses each non-empty line as
 * an object.
 */
#include "textreaders.h"

#include <cstdlib>
#include <sstream>

namespace morvell::cli::testing {

std::optional<std::vector<std::vector<std::string>>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  size_t i = 0;
  // Tells an empty field from no field at all: a quote opens a quoted field only before any
  // character of the field, and at the end of the text a record is closed only if a field began or
  // one was already pushed.
  bool fieldStarted = false;
  // The last field is pushed even when empty, so "a,\n" yields the record ["a", ""].
  auto endRecord = [&] {
    record.push_back(field);
    records.push_back(record);
    record.clear();
    field.clear();
    fieldStarted = false;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"' && !fieldStarted) {
      fieldStarted = true;
      ++i;
      for (;;) {
        if (i >= text.size()) return std::nullopt;  // no closing quote
        if (text[i] == '"') {
          // A doubled quote inside quotes stands for one quote, so "a""b" gives a"b.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
      // After the closing quote only a comma, a line end or the end of the text may follow, so
      // "ab"c is refused.
      if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') return std::nullopt;
      // The separator is left unread, so the comma or line-end branch below handles it on the next
      // pass.
      continue;
    }
    if (c == '"') return std::nullopt;  // a quote inside an unquoted field
    if (c == ',') {
      record.push_back(field);
      field.clear();
      fieldStarted = false;
      ++i;
    } else if (c == '\r' || c == '\n') {
      endRecord();
      // CR LF counts as one line end, while a lone CR or LF each end a record; a blank line
      // therefore gives a record with one empty field.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    } else {
      field += c;
      fieldStarted = true;
      ++i;
    }
  }
  // A last record without a line end is still kept, a text ending in a line end adds no empty
  // record, and an empty text gives no records.
  if (fieldStarted || !record.empty()) endRecord();
  return records;
}

namespace {

// Each method moves i_ past what it read and returns nullopt at the first error.
class JsonParser {
 public:
  explicit JsonParser(const std::string& t) : t_(t) {}

  // Only blanks may follow the value: for "1 2" the cursor stops before the 2, and the text is
  // refused.
  std::optional<JsonValue> Whole() {
    auto v = Value();
    Blank();
    if (!v || i_ != t_.size()) return std::nullopt;
    return v;
  }

 private:
  void Blank() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
  }
  // Skips blanks before the character, so separators may be surrounded by spaces, tabs or line
  // ends.
  bool Take(char c) {
    Blank();
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // Matches a literal at the cursor without skipping blanks; compare only looks at what is left,
  // so a short tail such as "nu" fails.
  bool Word(const char* w) {
    const std::string s = w;
    if (t_.compare(i_, s.size(), s) != 0) return false;
    i_ += s.size();
    return true;
  }

  std::optional<JsonValue> Value() {
    Blank();
    if (i_ >= t_.size()) return std::nullopt;
    JsonValue v;
    const char c = t_[i_];
    if (c == '{') return Object();
    if (c == '[') return Array();
    if (c == '"') {
      auto s = String();
      if (!s) return std::nullopt;
      v.kind = JsonValue::Kind::String;
      v.text = *s;
      return v;
    }
    // A default JsonValue is already of kind Null, so nothing needs setting.
    if (Word("null")) return v;
    if (Word("true") || Word("false")) {
      v.kind = JsonValue::Kind::Bool;
      // The last two characters read tell the words apart: "true" ends in "ue", and "false" ends
      // in "se".
      v.boolean = t_[i_ - 1] == 'e' && t_[i_ - 2] == 'u';
      return v;
    }
    return Number();
  }

  // The text is checked against the grammar before conversion; text keeps the number as written,
  // and the classic locale makes '.' the decimal point.
  std::optional<JsonValue> Number() {
    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    const size_t start = i_;
    auto digits = [&] {
      const size_t s = i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      return i_ - s;
    };
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    // A leading zero stands alone: in "012" only the 0 is taken, and the "12" left over makes the
    // caller fail.
    if (i_ < t_.size() && t_[i_] == '0') ++i_;
    else if (digits() == 0) return std::nullopt;
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      if (digits() == 0) return std::nullopt;
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (digits() == 0) return std::nullopt;
    }
    JsonValue v;
    v.kind = JsonValue::Kind::Number;
    v.text = t_.substr(start, i_ - start);
    std::istringstream in(v.text);
    in.imbue(std::locale::classic());
    in >> v.number;
    return v;
  }

  // Encodes a code below 0x10000 as one to three UTF-8 bytes; for example, 0xE9 gives 0xC0|3 = C3,
  // then 0x80|0x29 = A9.
  static void Utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::string out;
    while (i_ < t_.size()) {
      const char c = t_[i_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;  // raw control characters are not allowed
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= t_.size()) return std::nullopt;
      const char e = t_[i_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          // strtoul must consume exactly the four characters, so "00e9" gives 0xE9, while "00g1"
          // fails because end stops after two.
          if (i_ + 4 > t_.size()) return std::nullopt;
          char* end = nullptr;
          const std::string hex = t_.substr(i_, 4);
          const unsigned code = static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16));
          if (end != hex.c_str() + 4) return std::nullopt;
          i_ += 4;
          Utf8(out, code);
          break;
        }
        default: return std::nullopt;
      }
    }
    // The text ended before the closing quote.
    return std::nullopt;
  }

  std::optional<JsonValue> Array() {
    JsonValue v;
    v.kind = JsonValue::Kind::Array;
    // Value chose this method because '[' is at the cursor.
    Take('[');
    if (Take(']')) return v;
    do {
      auto item = Value();
      if (!item) return std::nullopt;
      v.items.push_back(*item);
    } while (Take(','));
    if (!Take(']')) return std::nullopt;
    return v;
  }

  std::optional<JsonValue> Object() {
    JsonValue v;
    v.kind = JsonValue::Kind::Object;
    Take('{');
    if (Take('}')) return v;
    do {
      Blank();
      auto key = String();
      if (!key || !Take(':')) return std::nullopt;
      auto item = Value();
      if (!item || v.members.count(*key)) return std::nullopt;  // a key twice is refused
      v.members[*key] = *item;
      // std::map sorts its keys, so order keeps them in the sequence they were written.
      v.order.push_back(*key);
    } while (Take(','));
    if (!Take('}')) return std::nullopt;
    return v;
  }

  // The text is only referenced and must outlive the parser; ParseJson uses the parser within one
  // expression.
  const std::string& t_;
  size_t i_ = 0;
};

}  // namespace

std::optional<JsonValue> ParseJson(const std::string& text) { return JsonParser(text).Whole(); }

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the '\n', so a CR LF line end leaves a '\r' to drop; a last line
    // without '\n' is still read, and a final '\n' adds no empty line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::optional<std::vector<JsonValue>> ParseJsonLines(const std::string& text) {
  std::vector<JsonValue> objects;
  for (const std::string& line : SplitLines(text)) {
    // A line that held only '\r' is empty by now and is skipped too.
    if (line.empty()) continue;
    auto v = ParseJson(line);
    // One non-object line, such as an array, refuses the whole text.
    if (!v || v->kind != JsonValue::Kind::Object) return std::nullopt;
    objects.push_back(*v);
  }
  return objects;
}

}  // namespace morvell::cli::testing
