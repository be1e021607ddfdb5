/*
 * Decides which file a seed name refers to. A name with a slash, or one that exists in the working
 * folder, is used as given; otherwise a regular file of that name in the seeds folder, found
 * relative to the executable, is used.
 */
#include "seed/seed_lookup.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvell::sim {

namespace {

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string resolveSeedPath(const std::string& name, const std::string& installedDir) {
  if (name.find('/') != std::string::npos || installedDir.empty()) return name;
  struct stat st {};
  // Anything existing counts here, even a directory, but the installed copy must be a regular
  // file.
  if (::stat(name.c_str(), &st) == 0) return name;
  const std::string installed = installedDir + "/" + name;
  return isRegularFile(installed) ? installed : name;
}

std::string installedSeedDir() {
  char path[PATH_MAX];
  // readlink does not terminate the string, so exactly n bytes are used; a failure gives an empty
  // folder.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  return exe.substr(0, slash) + "/../share/morvell-sim/seeds";
}

}  // namespace morvell::sim
