#pragma once
// The library's process-wide settings, set through xSetDLLConfig. Numbers are
// relaxed atomics: a worker thread may read them while the main thread sets.
#include <cstdint>
#include <string>

namespace io4710 {

inline constexpr int kPortCount = 30;
inline constexpr int32_t kDefaultPauseMs = 35;  // what a pause setting of 0 means

int32_t requestPauseSetting();  // raw value, 0 = default
int32_t requestPauseMs();       // effective pause
int32_t preCommandPauseMs();
bool traceEnabled();
// Packet-log lines carry their time and direction (IO_TRACE_STAMPS).
bool traceStamped();
std::string tracePath();
bool portEnabled(int32_t port);  // COM 1..30
int32_t readTimeoutConstant();
// The one bound of a read timeout constant, wherever it comes from (the
// library setting, comSetTimeOutConstant): 0 to ten minutes, so that the
// per-byte sum a read waits stays far inside a 32-bit count of milliseconds.
inline constexpr int32_t kLongestReadTimeoutMs = 600000;
int32_t boundedReadTimeout(int32_t ms);
uint16_t netPort();
uint16_t netClientPort();
uint32_t firmwareConstant(uint32_t id);

// The device path of COM `port`: from the port map, else /dev/ttyS{port-1}.
std::string comPortPath(int32_t port);

// Parses "n=path" pairs separated by ';' or newlines into the map, replacing
// it. Pairs with a number outside 1..30 or an empty path are skipped.
void setPortMap(const std::string& text);

// Back to the values the library starts with (tests).
void resetSettings();

}  // namespace io4710
