/*
 * Creates DIR/COM<n> symbolic links to the given paths and records each one in made_. The
 * destructor then removes only the links that still point at the recorded target.
 */
#include "link_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace morvell::sim::app {
namespace {

// Returns the empty string when the link cannot be read; one byte of the buffer is kept spare, so
// at most 4095 bytes of target are read.
std::string linkTarget(const std::string& link) {
  char buf[4096];
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

}  // namespace

LinkNames::LinkNames(const std::string& dir, const std::map<int, std::string>& lines) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw std::runtime_error(dir + " is no directory");
  for (const auto& [number, path] : lines) {
    const std::string link = dir + "/COM" + std::to_string(number);
    // lstat examines the link itself, not what it points to.
    if (::lstat(link.c_str(), &st) == 0) {
      if (!S_ISLNK(st.st_mode)) throw std::runtime_error(link + " exists and is not a link; left alone");
      ::unlink(link.c_str());
    }
    if (::symlink(path.c_str(), link.c_str()) != 0)
      throw std::runtime_error("cannot make " + link + ": " + std::strerror(errno));
    made_[link] = path;
  }
}

LinkNames::~LinkNames() {
  for (const auto& [link, target] : made_)
    if (linkTarget(link) == target) ::unlink(link.c_str());
}

}  // namespace morvell::sim::app
