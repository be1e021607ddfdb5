#pragma once
// Stable names for the lines: DIR/COM1, DIR/COM2... as symbolic links to the
// pseudo-terminals, whose paths change with every run.
#include <map>
#include <string>

namespace morvell::sim::app {

class LinkNames {
 public:
  // Makes DIR/COM<n> -> path for every line; an old link there is replaced,
  // anything else (a file, a directory) is refused. Throws std::runtime_error.
  LinkNames(const std::string& dir, const std::map<int, std::string>& lines);
  // Removes the links it made (if they still point where it left them).
  ~LinkNames();
  LinkNames(const LinkNames&) = delete;
  LinkNames& operator=(const LinkNames&) = delete;

 private:
  std::map<std::string, std::string> made_;  // link -> target
};

}  // namespace morvell::sim::app
