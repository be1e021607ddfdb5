/*
 * Keeps the library's process-wide settings in one function-local static Settings, built on first
 * use. Numbers are relaxed atomics; the trace path and port map are strings guarded by textMutex.
 * The free accessors read single fields, some with fallbacks (a pause of 0 becomes 35 ms, an
 * unmapped COM port becomes /dev/ttyS{n-1}). xSetDLLConfig is the single exported entry that
 * stores or reads a setting chosen by kind, and reset() restores every default.
 */
#include "settings.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "io4710/channels.h"
#include "io4710/packet_log.h"

namespace io4710 {
namespace {

// Copied into the firmware atomics by reset(); one value per IO_FW_ id, in id order.
constexpr std::array<uint32_t, IO_FW_COUNT> kFirmwareDefaults = {
    0xA5,        // write-enable code
    0x4D6F7276,  // factory unlock word
    0x5AA5,      // telecontrol guard word
    0xFFEE,      // table-end guard
    0xC3D2,      // hidden-command prefix
    0x7E81,      // hidden clear code
    0xA5,        // converter write enable: always read as the write-enable code
    0x1234,      // protocol guard
    0x5A3C0521,  // checksum of model 05's measuring part
    0x5A3C0622,  // model 06
    0x5A3C3758,  // RK3758
    0x5A3C0517,  // model 517
    0x31415926,  // delivery password of 517, 05, 06 and 18
    0x27182818,  // delivery password of the others
};

// reset() sets every field from the constructor and from resetSettings(), so the defaults live
// only there.
struct Settings {
  std::atomic<int32_t> requestPause{0};
  std::atomic<int32_t> preCommandPause{0};
  std::atomic<bool> trace{false};
  std::atomic<bool> traceStamps{false};
  std::atomic<int32_t> readTimeout{200};
  std::atomic<uint32_t> netPort{47100};
  std::atomic<uint32_t> netClientPort{47101};
  std::array<std::atomic<bool>, kPortCount> portEnabled{};
  // Filled from kFirmwareDefaults by reset(); xSetDLLConfig can overwrite single entries.
  std::array<std::atomic<uint32_t>, IO_FW_COUNT> firmware{};
  std::mutex textMutex;  // guards the texts below
  std::string tracePath;
  std::map<int32_t, std::string> portMap;

