// RK3742: eight discrete inputs with their change register, four pulse
// counters, contact-noise settings and noise times, and fixed data.
// Software version 242 and later adds the stability byte to the noise times,
// and a clock, a journal of input changes and the fixation by command 22 read
// back with 113; there 104 and 105 read the clock and the power times instead
// of fixing and reading the older 26-byte snapshot.
#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"
#include "devices/modules/rk3742_counter_test.h"
#include "devices/transducer/device_clock.h"

namespace morvell::sim::modules {
namespace {

// Codes 104 and 105 change meaning with the software version; handleModule chooses between the
// two.
enum : uint8_t {
  TestStart = 16,
  TestState = 17,
  TestCounters = 18,
  Fix = 22,
  GetCounters = 96,
  ClearCounters = 97,
  GetInputs = 98,
  SetNoise = 99,
  GetNoise = 100,
  SetModeSense = 101,
  GetNoiseTimes = 102,
  SetClock = 103,
  FixBlock = 104,   // older firmware; the clock read from 242 on
  GetFixed = 105,   // older firmware; the power times from 242 on
  GetFixedShort = 113,
  JournalSizes = 115,
  JournalRecord = 116,
  SetJournalMask = 117,
  GetJournalMask = 118,
};

// Compared against the software version; 242 and every later version take the newer behaviour.
constexpr uint8_t kNewFirmware = 242;
// Code 113 answers the first 21 snapshot bytes: time 4, four counters 16, inputs 1. The rest of
// the 26 bytes are padding.
constexpr size_t kFixedSize = 26, kFixedShortSize = 21;
// Recording stops at 255 records, so the count fits the single byte of the journal sizes answer.
constexpr size_t kJournalLimit = 255;

using Clock = std::chrono::system_clock;

// Rows marked kAnswerVaries answer lengths that depend on the software version or the module's
// state.
const CommandEntry kCommands[] = {
    {TestStart, "start counter test", nullptr, 0, 0, true, 0, {}},
    {TestState, "counter test state", nullptr, 10, 0, false, 0, {}},
    {TestCounters, "counter test results", nullptr, 40, 0, false, 0, {}},
    {Fix, "fix", nullptr, 0, 0, true, 0, {}},
    {GetCounters, "read counters", nullptr, kAnswerVaries, 0, false, 0, {}},
    {ClearCounters, "clear counters", nullptr, 0, 0, true, 0, {}},
    {GetInputs, "read inputs", nullptr, kAnswerVaries, 0, false, 0, {}},
    {SetNoise, "write contact-noise block", nullptr, 0, need::WriteEnable, true, 0, "noise"},
    {GetNoise, "read contact-noise block", nullptr, 9, 0, false, 0, {}},
    {SetModeSense, "reading method", nullptr, 0, need::WriteEnable, true, 0, {}},
    {GetNoiseTimes, "read noise times", nullptr, kAnswerVaries, 0, false, 0, {}},
    {SetClock, "set clock", nullptr, 0, 0, true, 0, {}},
    // Older firmware: fix data; from 242 on: read the clock.
    {FixBlock, "fix data or read clock", nullptr, kAnswerVaries, 0, false, 0, {}},
    {GetFixed, "fixed data or power times", nullptr, kAnswerVaries, 0, false, 0, {}},
    {GetFixedShort, "fixed data", nullptr, kAnswerVaries, 0, false, 0, {}},
    {JournalSizes, "journal sizes", nullptr, kAnswerVaries, 0, false, 0, {}},
    {JournalRecord, "journal record", nullptr, kAnswerVaries, 0, false, 0, {}},
    {SetJournalMask, "write journal input mask", nullptr, 0, 0, true, 0, "journal_mask"},
    {GetJournalMask, "read journal input mask", nullptr, kAnswerVaries, 0, false, 0, {}},
};

class Rk3742 final : public Module {
 public:
  // All nine noise bytes start at 20 and byte 8, the reading method, is then reset to 0. The noise
  // times read 20 back as 200.
  Rk3742() : Module(0x3742) { noise_.fill(20); noise_[8] = 0; }
  std::string_view kind() const override { return "rk3742"; }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }
  // From software 242 on the journal mask write needs a write enable; before
  // it command 104 fixes data (a write) instead of reading the clock.
  uint8_t extraNeeds(const Request& r) const override {
    // Applies only to rows of this table, since Module ignores extraNeeds for common rows.
    return r.command == SetJournalMask && newFirmware() ? need::WriteEnable : 0;
  }
  // Before 242 code 104 stores a snapshot and so counts as a write; from 242 on it only reads the
  // clock.
  bool extraWrite(const Request& r) const override { return r.command == FixBlock && !newFirmware(); }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext& ctx) override {
    switch (r.command) {
      case TestStart:
        // Bytes 0-1 and 2 go to the counter test with the current time; how they are used belongs
        // to Rk3742CounterTest.
        test_.start(r.u16(0), r.u8(2), ctx.now);
        return std::nullopt;
      case TestState:
        return test_.state(ctx.now);
      case TestCounters:
        return test_.counters();
      case GetCounters: {
        Bytes b;
        // Four counters of 4 bytes each make a 16-byte answer, with no status byte appended.
        for (uint32_t c : counters_) putU32(b, c);
        return b;
      }
      case ClearCounters:
        // Byte 0 is a bit mask in which bit i clears counter i+1; 0x05 clears counters 1 and 3.
        for (size_t i = 0; i < counters_.size(); ++i)
          if (r.u8(0) & (1u << i)) counters_[i] = 0;
        return std::nullopt;
      case GetInputs: {
        // Inputs, change register, reading method, zeros, then the status at byte 9.
        Bytes b = dataAnswer({inputs_, changes_, noise_[8]}, r);
        changes_ = 0;  // the change register is cleared by reading it
        return b;
      }
      case SetNoise:
        // Parameter bytes replace the block from its start, including the reading method in byte
        // 8.
        std::copy(r.params.begin(), r.params.end(), noise_.begin());
        return std::nullopt;
      case GetNoise:
        return Bytes(noise_.begin(), noise_.end());
      case SetModeSense:
        noise_[8] = r.u8(0);
        return std::nullopt;
      case GetNoiseTimes: {
        Bytes b;
        // Times are kept in units of 10 and sent as u16, so 20 goes out as 200. From 242 on the
        // stability byte follows, making 17 bytes instead of 16.
        for (size_t i = 0; i < 8; ++i) putU16(b, static_cast<uint16_t>(noise_[i] * 10));
        if (softwareVersion() >= kNewFirmware) b.push_back(stable_);
        return b;
      }
      case Fix:
        // Code 22 takes a snapshot only when byte 4 is 1, and always at the module clock's time.
        if (r.u8(4) == 1) fix(0, ctx);
        return std::nullopt;
      case FixBlock:
        // From 242 on: seconds since 2000, then the 1/256 s fraction, padded to 10 bytes.
        if (newFirmware()) return stampAnswer({clock_.stamp2000(ctx.now)}, {clock_.fraction(ctx.now)});
        // Before 242, bytes 0-3 give the snapshot time; 0 there means the module clock's time.
        fix(r.u32(0), ctx);
        return std::nullopt;
      case GetFixed:
        if (newFirmware()) return powerTimes();
        return fixed_;
      default:
        break;
    }
    // The codes below exist only from 242 on; older firmware gives none of them an answer.
    if (!newFirmware()) return std::nullopt;
    switch (r.command) {
      case SetClock: {
        // The clock starts the second it was given as the request ends.
        const auto shown = std::chrono::seconds(clock_.stamp2000(ctx.now)) +
                           std::chrono::milliseconds(clock_.fraction(ctx.now) * 1000 / 256);
        // Shifts the offset by the given second minus what the clock shows now, fraction included
        // (128/256 counts as 500 ms), so the clock then reads exactly the given second.
        clock_.setExactOffset(clock_.offset() +
                              std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(r.u32(0)) - shown));
        return std::nullopt;
      }
      case GetFixedShort:
        return Bytes(fixed_.begin(), fixed_.begin() + kFixedShortSize);
      case JournalSizes:
        // Record count and the emergency byte, padded to 10.
        return padded({static_cast<uint8_t>(journal_.size()), emergency_});
      case JournalRecord:
        // An index past the last record gets no answer.
        if (r.u8(0) >= journal_.size()) return std::nullopt;
        return padded(journal_[r.u8(0)]);
      case SetJournalMask:
        journalMask_ = r.u8(0);
        return std::nullopt;
      case GetJournalMask:
        return padded({journalMask_});
      default:
        return std::nullopt;
    }
  }

  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    uint64_t v = 0;
    if (key == "inputs") {
      if (!number(value, 0xFF, v, error, key)) return false;
      // changes_ gathers every bit that has flipped since the inputs were last read; setting 0x01
      // to 0x03 marks 0x02.
      const auto changed = static_cast<uint8_t>(inputs_ ^ v);
      changes_ |= changed;
      inputs_ = static_cast<uint8_t>(v);
      // A record is added only when a changed input is in the journal mask and fewer than 255
      // records exist. It holds the new inputs and the module clock's time now, 6 bytes in all.
      if ((changed & journalMask_) && journal_.size() < kJournalLimit) {
        const auto now = Clock::now();
        Bytes record{inputs_};
        putU32(record, clock_.stamp2000(now));
        record.push_back(clock_.fraction(now));
        journal_.push_back(record);
      }
      return true;
    }
    if (key == "journal_mask" || key == "emergency") {
      if (!number(value, 0xFF, v, error, key)) return false;
      (key == "journal_mask" ? journalMask_ : emergency_) = static_cast<uint8_t>(v);
      return true;
    }
    if (key == "stable") {
      if (!number(value, 0xFF, v, error, key)) return false;
      stable_ = static_cast<uint8_t>(v);
      return true;
    }
    // Keys counter1 to counter4; key[7] - '1' turns them into indices 0-3.
    if (key.starts_with("counter") && key.size() == 8 && key[7] >= '1' && key[7] <= '4') {
      if (!number(value, 0xFFFFFFFF, v, error, key)) return false;
      counters_[static_cast<size_t>(key[7] - '1')] = static_cast<uint32_t>(v);
      return true;
    }
    if (key == "test_counters") return test_.configure(value, error);
    if (key == "noise") {
      Bytes b;
      if (!hexBlock(value, noise_.size(), b, error, key)) return false;
      std::copy(b.begin(), b.end(), noise_.begin());
      return true;
    }
    return false;
  }

  // Only the noise block and the journal mask are exposed; every other name gives an empty span.
  std::span<uint8_t> field(std::string_view name) override {
    if (name == "noise") return noise_;
    if (name == "journal_mask") return {&journalMask_, 1};
    return {};
  }

  std::string moduleDetails() const override { return ", inputs " + hexText(&inputs_, 1); }

 private:
  bool newFirmware() const { return softwareVersion() >= kNewFirmware; }

  // Pads to the 10-byte size with zeros but, unlike dataAnswer, writes no status byte.
  static Bytes padded(Bytes b) {
    b.resize(kDataSize, 0);
    return b;
  }

  // Seconds since 2000 and 1/256 s, one pair after the other, in a 10-byte answer.
  static Bytes stampAnswer(std::initializer_list<uint32_t> stamps, std::initializer_list<uint8_t> fractions) {
    // Each stamp is followed by its fraction, 5 bytes per pair, so two pairs fill the 10 bytes
    // exactly. Each stamp needs a fraction to go with it.
    Bytes b;
    auto f = fractions.begin();
    for (uint32_t s : stamps) {
      putU32(b, s);
      b.push_back(*f++);
    }
    return padded(b);
  }

  Bytes powerTimes() const {
    // The stored power times are decoded as device times. Removing the offset turns them into host
    // times, the same kind as ctx.now, which the rest of the code hands to stamp2000.
    const auto host = [&](Clock::time_point device) { return device - clock_.offset(); };
    const auto on = transducer::DeviceClock::decode(clock_.powerOn().data());
    const auto off = transducer::DeviceClock::decode(clock_.powerOff().data());
    // If either stored time fails to decode, the answer is ten zero bytes.
    if (!on || !off) return padded({});
    return stampAnswer({clock_.stamp2000(host(*on)), clock_.stamp2000(host(*off))},
                       {clock_.powerOn()[6], clock_.powerOff()[6]});
  }

  // The snapshot: time (seconds since 2000 on the module's clock unless given),
  // the four counters, the inputs.
  void fix(uint32_t time, const DeviceContext& ctx) {
    // A time of 0 always means the module clock's time, so 0 itself can never be stored as a
    // snapshot time.
    if (time == 0) time = clock_.stamp2000(ctx.now);
    Bytes b;
    putU32(b, time);
    for (uint32_t c : counters_) putU32(b, c);
    b.push_back(inputs_);
    // 4 + 16 + 1 = 21 bytes, zero-padded to 26.
    b.resize(kFixedSize, 0);
    fixed_ = b;
  }

  uint8_t inputs_ = 0;
  uint8_t changes_ = 0;
  uint8_t stable_ = 0xFF;
  std::array<uint32_t, 4> counters_{};
  std::array<uint8_t, 9> noise_{};  // analysis times of inputs 1..8, reading method
  Bytes fixed_ = Bytes(kFixedSize, 0);
  transducer::DeviceClock clock_;
  Rk3742CounterTest test_;
  std::vector<Bytes> journal_;  // 6-byte records: inputs, seconds since 2000, 1/256 s
  // All eight bits set by default, so a change to any input is journaled.
  uint8_t journalMask_ = 0xFF;
  uint8_t emergency_ = 0;
};

}  // namespace

std::unique_ptr<Device> makeRk3742() { return std::make_unique<Rk3742>(); }

}  // namespace morvell::sim::modules
