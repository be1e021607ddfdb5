// The few settings of the program the command line follows, read from the
// program's settings file without Qt: $XDG_CONFIG_HOME/KV/Morvell.conf (or
// ~/.config/KV/Morvell.conf), section [General].
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace morvell::cli {

struct ProgramSettings {
  std::string comPortMap;        // "ComPortMap": n=path pairs
  int32_t netPort = 47100;       // "NetPort"
  int32_t netClientPort = 47101; // "NetClientPort"
  uint32_t readDataMask = 0;     // "ReadDataMask": non-zero, the mask of every device
  bool summerTimeCorrection = false;  // "AllowWinterSummerTimestampCorection": summer timestamps an hour later
};

// The path of the program's settings file.
std::string ProgramSettingsPath();

// The [General] keys of an INI text as QSettings writes them: quoted values
// unquoted, backslash escapes resolved.
std::map<std::string, std::string> ParseIniGeneral(const std::string& text);

// The settings from the file at `path`; defaults for what it lacks (or when
// there is no file).
ProgramSettings ReadProgramSettings(const std::string& path);

}  // namespace morvell::cli
