/*
 * Turns a configuration text into a ServiceConfig of service keys plus one LineConfig per "[line
 * NAME]" section. Errors are collected as "file:line: message" strings rather than stopping at the
 * first. Parser::run feeds each line to take, which strips comments and passes section headers to
 * section and keys to serviceKey or lineKey, depending on whether a section is open. section and
 * finish both call closeLine, which checks a finished section for a device and for clashes before
 * appending it. Service keys are only recognized before the first section, because nothing closes
 * a section back to service scope. The config is returned only when no error was recorded.
 */
#include "lineconfig.h"

#include <arpa/inet.h>

#include <fstream>
#include <set>
#include <sstream>

#include "peerfilter.h"
#include "pipe_names.h"

namespace morvell::lined {
namespace {

// Device values COM1 to COM30 are accepted.
constexpr int kComCount = 30;  // the library's COM numbers

std::string Trim(const std::string& text) {
  // A blank or whitespace-only line trims to an empty string.
  const size_t from = text.find_first_not_of(" \t\r");
  if (from == std::string::npos) return {};
  return text.substr(from, text.find_last_not_of(" \t\r") - from + 1);
}

// A whole decimal number within [low, high].
bool Number(const std::string& text, int64_t low, int64_t high, int64_t& out) {
  // Only digits are allowed, so signs are refused. The 12-digit cap keeps stoll far from overflow
  // before the range check.
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoll(text);
  return out >= low && out <= high;
}

// A number written in decimal or with 0x in hex, within [0, high].
bool Code(const std::string& text, uint32_t high, uint32_t& out) {
  // A bare "0x" has size 2 and so is treated as decimal, where the 'x' rejects it. With high =
  // 0xFF, "0x1FF" parses to 511 and is refused.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty() || digits.size() > 10 ||
      digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
    return false;
  const unsigned long long value = std::stoull(digits, nullptr, hex ? 16 : 10);
  if (value > high) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

bool NumericAddress(const std::string& text) {
  in_addr a4{};
  in6_addr a6{};
  // Only literal IPv4 or IPv6 addresses pass; host names are not resolved.
  return inet_pton(AF_INET, text.c_str(), &a4) == 1 || inet_pton(AF_INET6, text.c_str(), &a6) == 1;
}

class Parser {
 public:
  explicit Parser(std::string fileName) : file_(std::move(fileName)) {}

  ConfigOutcome run(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
      ++number;
      // line_ is the line every error is attributed to unless one is given explicitly.
      line_ = number;
      take(raw);
    }
    finish();
    ConfigOutcome outcome;
    outcome.errors = errors_;
    if (errors_.empty()) outcome.config = config_;
    return outcome;
  }

 private:
  void error(const std::string& what, int line = -1) {
    const int at = line < 0 ? line_ : line;
    // A line of 0 leaves out the number, as in the file-wide "no line to serve" message. Otherwise
    // the result reads like "file:7: message".
    errors_.push_back(file_ + (at > 0 ? ":" + std::to_string(at) : std::string()) + ": " + what);
  }

  void take(std::string raw) {
    // A '#' starts a comment only after a space or a tab, or at the start of the trimmed line. A
    // value such as "a#b" therefore keeps its '#'.
    if (const size_t hash = raw.find(" #"); hash != std::string::npos) raw.erase(hash);
    if (const size_t tab = raw.find("\t#"); tab != std::string::npos) raw.erase(tab);
    const std::string text = Trim(raw);
    if (text.empty() || text.front() == '#') return;
    if (text.front() == '[') return section(text);
    const size_t eq = text.find('=');
    if (eq == std::string::npos) return error("\"key = value\" or \"[line NAME]\" expected");
    const std::string key = Trim(text.substr(0, eq)), value = Trim(text.substr(eq + 1));
    if (value.empty()) return error("\"" + key + "\" has no value");
    // Duplicates are checked per scope. Line keys are cleared for each section, so two sections
    // may both set "speed".
    std::set<std::string>& seen = inLine_ ? lineKeys_ : serviceKeys_;
    if (!seen.insert(key).second) return error("\"" + key + "\" is given twice");
    if (inLine_) lineKey(key, value);
    else serviceKey(key, value);
  }

  void section(const std::string& text) {
    if (text.back() != ']') return error("a section ends with ']'");
    const std::string inside = Trim(text.substr(1, text.size() - 2));
    // The section text must be "line", then a space or tab, then the name; "[line]" and "[lines
    // x]" are both refused.
    if (inside.rfind("line", 0) != 0 || inside.size() < 5 || (inside[4] != ' ' && inside[4] != '\t'))
      return error("unknown section \"" + inside + "\" (only [line NAME])");
    // The previous section is closed before the new name is checked, so its errors carry its own
    // line number.
    closeLine();
    const std::string name = Trim(inside.substr(4));
    // A bad or repeated name is reported, but the section still opens. Its keys are parsed and
    // checked as usual.
    if (!io4710::linePortOffset(name))
      error("\"" + name + "\" is not a line's pipe name (Morvell, Morvell2 .. Morvell99)");
    for (const LineConfig& l : config_.lines)
      if (l.name == name) error("line \"" + name + "\" is already given on line " + std::to_string(l.lineNumber));
    inLine_ = true;
    lineKeys_.clear();
    current_ = LineConfig{};
    current_.name = name;
    current_.lineNumber = line_;
  }

  void serviceKey(const std::string& key, const std::string& value) {
    int64_t n = 0;
    if (key == "listen") {
      if (!NumericAddress(value)) return error("listen: a numeric IPv4 or IPv6 address expected");
      config_.listen = value;
    } else if (key == "port") {
      if (!Number(value, 1, 65535, n)) return error("port: 1 .. 65535 expected");
      config_.port = static_cast<uint16_t>(n);
      portLine_ = line_;
    } else if (key == "allow") {
      std::string list = value;
      for (char& c : list)
        if (c == ';' || c == ',') c = ' ';
      std::istringstream items(list);
      std::string item;
      while (items >> item)
        if (net::PeerFilter(item).empty())
          error("allow: \"" + item + "\" is neither an IPv4 or IPv6 address nor an IPv4 network (a.b.c.d/n)");
      config_.allow = value;
    } else if (key == "max-clients") {
      if (!Number(value, 1, 1000, n)) return error("max-clients: 1 .. 1000 expected");
      config_.maxClients = static_cast<int>(n);
    } else if (key == "idle-timeout") {
      if (!Number(value, 0, 86400, n)) return error("idle-timeout: 0 .. 86400 seconds expected (0: never)");
      // The value is kept in milliseconds: 30 seconds becomes 30000.
      config_.idleTimeoutMs = n * 1000;
    } else if (key == "write-enable-code" || key == "factory-unlock-code") {
      const bool writeEnable = key == "write-enable-code";
      uint32_t code = 0;
      if (!Code(value, writeEnable ? 0xFF : 0xFFFFFFFF, code))
        return error(key + (writeEnable ? ": 0 .. 255 (or 0x00 .. 0xFF) expected" : ": a 32-bit number expected"));
      (writeEnable ? config_.writeEnableCode : config_.factoryUnlockCode) = code;
    } else {
      error("unknown key \"" + key + "\"");
    }
  }

  void lineKey(const std::string& key, const std::string& value) {
    int64_t n = 0;
    if (key == "device") {
      current_.device = value;
      // "COM" or "com" with at least one more character and no '/' is taken as a COM number.
      // Anything else must be an absolute path free of ';' and '='. A bare "COM" falls to the path
      // check and fails.
      const bool com = value.size() > 3 && (value.rfind("COM", 0) == 0 || value.rfind("com", 0) == 0);
      if (com && value.find('/') == std::string::npos) {
        if (!Number(value.substr(3), 1, kComCount, n)) return error("device: COM1 .. COM30 or a device path expected");
        current_.com = static_cast<int>(n);
      } else if (value.front() != '/' || value.find_first_of(";=") != std::string::npos) {
        return error("device: COM1 .. COM30 or an absolute device path (without ';' or '=') expected");
      }
    } else if (key == "speed") {
      if (!Number(value, 300, 921600, n)) return error("speed: 300 .. 921600 expected");
      current_.speed = static_cast<uint32_t>(n);
    } else if (key == "rts") {
      // The three words map to the modes 1, 2 and 3. An unknown word leaves the mode at its
      // default.
      if (value == "toggle") current_.rtsMode = 1;
      else if (value == "on") current_.rtsMode = 2;
      else if (value == "off") current_.rtsMode = 3;
      else error("rts: off, on or toggle expected");
    } else {
      error("unknown key \"" + key + "\" in a line's section");
    }
  }

  void closeLine() {
    if (!inLine_) return;
    inLine_ = false;
    // Errors here point at the section header, not at the line being read when the section closed.
    if (current_.device.empty()) return error("line \"" + current_.name + "\" has no device", current_.lineNumber);
    for (const LineConfig& l : config_.lines)
      if (l.device == current_.device || (l.com && l.com == current_.com))
        return error("device " + current_.device + " is already served as \"" + l.name + "\"", current_.lineNumber);
    config_.lines.push_back(current_);
  }

  void finish() {
    closeLine();
    // The "no line" complaint is added only when nothing else went wrong, since a section rejected
    // by an error would otherwise be reported twice.
    if (config_.lines.empty() && errors_.empty()) error("no line to serve (a [line NAME] section with its device)", 0);
    // Each line is served on a port derived from the base port and its name. A line whose port
    // would pass 65535 is blamed on the port key if one was given, else on its section.
    for (const LineConfig& l : config_.lines)
      if (io4710::linePortOffset(l.name) && !io4710::linePort(l.name, config_.port))
        error("line \"" + l.name + "\" would be served beyond port 65535", portLine_ ? portLine_ : l.lineNumber);
  }

  std::string file_;
  int line_ = 0;
  int portLine_ = 0;
  ServiceConfig config_;
  bool inLine_ = false;
  LineConfig current_;
  std::set<std::string> serviceKeys_, lineKeys_;
  std::vector<std::string> errors_;
};

}  // namespace

ConfigOutcome ParseConfig(const std::string& text, const std::string& fileName) {
  return Parser(fileName).run(text);
}

ConfigOutcome ReadConfigFile(const std::string& path) {
  // Reads in binary so the parser sees the exact bytes, '\r' included, which Trim then removes.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ConfigOutcome outcome;
    outcome.errors.push_back(path + ": cannot be read");
    return outcome;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseConfig(text.str(), path);
}

}  // namespace morvell::lined