  Settings() { reset(); }
  void reset() {
    requestPause = 0;
    preCommandPause = 0;
    trace = false;
    traceStamps = false;
    readTimeout = 200;
    netPort = 47100;
    netClientPort = 47101;
    // By default COM 1..20 are enabled and COM 21..30 are disabled.
    for (int i = 0; i < kPortCount; ++i) portEnabled[i] = i < 20;
    for (int i = 0; i < IO_FW_COUNT; ++i) firmware[i] = kFirmwareDefaults[i];
    std::lock_guard lock(textMutex);
    tracePath.clear();
    portMap.clear();
  }
};

// A function-local static is built on first call, so no caller can see it before its constructor
// has run reset().
Settings& settings() {
  static Settings s;
  return s;
}

constexpr auto relaxed = std::memory_order_relaxed;

// A stored 0 means the default: effective(0) is 35, effective(50) is 50.
int32_t effective(int32_t ms) { return ms == 0 ? kDefaultPauseMs : ms; }

// Strips spaces, tabs and CRs at both ends. An all-blank string gives an empty one, because
// find_first_not_of then returns npos.
std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace

int32_t requestPauseSetting() { return settings().requestPause.load(relaxed); }
int32_t requestPauseMs() { return effective(requestPauseSetting()); }
int32_t preCommandPauseMs() { return effective(settings().preCommandPause.load(relaxed)); }
bool traceEnabled() { return settings().trace.load(relaxed); }
bool traceStamped() { return settings().traceStamps.load(relaxed); }
int32_t readTimeoutConstant() { return settings().readTimeout.load(relaxed); }
// Clamps to 0..600000, so -5 becomes 0 and 900000 becomes 600000.
int32_t boundedReadTimeout(int32_t ms) { return std::clamp(ms, int32_t{0}, kLongestReadTimeoutMs); }
// The narrowing cast is exact for the stored values, because the setter accepts only 1..65535 and
// the defaults are in that range.
uint16_t netPort() { return static_cast<uint16_t>(settings().netPort.load(relaxed)); }
uint16_t netClientPort() { return static_cast<uint16_t>(settings().netClientPort.load(relaxed)); }

// Ports outside 1..30 are reported as disabled without indexing the array.
bool portEnabled(int32_t port) {
  return port >= 1 && port <= kPortCount && settings().portEnabled[port - 1].load(relaxed);
}

uint32_t firmwareConstant(uint32_t id) {
  // The converter's command 224 carries the write-enable code of command 1:
  // the converter constant is that code, not a value of its own.
  if (id == IO_FW_CONVERTER_UNLOCK) id = IO_FW_WRITE_ENABLE_CODE;
  // Unknown ids read as 0.
  return id < IO_FW_COUNT ? settings().firmware[id].load(relaxed) : 0;
}

std::string tracePath() {
  std::lock_guard lock(settings().textMutex);
  return settings().tracePath;
}

// The mapped path is copied out under the lock, and the default is built without it. For example,
// an unmapped port 3 gives /dev/ttyS2.
std::string comPortPath(int32_t port) {
  {
    std::lock_guard lock(settings().textMutex);
    const auto it = settings().portMap.find(port);
    if (it != settings().portMap.end()) return it->second;
  }
  return "/dev/ttyS" + std::to_string(port - 1);
}

// Builds the new map apart and swaps it in under the lock, so readers see either the old map or
// the whole new one. For example, "3 = /dev/ttyUSB0;\n05=/dev/x; 31=/dev/y" maps 3 and 5 and skips
// 31.
void setPortMap(const std::string& text) {
  std::map<int32_t, std::string> map;
  size_t start = 0;
  // The <= also handles the text after the last separator. When end reaches text.size(), start
  // becomes size+1 and the loop stops; empty text runs one pass over an empty pair.
  while (start <= text.size()) {
    size_t end = text.find_first_of(";\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string pair = trim(text.substr(start, end - start));
    const size_t eq = pair.find('=');
    if (eq != std::string::npos) {
      const std::string number = trim(pair.substr(0, eq));
      const std::string path = trim(pair.substr(eq + 1));
      int32_t n = 0;
      // At most two digits, so std::stoi can neither throw nor overflow.
      bool digits = !number.empty() && number.size() <= 2;
      for (const char c : number) digits = digits && c >= '0' && c <= '9';
      if (digits) n = std::stoi(number);
      if (digits && n >= 1 && n <= kPortCount && !path.empty()) map[n] = path;
    }
    start = end + 1;
  }
  std::lock_guard lock(settings().textMutex);
  settings().portMap = std::move(map);
}

void resetSettings() { settings().reset(); }

}  // namespace io4710

using namespace io4710;

// The value points to whatever the kind expects: an int32_t, a C string, a flag array or a
// TFirmwareConst. Unknown kinds are ignored, and the call returns 0 whatever the kind.
IO4710_API int32_t xSetDLLConfig(int32_t kind, void* value) {
  if (!value) return 0;
  Settings& s = settings();
  switch (kind) {
    case IO_CFG_REQUEST_PAUSE:
      s.requestPause.store(*static_cast<int32_t*>(value), relaxed);
      break;
    case IO_CFG_TRACE:
      s.trace.store(*static_cast<int32_t*>(value) != 0, relaxed);
      // Any nonzero value turns tracing on, and the IO_TRACE_STAMPS bit alone decides whether
      // lines carry stamps.
      s.traceStamps.store((*static_cast<int32_t*>(value) & IO_TRACE_STAMPS) != 0, relaxed);
      break;
    case IO_CFG_GET_REQUEST_PAUSE:
      *static_cast<int32_t*>(value) = s.requestPause.load(relaxed);
      break;
    case IO_CFG_PRECOMMAND_PAUSE:
      s.preCommandPause.store(*static_cast<int32_t*>(value), relaxed);
      break;
    case IO_CFG_TRACE_PATH: {
      const char* text = static_cast<const char*>(value);
      std::lock_guard lock(s.textMutex);
      // strnlen stops at 4096 bytes, so an unterminated text is read no further than that.
      s.tracePath.assign(text, strnlen(text, 4096));
      break;
    }
    case IO_CFG_PORT_ENABLE: {
      const uint8_t* flags = static_cast<const uint8_t*>(value);
      // Reads exactly kPortCount (30) bytes, one per COM port in order.
      for (int i = 0; i < kPortCount; ++i) s.portEnabled[i].store(flags[i] != 0, relaxed);
      break;
    }
    case IO_CFG_READ_TIMEOUT:
      s.readTimeout.store(boundedReadTimeout(*static_cast<int32_t*>(value)), relaxed);
      break;
    case IO_CFG_PORT_MAP: {
      const char* text = static_cast<const char*>(value);
      // Text beyond 65536 bytes is not read.
      setPortMap(std::string(text, strnlen(text, 65536)));
      break;
    }
    case IO_CFG_FIRMWARE: {
      const auto* c = static_cast<const TFirmwareConst*>(value);
      // The converter constant follows the write-enable code; setting it alone changes nothing.
      if (c->id < IO_FW_COUNT && c->id != IO_FW_CONVERTER_UNLOCK) s.firmware[c->id].store(c->value, relaxed);
      break;
    }
    case IO_CFG_NET_PORT:
    case IO_CFG_NET_CLIENT_PORT: {
      const int32_t port = *static_cast<int32_t*>(value);
      // Ports outside 1..65535 leave the current value unchanged.
      if (port > 0 && port < 65536) (kind == IO_CFG_NET_PORT ? s.netPort : s.netClientPort).store(port, relaxed);
      break;
    }
    case IO_CFG_GET_FIRMWARE: {
      auto* c = static_cast<TFirmwareConst*>(value);
      c->value = firmwareConstant(c->id);
      break;
    }
    default:
      break;
  }
  return 0;
}

// Reports 1 when the COM port is in range and enabled, else 0.
IO4710_API int32_t _IsComUsed(int32_t port) { return portEnabled(port) ? 1 : 0; }
