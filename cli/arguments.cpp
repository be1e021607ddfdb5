/*
 * Parses the arguments from `first` onwards. Each one is either a word or an option. A word is
 * collected or ends the parse. An option is looked up in `known` by its full dashed name and
 * stored in `values_`, which Has and Get read afterwards. On an error the message goes to `error`
 * and false is returned.
 */
#include "arguments.h"

namespace morvell::cli {

bool Arguments::Parse(const std::vector<std::string>& args, size_t first, const std::vector<Option>& known,
                      bool stopAtWord, std::string& error) {
  // Set to the end first, so a parse that meets no word, or that fails, reports every argument as
  // taken.
  stoppedAt_ = args.size();
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is a word, like anything not starting with a dash.
    if (a.size() < 2 || a[0] != '-' || a == "--") {
      if (a == "--") {
        for (size_t k = i + 1; k < args.size(); ++k) words_.push_back(args[k]);
        return true;
      }
      if (stopAtWord) {
        stoppedAt_ = i;
        return true;
      }
      words_.push_back(a);
      continue;
    }
    const size_t eq = a.find('=');
    const std::string name = a.substr(0, eq);
    const Option* option = nullptr;
    for (const auto& s : known)
      if (s.name == name) option = &s;
    if (!option) {
      error = "unknown option " + name;
      return false;
    }
    if (!option->takesValue) {
      if (eq != std::string::npos) {
        error = name + " takes no value";
        return false;
      }
      // A flag is stored as "1". A repeated flag or option overwrites its earlier value.
      values_[name] = "1";
      continue;
    }
    if (eq != std::string::npos) {
      values_[name] = a.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken even if it starts with a dash: "--speed --to" gives --speed the
      // value "--to".
      values_[name] = args[++i];
    } else {
      error = name + " needs a value";
      return false;
    }
  }
  return true;
}

std::string Arguments::Get(const std::string& name, const std::string& fallback) const {
  const auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

}  // namespace morvell::cli
