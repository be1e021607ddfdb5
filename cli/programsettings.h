// The few settings of the program the command line follows, read from the
// program's settings file without Qt: $XDG_CONFIG_HOME/KV/Morvell.conf (or
// ~/.config/KV/Morvell.conf), section [General].
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvell::cli {

inline constexpr int kComCount = 30;  // the library's COM numbers

struct ProgramSettings {
  std::string comPortMap;        // "ComPortMap": n=path pairs
  int32_t netPort = 47100;       // "NetPort"
  int32_t netClientPort = 47101; // "NetClientPort"
  uint32_t readDataMask = 0;     // "ReadDataMask": non-zero, the mask of every device
  bool summerTimeCorrection = false;  // "AllowWinterSummerTimestampCorection": summer timestamps an hour later
};

// The path of the program's settings file.
std::string ProgramSettingsPath();

// A [General] value with the line it stands on; `cut` when an unquoted ';'
// ended it before more text (QSettings quotes a value holding ';').
struct IniValue {
  std::string value;
  int line = 0;
  bool cut = false;
};

// The [General] keys of an INI text as QSettings writes them: quoted values
// unquoted, backslash escapes resolved.
std::map<std::string, IniValue> ParseIniGeneralLines(const std::string& text);
std::map<std::string, std::string> ParseIniGeneral(const std::string& text);

// The settings from the file at `path`; defaults for what it lacks (or when
// there is no file). Values present that cannot be used are left at their
// defaults and told in `problems` as "FILE:LINE: ..." lines.
ProgramSettings ReadProgramSettings(const std::string& path, std::vector<std::string>* problems = nullptr);

// The entries of a port map ("n=path", separated by ';' or line breaks) that
// are not a COM number 1..`comCount` with a path, as "FILE:LINE: ..." lines.
// `line` > 0: the whole map stands on that line of `file`; 0: the map is the
// file's text, its lines counted from 1.
std::vector<std::string> PortMapProblems(const std::string& map, const std::string& file, int line, int comCount);

}  // namespace morvell::cli
