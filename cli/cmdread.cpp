// read: the measurements of a transducer, one row per read.
#include <array>
#include <chrono>

#include "commands.h"
#include "exitcodes.h"
#include "identityrow.h"
#include "opening.h"
#include "programtables.h"
#include "readingrow.h"

namespace morvell::cli {

namespace {

constexpr int kReadDataCommand = 7;
constexpr size_t kAnswerRoom = 5120;  // the live cycle's data buffer
constexpr int64_t kMaxCount = 1000000000;
constexpr int64_t kMaxIntervalMs = 86400000;

}  // namespace

int RunRead(Session& session, const Arguments& args) {
  int address = 0;
  if (!ParseAddress(args.Words()[0], address)) return CommandUsageError(session, "read", "not an address");
  int64_t mask = 0, count = 1, interval = 1000;
  if (args.Has("--mask") &&
      (!ParseNumber(args.Get("--mask"), 1, IO_MASK_ALL_BLOCKS, mask) || (mask & ~kNeverRequestedBit) == 0))
    return CommandUsageError(session, "read", "--mask: a mask of bits 0x1..0x80000");
  if (args.Has("--count") && !ParseNumber(args.Get("--count"), 0, kMaxCount, count))
    return CommandUsageError(session, "read", "--count: a number of reads (0: until Ctrl-C)");
  if (args.Has("--interval") && !ParseNumber(args.Get("--interval"), 0, kMaxIntervalMs, interval))
    return CommandUsageError(session, "read", "--interval: a period in ms");

  const io_handle_t handle = OpenSessionLine(session);
  if (handle == IO4710_NO_CHANNEL) return kExitLine;
  Channel channel(handle);
  FoundDevice device;
  if (const int failed = ReadTransducer(session, handle, address, "it has no measurements to read", device)) return failed;
  const TSensorType& identity = device.identity.sensor;
  uint32_t readMask = mask ? static_cast<uint32_t>(mask) : DefaultDataMask(identity, session.Line().settings.readDataMask);
  readMask &= ~kNeverRequestedBit;
  const int size = _datGetDataSize(readMask, &identity);
  if (size <= 0 || static_cast<size_t>(size) > kAnswerRoom) {
    session.Message("the mask " + HexText(readMask, 5) + " asks for no data this device sends");
    return kExitUsage;
  }

  std::array<uint8_t, kAnswerRoom> answer{};
  uint8_t parameters[9] = {};
  for (int i = 0; i < 4; ++i) parameters[i] = static_cast<uint8_t>(readMask >> (8 * i));
  for (int64_t n = 0; count == 0 || n < count; ++n) {
    if (session.StopRequested()) break;
    const auto start = std::chrono::steady_clock::now();
    answer.fill(0);
    errClear();
    if (ipcCmdRun(handle, address, kReadDataCommand, parameters, answer.data(), size, 0, 0) != 1) {
      if (session.StopRequested()) break;
      session.Message(AddressText(address) + ", data read: " + ExchangeFailure());
      return kExitDevice;
    }
    const auto when = std::chrono::system_clock::now();
    DisplayRecord record{};
    if (!UnpackReading(answer.data(), static_cast<size_t>(size), readMask, identity, record)) {
      session.Message(AddressText(address) + " answered short");
      return kExitDevice;
    }
    if (!session.Write(ReadingRow(when, address, readMask, identity, record))) return kExitDevice;
    if (count != 0 && n + 1 >= count) break;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (!session.Pause(static_cast<long>(interval - spent.count()))) break;
  }
  return session.StopRequested() ? kExitInterrupted : kExitDone;
}

}  // namespace morvell::cli
