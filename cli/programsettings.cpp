#include "programsettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "row.h"

namespace morvell::cli {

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
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

std::string Unescape(const std::string& raw) {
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
      break;  // a comment
    } else {
      out += c;
    }
  }
  return Trim(out);
}

}  // namespace

std::map<std::string, std::string> ParseIniGeneral(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream in(text);
  std::string line;
  bool general = true;  // keys before any section belong to [General]
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      general = line == "[General]";
      continue;
    }
    const size_t eq = line.find('=');
    if (!general || eq == std::string::npos) continue;
    keys[Trim(line.substr(0, eq))] = Unescape(Trim(line.substr(eq + 1)));
  }
  return keys;
}

ProgramSettings ReadProgramSettings(const std::string& path) {
  ProgramSettings s;
  if (path.empty()) return s;
  std::ifstream file(path);
  if (!file) return s;
  std::stringstream text;
  text << file.rdbuf();
  const auto keys = ParseIniGeneral(text.str());
  auto number = [&](const char* key, int64_t min, int64_t max, auto& field) {
    const auto it = keys.find(key);
    int64_t v = 0;
    if (it != keys.end() && ParseNumber(it->second, min, max, v)) field = static_cast<std::decay_t<decltype(field)>>(v);
  };
  if (const auto it = keys.find("ComPortMap"); it != keys.end()) s.comPortMap = it->second;
  number("NetPort", 1, 65535, s.netPort);
  number("NetClientPort", 1, 65535, s.netClientPort);
  number("ReadDataMask", 0, 0xFFFFFFFF, s.readDataMask);
  int64_t summer = 0;
  number("AllowWinterSummerTimestampCorection", INT32_MIN, INT32_MAX, summer);
  s.summerTimeCorrection = summer != 0;
  return s;
}

}  // namespace morvell::cli
