#include "rowwriter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace morvell::cli {

bool ParseFormat(const std::string& name, Format& out) {
  if (name == "text") out = Format::Text;
  else if (name == "csv") out = Format::Csv;
  else if (name == "json") out = Format::Json;
  else return false;
  return true;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
          out += buffer;
        } else {
          out += c;  // UTF-8 passes as it is
        }
    }
  }
  return out + '"';
}

namespace {

constexpr size_t kNumberSlack = 2;

// Characters on a terminal: UTF-8 continuation bytes take no room.
size_t DisplayWidth(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(),
                                           [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

class TextWriter : public RowWriter {
 public:
  explicit TextWriter(std::ostream& out) : out_(out) {}
  bool Write(const Row& row) override {
    if (widths_.empty()) {
      Row header;
      for (const auto& [name, value] : row.columns) {
        // Numbers get room to grow by two digits before they push the columns after them.
        const size_t slack = value.kind == Value::Kind::Text ? 0 : kNumberSlack;
        widths_.push_back(std::max({DisplayWidth(name), DisplayWidth(Plain(value)) + slack, value.width}));
        right_.push_back(value.kind != Value::Kind::Text);
        header.Add(name, Value::Text(name));
      }
      Line(header);
    }
    // A wider value widens its column for the rows that follow.
    for (size_t i = 0; i < row.columns.size() && i < widths_.size(); ++i)
      widths_[i] = std::max(widths_[i], DisplayWidth(Plain(row.columns[i].second)));
    Line(row);
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  void Line(const Row& row) {
    std::string line;
    for (size_t i = 0; i < row.columns.size(); ++i) {
      const std::string text = Plain(row.columns[i].second);
      if (i > 0) line += "  ";
      const size_t width = i < widths_.size() ? widths_[i] : 0;
      const size_t pad = width > DisplayWidth(text) ? width - DisplayWidth(text) : 0;
      const bool last = i + 1 == row.columns.size();
      // Numbers (and their headers) are aligned to the right, texts to the left.
      if (i < right_.size() && right_[i]) line += std::string(pad, ' ') + text;
      else line += last ? text : text + std::string(pad, ' ');
    }
    out_ << line << '\n';
  }

  std::ostream& out_;
  std::vector<size_t> widths_;
  std::vector<bool> right_;
};

class CsvWriter : public RowWriter {
 public:
  explicit CsvWriter(std::ostream& out) : out_(out) {}
  bool Write(const Row& row) override {
    if (!headerDone_) {
      std::vector<std::string> names;
      for (const auto& column : row.columns) names.push_back(column.first);
      Line(names);
      headerDone_ = true;
    }
    std::vector<std::string> fields;
    for (const auto& column : row.columns) fields.push_back(Plain(column.second));
    Line(fields);
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  void Line(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) line += ',';
      line += CsvField(fields[i]);
    }
    out_ << line << "\r\n";
  }

  std::ostream& out_;
  bool headerDone_ = false;
};

class JsonWriter : public RowWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  bool Write(const Row& row) override {
    std::string line = "{";
    for (size_t i = 0; i < row.columns.size(); ++i) {
      const auto& [name, value] = row.columns[i];
      if (i > 0) line += ',';
      line += JsonString(name) + ':';
      if (value.kind == Value::Kind::Text) {
        line += JsonString(value.text);
      } else {
        const std::string number = Plain(value);
        line += number.empty() ? "null" : number;
      }
    }
    out_ << line << "}\n";
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  std::ostream& out_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeRowWriter(Format format, std::ostream& out) {
  switch (format) {
    case Format::Csv: return std::make_unique<CsvWriter>(out);
    case Format::Json: return std::make_unique<JsonWriter>(out);
    case Format::Text: break;
  }
  return std::make_unique<TextWriter>(out);
}

}  // namespace morvell::cli
