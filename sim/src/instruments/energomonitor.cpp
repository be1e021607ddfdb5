/*
 * Simulates the reference instrument as a peer on its line. feed() cuts requests out of the
 * received bytes; answer() builds each reply's data from the stand's current state, chosen by
 * flavour and command; shaped() wraps that data in an answer frame and bends it by the first
 * queued fault rule. configure() takes the seed and control keys, and seedEntries() writes the
 * same keys back. One mutex guards all state: every public method takes it, and answer() and
 * shaped() are called only from feed() while it holds the lock.
 */
#include "instruments/energomonitor.h"

#include <sstream>

#include "instruments/energomonitor_values.h"
#include "line/values.h"

namespace morvell::sim {
namespace {

// Status bytes of the answer frame: success carries the data, failure an empty frame.
constexpr uint8_t kSuccess = 0x00;
constexpr uint8_t kFailure = 0xFF;
// Data lengths of the full answers: 3.1-kind1 sends the long one, the other flavours the short
// one.
constexpr size_t kLongData = 2364;
constexpr size_t kShortData = 936;

struct FlavourName {
  EnergomonitorFlavour flavour;
  std::string_view name;
};
// Each table serves both ways, parsing names in configure() and printing them in describe() and
// seedEntries().
constexpr FlavourName kFlavours[] = {
    {EnergomonitorFlavour::Kind1, "3.1-kind1"}, {EnergomonitorFlavour::Kind2, "3.1-kind2"}, {EnergomonitorFlavour::V33, "3.3"}};

struct FaultName {
  InstrumentFault kind;
  std::string_view name;
};
constexpr FaultName kFaults[] = {
    {InstrumentFault::ErrorAnswer, "error-answer"}, {InstrumentFault::WrongSync, "wrong-sync"},
    {InstrumentFault::Crc, "crc"},                  {InstrumentFault::Silence, "silence"},
    {InstrumentFault::LongLength, "long-length"},   {InstrumentFault::ShortData, "short-data"}};

// A flavour missing from the table prints as "?".
std::string_view flavourName(EnergomonitorFlavour f) {
  for (const auto& n : kFlavours)
    if (n.flavour == f) return n.name;
  return "?";
}

std::string_view faultName(InstrumentFault f) {
  for (const auto& n : kFaults)
    if (n.kind == f) return n.name;
  return "?";
}

// configure() accepts only these baud rates.
constexpr uint32_t kSpeeds[] = {9600, 19200, 38400, 57600, 115200};

}  // namespace

Energomonitor::Energomonitor(std::shared_ptr<Stand> stand) : stand_(std::move(stand)) {}

uint32_t Energomonitor::speed() const {
  std::lock_guard lock(mutex_);
  return speed_;
}

EnergomonitorFlavour Energomonitor::flavour() const {
  std::lock_guard lock(mutex_);
  return flavour_;
}

std::optional<std::pair<uint16_t, uint16_t>> Energomonitor::rangeCodes() const {
  std::lock_guard lock(mutex_);
  return codes_;
}

// The stand is sampled once per request, so all values in one answer come from the same state.
std::optional<Bytes> Energomonitor::answer(const InstrumentRequest& request) {
  const StandState stand = stand_->state();
  const bool kind1 = flavour_ == EnergomonitorFlavour::Kind1;
  // Command 3, and command 4 without data, answer with the flavour's full layout: kind1 D, kind2
  // F, 3.3 B.
  auto everything = [&] {
    const auto layout = kind1 ? EnergomonitorLayout::D
                              : (flavour_ == EnergomonitorFlavour::Kind2 ? EnergomonitorLayout::F : EnergomonitorLayout::B);
    return energomonitorData(layout, stand, kind1 ? kLongData : kShortData);
  };
  switch (request.command) {
    case 2:
      // Command 2 needs exactly two u16 values; any other size gives no data, which shaped() turns
      // into a failure frame.
      if (request.data.size() != 4) return std::nullopt;
      // Little-endian current code at bytes 0-1 and voltage code at bytes 2-3; a later command 2
      // overwrites both.
      codes_ = std::make_pair(getU16(&request.data[0]), getU16(&request.data[2]));
      // An empty success answer confirms the stored codes.
      return Bytes{};
    case 3:
      return everything();
    case 4:
      // Without data the length of the answer tells the kind.
      if (request.data.empty()) return everything();
      // The two parameter bytes are checked for size only; their value does not choose the layout.
      if (request.data.size() != 2) return std::nullopt;
      if (flavour_ == EnergomonitorFlavour::V33) return energomonitorData(EnergomonitorLayout::A, stand, kShortData);
      // Kind1's C answer is exactly as long as C's fields, not padded to the long length.
      if (kind1) return energomonitorData(EnergomonitorLayout::C, stand, energomonitorLayoutData(EnergomonitorLayout::C));
      return energomonitorData(EnergomonitorLayout::E, stand, kShortData);
    default:
      return std::nullopt;
  }
}

// Applies at most one fault rule per answer, always the one at the front of the queue.
std::optional<Transmission> Energomonitor::shaped(std::optional<Bytes> data) {
  std::optional<InstrumentFault> fault;
  if (!faults_.empty()) {
    fault = faults_.front().kind;
    // A once rule is used up here. An always rule stays at the front, so rules queued after it
    // never come up until clear.
    if (!faults_.front().always) faults_.erase(faults_.begin());
  }
  // Silence sends nothing at all, yet the request still appears in feed()'s exchanges.
  if (fault == InstrumentFault::Silence) return std::nullopt;
  // No data (an unknown command or bad parameters) and error-answer both give 02 FF 00 00 plus
  // CRC.
  Bytes frame = data && fault != InstrumentFault::ErrorAnswer ? instrumentAnswer(kSuccess, *data)
                                                              : instrumentAnswer(kFailure, {});
  // Replaces the 0x02 sync byte, so the receiver should not find the frame's start.
  if (fault == InstrumentFault::WrongSync) frame[0] = 0x03;
  // Flips bits in the CRC's low byte, so the CRC no longer matches.
  if (fault == InstrumentFault::Crc) frame.back() ^= 0x5A;
  if (fault == InstrumentFault::LongLength) {
    // The length field becomes 0x0FFF (4095), more than the frame carries.
    frame[2] = 0xFF;
    frame[3] = 0x0F;
  }
  // Halves the whole frame, so an 8-byte frame is cut to 4 bytes, its CRC and part of its data
  // lost.
  if (fault == InstrumentFault::ShortData) frame.resize(frame.size() / 2);
  Transmission t;
  // Wait before answering, set by turnaround_ms.
  t.turnaround = turnaround_;
  t.segments.push_back(Segment{std::move(frame)});
  return t;
}

std::vector<PeerExchange> Energomonitor::feed(std::span<const uint8_t> bytes, std::chrono::steady_clock::time_point now) {
  std::lock_guard lock(mutex_);
  std::vector<PeerExchange> out;
  // Every request cut from these bytes gives one exchange, in arrival order, tagged with the
  // request's command.
  for (const auto& request : cutter_.feed(bytes, now)) out.push_back(PeerExchange{request.command, shaped(answer(request))});
  return out;
}

bool Energomonitor::configure(std::string_view key, std::string_view value, std::string& error) {
  std::lock_guard lock(mutex_);
  if (key == "flavour") {
    for (const auto& n : kFlavours)
      if (n.name == value) return flavour_ = n.flavour, true;
    return error = "flavour takes 3.1-kind1, 3.1-kind2 or 3.3", false;
  }
  if (key == "speed") {
    const auto v = parseUnsigned(value);
    // A value that fails to parse gives the same error as an unlisted speed.
    for (uint32_t s : kSpeeds)
      if (v && *v == s) return speed_ = s, true;
    return error = "speed takes 9600, 19200, 38400, 57600 or 115200", false;
  }
  if (key == "turnaround_ms") {
    const auto v = parseUnsigned(value);
    // At most ten seconds; the milliseconds are stored in the microsecond field.
    if (!v || *v > 10000) return error = "turnaround_ms takes 0..10000", false;
    turnaround_ = std::chrono::milliseconds(*v);
    return true;
  }
  if (key == "fault") {
    std::istringstream words{std::string(value)};
    std::string kindWord, times = "once";
    // A missing second word leaves "once", so "fault crc" queues a single CRC fault.
    words >> kindWord >> times;
    for (const auto& n : kFaults) {
      if (n.name != kindWord) continue;
      // The kind is checked before the count, so an unknown kind reports the list of kinds even
      // when the count is also wrong.
      if (times != "once" && times != "always") return error = "a fault is once or always", false;
      // Rules queue in the order given and shaped() consumes them from the front.
      faults_.push_back(FaultRule{n.kind, times == "always"});
      return true;
    }
    return error = "instrument faults: error-answer wrong-sync crc silence long-length short-data", false;
  }
  if (key == "clear") {
    // Removes once and always rules alike.
    faults_.clear();
    return true;
  }
  error = "unknown energomonitor option '" + std::string(key) + "'";
  return false;
}

std::string Energomonitor::describe() const {
  std::lock_guard lock(mutex_);
  std::string text = "energomonitor " + std::string(flavourName(flavour_)) + ", " + std::to_string(speed_) + " baud";
  // Lists the queued rules in order, such as ", fault crc once".
  for (const auto& f : faults_) text += std::string(", fault ") + std::string(faultName(f.kind)) + (f.always ? " always" : " once");
  return text;
}

std::vector<std::string> Energomonitor::show() const {
  // describe() takes the mutex itself, so the lock here is taken only after it returns; locking
  // the non-recursive mutex twice would deadlock.
  std::vector<std::string> lines{describe()};
  std::lock_guard lock(mutex_);
  lines.push_back(codes_ ? "ranges: current code " + std::to_string(codes_->first) + ", voltage code " +
                               std::to_string(codes_->second)
                         : std::string("ranges: not set"));
  return lines;
}

std::vector<std::pair<std::string, std::string>> Energomonitor::seedEntries() const {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<std::string, std::string>> out{{"flavour", std::string(flavourName(flavour_))},
                                                        {"speed", std::to_string(speed_)},
                                                        {"turnaround_ms", std::to_string(turnaround_.count() / 1000)}};
  // One fault entry per queued rule, in the same text configure() parses, so saving and reloading
  // rebuilds the queue.
  for (const auto& f : faults_) out.emplace_back("fault", std::string(faultName(f.kind)) + (f.always ? " always" : " once"));
  return out;
}

}  // namespace morvell::sim
