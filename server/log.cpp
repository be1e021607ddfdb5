/*
 * Writes each entry as one stderr line with its numeric level prefix, serialised by a mutex.
 */
#include "log.h"

#include <cstdio>
#include <mutex>

namespace morvell::lined {

void Log(LogLevel level, const std::string& text) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fprintf(stderr, "<%d>%s\n", static_cast<int>(level), text.c_str());
  std::fflush(stderr);
}

}  // namespace morvell::lined
