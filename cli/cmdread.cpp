// read: the measurements of a transducer, one row per read.
#include <array>
#include <chrono>
#include <vector>

#include "commands.h"
#include "exitcodes.h"
#include "identityrow.h"
#include "opening.h"
#include "programtables.h"
#include "readingrow.h"

namespace morvell::cli {

namespace {

// The command number passed to ipcCmdRun for every data read.
constexpr int kReadDataCommand = 7;
// Also the limit on any target's answer size, checked below.
constexpr size_t kAnswerRoom = 5120;  // the live cycle's data buffer
constexpr int64_t kMaxCount = 1000000000;
// One day in milliseconds: 24 × 3600 × 1000.
constexpr int64_t kMaxIntervalMs = 86400000;

// A transducer of the list and how it is read.
struct ReadTarget {
  int address = 0;
  TSensorType identity{};
  uint32_t mask = 0;
  int size = 0;
};

}  // namespace

int RunRead(Session& session, const Arguments& args) {
  std::vector<int> addresses;
  if (!ParseAddresses(args.Words()[0], addresses))
    return CommandUsageError(session, "read", "not an address, a list or a range of addresses");
  int64_t mask = 0, count = 1, interval = 1000;
  // The mask must keep some bit other than kNeverRequestedBit, because that bit is cleared before
  // sending.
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
  // Who is who first: a module or a silent address is told and left out.
  std::vector<ReadTarget> targets;
  int status = kExitDone;
  for (const int address : addresses) {
    ReadTarget target;
    target.address = address;
    FoundDevice device;
    // A refused or silent device is left out and its failure kept in `status`. An interruption
    // returns at once.
    if (const int failed = ReadTransducer(session, handle, address, "it has no measurements to read", device)) {
      if (failed == kExitInterrupted) return failed;
      status = failed;
      continue;
    }
    target.identity = device.identity.sensor;
    // Without --mask, the mask comes from the device's identity and the line's settings.
    uint32_t readMask = mask ? static_cast<uint32_t>(mask) : DefaultDataMask(target.identity, session.Line().settings.readDataMask);
    target.mask = readMask & ~kNeverRequestedBit;
    // Answer size for this mask and device. A size of 0 or less, or one larger than the buffer,
    // means the mask reads nothing usable.
    const int size = _datGetDataSize(target.mask, &target.identity);
    if (size <= 0 || static_cast<size_t>(size) > kAnswerRoom) {
      session.Message(AddressText(address) + ": the mask " + HexText(target.mask, 5) + " asks for no data this device sends");
      // Returns at once, even though other addresses may already be accepted.
      return kExitUsage;
    }
    target.size = size;
    // One output has one set of columns: the devices must be read with one mask.
    if (!targets.empty() && targets.front().mask != target.mask) {
      session.Message(AddressText(address) + " is read with the mask " + HexText(target.mask, 5) + ", " +
                      AddressText(targets.front().address) + " with " + HexText(targets.front().mask, 5) +
                      ": give one with --mask");
      return kExitUsage;
    }
    targets.push_back(target);
  }
  if (targets.empty()) return status;

  // Rows as they come, in widths fixed from the first.
  session.SetTextLayout(TextLayout::Streamed);
  // One buffer is reused for all reads and zeroed before each one.
  std::array<uint8_t, kAnswerRoom> answer{};
  for (int64_t n = 0; count == 0 || n < count; ++n) {
    if (session.StopRequested()) break;
    const auto start = std::chrono::steady_clock::now();
    int failed = 0;
    for (const ReadTarget& target : targets) {
      if (session.StopRequested()) break;
      uint8_t parameters[9] = {};
      // The mask goes little-endian into the first four parameter bytes, and the rest stay 0. For
      // example, 0x00105 gives 05 01 00 00.
      for (int i = 0; i < 4; ++i) parameters[i] = static_cast<uint8_t>(target.mask >> (8 * i));
      answer.fill(0);
      errClear();
      if (ipcCmdRun(handle, target.address, kReadDataCommand, parameters, answer.data(), target.size, 0, 0) != 1) {
        failed = ReportExchangeFailure(session, target.address, "data read");
        if (failed != kExitDevice) break;  // the line went away, or a stop
        // A device-level failure lets the remaining targets of this round still be read.
        continue;
      }
      const auto when = std::chrono::system_clock::now();
      DisplayRecord record{};
      if (!UnpackReading(answer.data(), static_cast<size_t>(target.size), target.mask, target.identity, record)) {
        session.Message(AddressText(target.address) + " answered short");
        failed = kExitDevice;
        continue;
      }
      if (!session.Write(ReadingRow(when, target.address, target.mask, target.identity, record))) return kExitDevice;
    }
    if (session.StopRequested()) break;
    if (failed != 0) return failed;  // after the round: the other devices' rows are out
    if (count != 0 && n + 1 >= count) break;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The wait is the interval less the time the round took, and it is negative when the round ran
    // long: 1000 − 1200 gives −200. A false return ends the loop.
    if (!session.Pause(static_cast<long>(interval - spent.count()))) break;
  }
  if (session.StopRequested()) return kExitInterrupted;
  // Carries any failure from the identity stage, even when all reads succeeded.
  return status;
}

}  // namespace morvell::cli
