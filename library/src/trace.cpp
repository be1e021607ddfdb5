/*
 * Builds and appends trace file lines: traceLine renders bytes as hex and shows masked positions
 * as "** ", and traceRecord writes one line when tracing is on. Records from several threads are
 * serialized on one mutex, which covers the size check, the restart of an oversized file and the
 * append. The last line error mask is shared through an atomic and read by tracePrefix to fill
 * failure prefixes.
 */
#include "trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "io4710/command_table.h"
#include "settings.h"

namespace io4710 {
namespace {

std::atomic<uint32_t> lineErrors{0};
std::mutex fileMutex;

constexpr int kParamOffset = 7;
constexpr uint32_t kCrcBits = (1u << 16) | (1u << 17);

}  // namespace

void setLastLineErrors(uint32_t mask) { lineErrors.store(mask, std::memory_order_relaxed); }
uint32_t lastLineErrors() { return lineErrors.load(std::memory_order_relaxed); }

std::string tracePrefix(const char* format) {
  char text[96];
  // The format must take exactly one int, and the result is cut to 95 characters.
  std::snprintf(text, sizeof text, format, static_cast<int>(lastLineErrors()));
  return text;
}

uint32_t secretBytesOfRequest(const uint8_t* frame) {
  // The frame must hold at least 7 bytes, since byte 6 is the command.
  const uint16_t params = commands::secretParams(frame[6]);
  if (params == 0) return 0;
  // Bit 0 of the parameter mask is shifted to frame byte 7, the first parameter byte, and bits 16
  // and 17 mark the CRC; a mask of 0x3 hides bytes 7, 8, 16 and 17.
  return (static_cast<uint32_t>(params) << kParamOffset) | kCrcBits;
}

std::string traceLine(const std::string& prefix, const uint8_t* data, size_t length, uint32_t hidden, TraceWay way,
                      bool stamped, int64_t timeUs) {
  std::string line;
  if (stamped) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%lld.%06lld %c ", static_cast<long long>(timeUs / 1000000),
                  static_cast<long long>(timeUs % 1000000), way == TraceWay::Out ? '>' : '<');
    line = stamp;
  }
  line += prefix;
  char hex[4];
  for (size_t i = 0; i < length; ++i) {
    // Only the first 32 bytes can be hidden because the mask has 32 bits.
    if (i < 32 && (hidden >> i) & 1u) {
      line += "** ";
    } else {
      std::snprintf(hex, sizeof hex, "%02x ", data[i]);
      line += hex;
    }
  }
  line += "\r\n";
  return line;
}

void traceRecord(const std::string& prefix, const uint8_t* data, size_t length, uint32_t hidden, TraceWay way) {
  if (!traceEnabled()) return;
  const std::string path = tracePath();
  if (path.empty()) return;
  const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
  const std::string line = traceLine(prefix, data, length, hidden, way, traceStamped(), now);
  std::lock_guard lock(fileMutex);
  struct stat st {};
  // A file larger than kTraceLimit is removed, so the open below starts it anew.
  if (::stat(path.c_str(), &st) == 0 && st.st_size > kTraceLimit) ::unlink(path.c_str());
  // The packet log shows what devices answered: only its owner reads it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;  // the record is dropped
  const char* p = line.data();
  size_t left = line.size();
  // A write interrupted by EINTR is retried and a partial write continues from where it stopped;
  // any other failure drops the rest of the line.
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
}

}  // namespace io4710
