// The command line's arguments: words separated by NUL bytes go through the
// global options, every command's own options and the value parsers, as a
// run parses them before it touches a line.
#include <string>
#include <vector>

#include "commands.h"
#include "line.h"
#include "row.h"
#include "rowwriter.h"

using namespace morvell::cli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  args.push_back(word);
  std::string error;
  Arguments global;
  if (!global.Parse(args, 0, GlobalOptions(), true, error)) return 0;
  const size_t at = global.StoppedAt();
  for (const CommandRow& command : Commands()) {
    std::vector<Option> known = command.options;
    known.insert(known.end(), GlobalOptions().begin(), GlobalOptions().end());
    Arguments local;
    if (!local.Parse(args, at < args.size() ? at + 1 : args.size(), known, false, error)) continue;
    LineName name;
    (void)ParseLineName(local.Get("--line", global.Get("--line", "COM1")), name, error);
    int64_t n = 0;
    (void)ParseNumber(local.Get("--speed", "9600"), 1, 4000000, n);
    (void)ParseNumber(local.Get("--timeout", "1"), 1, 600000, n);
    Format format;
    (void)ParseFormat(local.Get("--format", "text"), format);
    for (const std::string& w : local.Words()) (void)ParseNumber(w, 0, 0xFFFF, n);
  }
  return 0;
}
