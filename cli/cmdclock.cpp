// clock: the device's time against the PC's, read at a whole second of the
// PC's clock; --set sends the PC's time so that it arrives at a whole second.
// The frame is started a lead time before the second: the wire time of its
// 18 bytes at the line speed.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

#include "commands.h"
#include "exitcodes.h"
#include "opening.h"
#include "row.h"

namespace morvell::cli {

namespace {

using Clock = std::chrono::system_clock;
using Ms = std::chrono::milliseconds;

constexpr int64_t kSetTolerance = 1000;  // ms the read-back may differ after a set
constexpr Clock::duration kStopSlice = std::chrono::milliseconds(50);

// Milliseconds before a whole second at which an 18-byte frame (10 bits a
// byte) must start to arrive at that second; 0 for speed 0, never negative.
double LeadTimeMs(uint32_t speed) {
  if (speed == 0) return 0;
  const double lead = 1000.0 - 18.0 * 1000.0 / (speed * 0.1);
  return lead > 0 ? lead : 0;
}

// The library's request pause at 0 while a timed exchange runs.
class NoRequestPause {
 public:
  NoRequestPause() {
    xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &saved_);
    int32_t zero = 0;
    xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &zero);
  }
  ~NoRequestPause() { xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &saved_); }

 private:
  int32_t saved_ = 0;
};

// Sleeps until `lead` ms after the PC's next whole second (the moment the
// program's rule reaches by waiting for the second to change, then lead less
// the milliseconds already past) and gives the whole second after it, when the
// frame started then arrives. Nothing after Ctrl-C.
std::optional<Clock::time_point> WaitForSendInstant(Session& session, double leadMs) {
  const auto next = std::chrono::floor<std::chrono::seconds>(Clock::now()) + std::chrono::seconds(1);
  const auto sendAt = next + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(leadMs));
  // In slices, so that a stop is seen; the last one ends at the instant.
  for (;;) {
    if (session.StopRequested()) return std::nullopt;
    const auto now = Clock::now();
    if (now >= sendAt) break;
    std::this_thread::sleep_for(std::min<Clock::duration>(sendAt - now, kStopSlice));
  }
  return next + std::chrono::seconds(1);
}

TSystemTime LocalSystemTime(Clock::time_point when) {
  const std::time_t t = Clock::to_time_t(std::chrono::floor<std::chrono::seconds>(when));
  std::tm tm{};
  localtime_r(&t, &tm);
  TSystemTime s{};
  s.wYear = static_cast<uint16_t>(tm.tm_year + 1900);
  s.wMonth = static_cast<uint16_t>(tm.tm_mon + 1);
  s.wDayOfWeek = static_cast<uint16_t>(tm.tm_wday);
  s.wDay = static_cast<uint16_t>(tm.tm_mday);
  s.wHour = static_cast<uint16_t>(tm.tm_hour);
  s.wMinute = static_cast<uint16_t>(tm.tm_min);
  s.wSecond = static_cast<uint16_t>(tm.tm_sec);
  s.wMilliseconds = static_cast<uint16_t>(std::chrono::duration_cast<Ms>(when - std::chrono::floor<std::chrono::seconds>(when)).count());
  return s;
}

// A wall-clock time as milliseconds of a calendar without time zones, so
// that two local times subtract to their difference.
int64_t WallMs(const TSystemTime& s) {
  std::tm tm{};
  tm.tm_year = s.wYear - 1900;
  tm.tm_mon = s.wMonth - 1;
  tm.tm_mday = s.wDay;
  tm.tm_hour = s.wHour;
  tm.tm_min = s.wMinute;
  tm.tm_sec = s.wSecond;
  return static_cast<int64_t>(timegm(&tm)) * 1000 + s.wMilliseconds;
}

std::string TimeText(const TSystemTime& s) {
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", s.wYear, s.wMonth, s.wDay, s.wHour,
                s.wMinute, s.wSecond, s.wMilliseconds);
  return text;
}

// The device's current time read so that it is asked at a whole second of
// the PC: false with a message when it did not answer.
bool ReadAtWholeSecond(Session& session, io_handle_t handle, int address, TSystemTime& pc, TSystemTime& device) {
  const double lead = LeadTimeMs(comGetSpeed(handle));
  NoRequestPause noPause;
  const auto at = WaitForSendInstant(session, lead);
  if (!at) return false;
  errClear();
  if (ipcGetTimeCurrent(handle, address, &device) != 1) {
    if (!session.StopRequested()) session.Message(AddressText(address) + ", clock read: " + ExchangeFailure());
    return false;
  }
  pc = LocalSystemTime(*at);
  return true;
}

Row ClockRow(int address, const TSystemTime& pc, const TSystemTime& device) {
  Row row;
  row.Add("address", AddressValue(address));
  row.Add("device_time", Value::Text(TimeText(device)));
  row.Add("pc_time", Value::Text(TimeText(pc)));
  row.Add("difference_ms", Value::Integer(WallMs(pc) - WallMs(device)));
  return row;
}

}  // namespace

int RunClock(Session& session, const Arguments& args) {
  int address = 0;
  if (!ParseAddress(args.Words()[0], address)) return CommandUsageError(session, "clock", "not an address");
  std::optional<uint32_t> password;
  if (const char* p = std::getenv("MORVELL_CLOCK_PASSWORD"); p != nullptr && *p != '\0') {
    int64_t v = 0;
    if (!ParseNumber(p, 0, 0xFFFFFFFF, v))
      return CommandUsageError(session, "clock", "MORVELL_CLOCK_PASSWORD: a number, decimal or 0x hex");
    password = static_cast<uint32_t>(v);
  }

  const io_handle_t handle = OpenSessionLine(session);
  if (handle == IO4710_NO_CHANNEL) return kExitLine;
  Channel channel(handle);
  const auto failed = [&] { return session.StopRequested() ? kExitInterrupted : kExitDevice; };
  // A module is told before any timed wait.
  FoundDevice device;
  if (const int refused = ReadTransducer(session, handle, address, "its clock is not read here", device)) return refused;

  if (args.Has("--set")) {
    errClear();
    if (password && ipcPresetTimePassword(handle, address, *password) != 1) {
      session.Message(AddressText(address) + ", time password: " + ExchangeFailure());
      return failed();
    }
    {
      const double lead = LeadTimeMs(comGetSpeed(handle));
      NoRequestPause noPause;
      const auto at = WaitForSendInstant(session, lead);
      if (!at) return kExitInterrupted;
      const TSystemTime sent = LocalSystemTime(*at);
      errClear();
      if (ipcSetTime(handle, address, &sent) != 1) {
        session.Message(AddressText(address) + ", clock set: " + ExchangeFailure());
        return failed();
      }
    }
  }
  TSystemTime pc{}, deviceTime{};
  if (!ReadAtWholeSecond(session, handle, address, pc, deviceTime)) return failed();
  const Row row = ClockRow(address, pc, deviceTime);
  if (!session.Write(row)) return kExitDevice;
  if (args.Has("--set") && std::llabs(row.Find("difference_ms")->integer) >= kSetTolerance) {
    session.Message(AddressText(address) + ": the clock read back differs from the PC's by " +
                    std::to_string(row.Find("difference_ms")->integer) + " ms after the set");
    return kExitDevice;
  }
  return kExitDone;
}

}  // namespace morvell::cli
