#include "trace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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
  std::snprintf(text, sizeof text, format, static_cast<int>(lastLineErrors()));
  return text;
}

uint32_t secretBytesOfRequest(const uint8_t* frame) {
  const uint16_t params = commands::secretParams(frame[6]);
  if (params == 0) return 0;
  return (static_cast<uint32_t>(params) << kParamOffset) | kCrcBits;
}

void traceRecord(const std::string& prefix, const uint8_t* data, size_t length, uint32_t hidden) {
  if (!traceEnabled()) return;
  const std::string path = tracePath();
  if (path.empty()) return;
  std::string line = prefix;
  char hex[4];
  for (size_t i = 0; i < length; ++i) {
    if (i < 32 && (hidden >> i) & 1u) {
      line += "** ";
    } else {
      std::snprintf(hex, sizeof hex, "%02x ", data[i]);
      line += hex;
    }
  }
  line += "\r\n";
  std::lock_guard lock(fileMutex);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && st.st_size > kTraceLimit) ::unlink(path.c_str());
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return;  // the record is dropped
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
}

}  // namespace io4710
