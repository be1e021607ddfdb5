/*
 * Finds and reads the program's INI settings file without Qt, keeping only the [General] section.
 * ProgramSettingsPath picks the file from the environment. ReadProgramSettings loads the file
 * whole and hands the text to ParseIniGeneralLines, which trims each line, tracks the current
 * section and unescapes each value through Unescape; the few known keys then become a
 * ProgramSettings. Every value keeps its line number, so a bad number, a ComPortMap cut short by
 * an unquoted ';', or a bad port-map entry from PortMapProblems is reported as a "FILE:LINE: ..."
 * line. Keys that are absent or unusable leave the struct's defaults in place.
 */
#include "programsettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "row.h"

namespace morvell::cli {

// Prefers a non-empty XDG_CONFIG_HOME, then HOME plus "/.config". With neither set, or both empty,
// the path is empty, and ReadProgramSettings answers an empty path with defaults.
std::string ProgramSettingsPath() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.config";
  else return {};
  return base + "/KV/Morvell.conf";
}

namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  // Both ends are searched for the same blank set, so " a b\t" gives "a b". A text made only of
  // blanks gives an empty string.
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Walks the raw value once. A '"' only toggles quoting and is dropped, a backslash passes the next
// character through the escape table, and an unquoted ';' ends the value as a comment. A backslash
// in the last place has no partner and is kept. The result is trimmed again, so blanks before a
// comment go too: "42 ; note" gives "42".
std::string Unescape(const std::string& raw, bool* cut = nullptr) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '\\' && i + 1 < raw.size()) {
      const char e = raw[++i];
      switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        default: out += e;  // \\ \" \; \,
      }
    } else if (c == ';' && !quoted) {
      // `cut` is set only when non-blank text follows the ';', so a bare trailing "; " does not
      // count. For example, unquoted 1=a;2=b gives "1=a" with cut true.
      if (cut) *cut = raw.find_first_not_of(" \t\r", i + 1) != std::string::npos;
      break;  // a comment
    } else {
      out += c;
    }
  }
  return Trim(out);
}

}  // namespace

// Keys before any section header count as [General]. Each header turns collection on only for
// exactly "[General]" and off for any other name, so keys of later sections are skipped. A
// repeated key keeps its last value and line.
std::map<std::string, IniValue> ParseIniGeneralLines(const std::string& text) {
  std::map<std::string, IniValue> keys;
  std::istringstream in(text);
  std::string line;
  bool general = true;  // keys before any section belong to [General]
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      general = line == "[General]";
      continue;
    }
    const size_t eq = line.find('=');
    // A line with no '=' is skipped without any report.
    if (!general || eq == std::string::npos) continue;
    IniValue v;
    v.line = number;
    // The line is split at its first '=', so the value may hold more '=' signs, as in
    // ComPortMap=1=/dev/ttyS0.
    v.value = Unescape(Trim(line.substr(eq + 1)), &v.cut);
    keys[Trim(line.substr(0, eq))] = v;
  }
  return keys;
}

// Keeps only the values from ParseIniGeneralLines and drops their line numbers and cut flags.
std::map<std::string, std::string> ParseIniGeneral(const std::string& text) {
  std::map<std::string, std::string> keys;
  for (const auto& [key, v] : ParseIniGeneralLines(text)) keys[key] = v.value;
  return keys;
}

// Splits each line of the map again at ';', so either separator works, and passes over blank
// entries and entries starting with '#'. An entry passes when the part before its first '=' parses
// as a number in 1..comCount and the part after is not blank. With comCount 30, "3=/dev/ttyUSB0"
// passes, while "31=/dev/x", "3=" and "/dev/x" are each reported.
std::vector<std::string> PortMapProblems(const std::string& map, const std::string& file, int line, int comCount) {
  std::vector<std::string> problems;
  std::istringstream lines(map);
  std::string text;
  int number = 0;
  while (std::getline(lines, text)) {
    ++number;
    std::istringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
      entry = Trim(entry);
      if (entry.empty() || entry[0] == '#') continue;
      const size_t eq = entry.find('=');
      int64_t n = 0;
      if (eq != std::string::npos && ParseNumber(Trim(entry.substr(0, eq)), 1, comCount, n) &&
          !Trim(entry.substr(eq + 1)).empty())
        continue;
      // With `line` > 0 every entry reports that one line, because the whole map came from a
      // single INI value; otherwise the map's own line count is used.
      problems.push_back(file + ":" + std::to_string(line > 0 ? line : number) + ": \"" + entry +
                         "\" is not n=path with n from 1 to " + std::to_string(comCount));
    }
  }
  return problems;
}

// Returns defaults, with nothing reported, when the path is empty or the file does not open.
ProgramSettings ReadProgramSettings(const std::string& path, std::vector<std::string>* problems) {
  ProgramSettings s;
  if (path.empty()) return s;
  std::ifstream file(path);
  if (!file) return s;
  std::stringstream text;
  text << file.rdbuf();
  const auto keys = ParseIniGeneralLines(text.str());
  // Appends "PATH:LINE: what" only when the caller passed a problems list.
  auto tell = [&](const IniValue& v, const std::string& what) {
    if (problems) problems->push_back(path + ":" + std::to_string(v.line) + ": " + what);
  };
  // Looks up `key`, parses it with ParseNumber within [min, max] and casts the result into the
  // field's own type. A missing key leaves the field alone; a bad value is reported and also
  // leaves the field alone.
  auto number = [&](const char* key, int64_t min, int64_t max, auto& field) {
    const auto it = keys.find(key);
    if (it == keys.end()) return;
    int64_t v = 0;
    if (ParseNumber(it->second.value, min, max, v))
      field = static_cast<std::decay_t<decltype(field)>>(v);
    else
      tell(it->second, std::string(key) + "=" + it->second.value + " is not a number from " + std::to_string(min) +
                           " to " + std::to_string(max));
  };
  if (const auto it = keys.find("ComPortMap"); it != keys.end()) {
    s.comPortMap = it->second.value;
    // This is only a warning: the value kept is the part before the ';'.
    if (it->second.cut)
      tell(it->second, "ComPortMap: an unquoted ';' ends the value; write it in quotes: ComPortMap=\"1=...;2=...\"");
    // The port-map entries are checked only when problems are collected, and each report carries
    // the INI line of ComPortMap.
    if (problems)
      for (const std::string& p : PortMapProblems(s.comPortMap, path, it->second.line, kComCount))
        problems->push_back(p);
  }
  number("NetPort", 1, 65535, s.netPort);
  number("NetClientPort", 1, 65535, s.netClientPort);
  // The range 0..0xFFFFFFFF is exactly that of uint32_t, so the cast into readDataMask cannot
  // wrap.
  number("ReadDataMask", 0, 0xFFFFFFFF, s.readDataMask);
  int64_t summer = 0;
  // Read through an int64_t so the lambda has a numeric field to fill. Any accepted non-zero value
  // turns the correction on; 0 or a missing key leaves it off.
  number("AllowWinterSummerTimestampCorection", INT32_MIN, INT32_MAX, summer);
  s.summerTimeCorrection = summer != 0;
  return s;
}

}  // namespace morvell::cli
