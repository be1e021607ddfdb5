// Options of the form --name VALUE, --name=VALUE and --flag, and the words
// between them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace morvell::cli {

struct Option {
  std::string name;  // with its dashes: "--speed"
  bool takesValue = true;
};

class Arguments {
 public:
  // Takes the words of `args` from `first` on; an option not in `known` is
  // an error. With `stopAtWord` the parse ends at the first word (the
  // command), otherwise words are collected; everything after "--" is a word.
  bool Parse(const std::vector<std::string>& args, size_t first, const std::vector<Option>& known,
             bool stopAtWord, std::string& error);

  bool Has(const std::string& name) const { return values_.count(name) > 0; }
  std::string Get(const std::string& name, const std::string& fallback = {}) const;
  const std::vector<std::string>& Words() const { return words_; }
  // Index of the first word not taken when `stopAtWord` ended the parse.
  size_t StoppedAt() const { return stoppedAt_; }

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::string> words_;
  size_t stoppedAt_ = 0;
};

}  // namespace morvell::cli
