/*
 * Runs one simulated line on a background thread. It reads the bytes a client writes to the port
 * and assembles them into requests, or hands them to the frame peer when one is set. Each device
 * that hears a request may answer, and the shaped answers are written back, paced at wire speed
 * when wireTime is on. mutex_ guards devices, peer and firmware; it is held while devices are
 * asked but not while answers are written. stopMutex_ and stopCv_ carry the stop flag, and every
 * wait goes through waitUntil so stop can cut it short. wireFreeAt_ and queuedSince_ model the
 * shared wire, so back-to-back frames queue one after another.
 */
#include "line/line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "line/request_assembler.h"

namespace morvell::sim {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Counts 10 bits per byte (start, 8 data, stop). For example, 18 bytes at 9600 baud is 180 × 1e9 /
// 9600 = 18,750,000 ns, which is 18.75 ms. A speed of 0 gives no time.
std::chrono::nanoseconds wireTimeOf(size_t bytes, uint32_t speed) {
  if (speed == 0) return {};
  return std::chrono::nanoseconds(static_cast<int64_t>(bytes) * 10 * 1'000'000'000LL / speed);
}

}  // namespace

// The wake pipe is non-blocking, so the one-byte write in stop never blocks. A failure to create
// it throws std::system_error.
Line::Line(LineOptions options, FirmwareConstants firmware)
    : options_(options), port_(options.initialSpeed), firmware_(firmware), wireTime_(options.wireTime) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
  wakeRead_.reset(fds[0]);
  wakeWrite_.reset(fds[1]);
}

// Stopping joins the thread before any member it uses is destroyed.
Line::~Line() { stop(); }

void Line::addDevice(std::unique_ptr<Device> device) {
  std::lock_guard lock(mutex_);
  slots_.push_back(Slot{std::move(device), {}});
}

void Line::setPeer(std::unique_ptr<FramePeer> peer) {
  std::lock_guard lock(mutex_);
  peer_ = std::move(peer);
}

// f runs while mutex_ is held. std::mutex is not recursive, so f must not call other Line methods
// that lock it.
bool Line::withPeer(const std::function<void(FramePeer&)>& f) {
  std::lock_guard lock(mutex_);
  if (!peer_) return false;
  f(*peer_);
  return true;
}

// Does nothing while the thread runs. Clearing the flag lets a stopped line start again.
void Line::start() {
  if (thread_.joinable()) return;
  {
    std::lock_guard lock(stopMutex_);
    stopping_ = false;
  }
  thread_ = std::thread([this] { run(); });
}

// Sets the flag first, then ends any waitUntil in progress, then writes a byte to wake the poll,
// which could otherwise sleep up to 200 ms, then joins.
void Line::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopCv_.notify_all();
  const uint8_t b = 1;
  [[maybe_unused]] auto n = ::write(wakeWrite_.get(), &b, 1);
  thread_.join();
}

void Line::setFirmware(const FirmwareConstants& fw) {
  std::lock_guard lock(mutex_);
  firmware_ = fw;
}

FirmwareConstants Line::firmware() const {
  std::lock_guard lock(mutex_);
  return firmware_;
}

// The caller must hold mutex_. When two devices share an address, the one added first wins.
Line::Slot* Line::find(uint16_t address) {
  for (auto& s : slots_)
    if (s.device->address() == address) return &s;
  return nullptr;
}

bool Line::withDevice(uint16_t address, const std::function<void(Device&)>& f) {
  std::lock_guard lock(mutex_);
  Slot* s = find(address);
  if (!s) return false;
  f(*s->device);
  return true;
}

void Line::forEachDevice(const std::function<void(Device&)>& f) {
  std::lock_guard lock(mutex_);
  for (auto& s : slots_) f(*s.device);
}

bool Line::injectFault(uint16_t address, const FaultPlan& fault) {
  return withDevice(address, [&](Device& d) { d.faults().add(fault); });
}

// Also ends any offline window a disconnect fault left, so the device hears requests again at
// once.
bool Line::clearFaults(uint16_t address) {
  std::lock_guard lock(mutex_);
  Slot* s = find(address);
  if (!s) return false;
  s->device->faults().clear();
  s->offlineUntil = {};
  return true;
}

bool Line::configureDevice(uint16_t address, std::string_view key, std::string_view value, std::string& error) {
  std::lock_guard lock(mutex_);
  Slot* s = find(address);
  if (!s) {
    error = "no device at that address";
    return false;
  }
  return s->device->configure(key, value, error);
}

std::vector<std::string> Line::describeDevices() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& s : slots_) out.push_back(s.device->describe());
  if (peer_) out.push_back(peer_->describe());
  return out;
}

// Returns true once t is reached and false as soon as stop is asked. Callers return on false so
// the thread unwinds to the end of run.
bool Line::waitUntil(SteadyClock::time_point t) {
  std::unique_lock lock(stopMutex_);
  return !stopCv_.wait_until(lock, t, [this] { return stopping_; });
}

void Line::run() {
  RequestAssembler assembler;
  uint8_t buffer[512];
  while (true) {
    // The close-event descriptor is polled only when it is valid; otherwise only the first two
    // entries are passed to poll.
    pollfd fds[3] = {{port_.master(), POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}, {port_.closeEvents(), POLLIN, 0}};
    const int r = ::poll(fds, port_.closeEvents() >= 0 ? 3 : 2, 200);
    {
      std::lock_guard lock(stopMutex_);
      // The stop flag is checked after every wakeup, whatever woke the poll.
      if (stopping_) return;
    }
    // A timeout or a close event both lead to releasing the port's exclusive hold.
    if (r <= 0 || fds[2].revents) port_.releaseExclusive();
    if (r <= 0) continue;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = port_.readSome(buffer, sizeof buffer);
      if (n > 0) {
        auto now = SteadyClock::now();
        // Bytes that queued behind the last frame are timestamped at that frame's end rather than
        // when they were read. The mark is used once and then cleared.
        if (queuedSince_) now = std::min(now, *std::exchange(queuedSince_, std::nullopt));
        // With a peer set, the devices never see the bytes and the assembler is not fed.
        if (peer_) {
          if (!servePeer({buffer, static_cast<size_t>(n)}, now)) return;
          continue;
        }
        const auto before = assembler.rejectedFrames();
        for (const auto& request : assembler.feed({buffer, static_cast<size_t>(n)}, now))
          if (!serve(request, now)) return;
        // Only the frames rejected in this read are added, taken as the change in the assembler's
        // running count.
        rejected_ += assembler.rejectedFrames() - before;
        continue;
      }
      if (n < 0 && errno == EAGAIN) continue;
    }
    // Reached on a hang-up, an error, or readable with nothing read. The short wait keeps the loop
    // from spinning while poll keeps reporting the same state.
    if (fds[0].revents & (POLLHUP | POLLERR | POLLIN)) {
      // Nobody holds the port (EIO / hang-up): wait for a client.
      if (!waitUntil(SteadyClock::now() + std::chrono::milliseconds(20))) return;
    }
  }
}

namespace {

// Counts a request as being served for as long as it is in scope.
class ServingScope {
 public:
  // Increments on entry and decrements on every exit, including early returns on stop and
  // exceptions.
  explicit ServingScope(std::atomic<int>& count) : count_(count) { ++count_; }
  ~ServingScope() { --count_; }
  ServingScope(const ServingScope&) = delete;
  ServingScope& operator=(const ServingScope&) = delete;

 private:
  std::atomic<int>& count_;
};

}  // namespace

bool Line::serve(const Request& request, SteadyClock::time_point received) {
  const ServingScope serving(serving_);
  LoggedRequest entry;
  entry.received = received;
  entry.line = options_.number;
  entry.address = request.address;
  entry.command = request.command;
  entry.params = request.params;
  entry.speed = port_.clientSpeed();

  // The frame is on the wire from when its bytes came (or the previous frame
  // ended) for 18 bytes at the client's speed; the devices take it at its end.
  SteadyClock::time_point end = received;
  // Each frame starts at its arrival or when the wire frees, whichever is later. At 9600 baud, two
  // 18-byte frames read together end 18.75 ms and 37.5 ms after arrival.
  if (wireTime_ && entry.speed > 0) {
    end = std::max(received, wireFreeAt_) + std::chrono::duration_cast<SteadyClock::duration>(
                                                 wireTimeOf(kRequestSize, entry.speed));
    wireFreeAt_ = end;
    // Devices take the frame only at its end. A stop during the wait returns false, which ends
    // run.
    if (end > SteadyClock::now() && !waitUntil(end)) return false;
    // Bytes that came while this frame was on the wire queue behind it: their
    // frame starts where this one ends.
    int pending = 0;
    // Unread bytes on the port mean the next frame is already queued, so its start becomes this
    // frame's end.
    if (::ioctl(port_.master(), FIONREAD, &pending) == 0 && pending > 0) queuedSince_ = end;
  }
  entry.at = end;
  // The wall-clock time of the frame's end: now, minus how long ago the end was, never less than
  // zero.
  entry.when = std::chrono::system_clock::now() - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                      std::max(SteadyClock::now() - end, SteadyClock::duration{}));

  std::vector<Transmission> answers;
  {
    std::lock_guard lock(mutex_);
    const DeviceContext ctx{firmware_, entry.when, &lineState_};
    for (auto& slot : slots_) {
      Device& d = *slot.device;
      // Masks are gathered from every device before the address check, so the log hides bytes that
      // any kind on the line treats as secret.
      entry.secret |= d.secretOf(request, firmware_);
      if (request.address != d.address() && !request.isBroadcast()) continue;
      // A device cut off by a disconnect fault hears nothing until its window ends.
      if (slot.offlineUntil > end) continue;
      if (d.speed() != entry.speed) continue;  // at another speed the request is noise
      // A device still busy after a write is counted as busy, not as having heard the request.
      if (slot.busyUntil > end) {
        ++entry.busy;
        continue;
      }
      // A silence fault uses up its occurrence, and the device is not counted as having heard the
      // request.
      if (d.faults().take(FaultKind::Silence, request.command)) continue;
      ++entry.heardBy;
      Outcome outcome = Outcome::Handled;
      std::optional<Bytes> data;
      // On an exception, no answer is sent and outcome keeps whatever receive last set.
      try {
        data = d.receive(request, ctx, outcome);
      } catch (const std::exception& e) {
        // A device model that cannot answer stays silent; the line goes on.
        std::fprintf(stderr, "morvell-sim: line %d, device 0x%02X, command %u: %s\n", options_.number, d.address(),
                     request.command, e.what());
      }
      if (outcome == Outcome::Refused) ++entry.refusedBy;
      if (outcome == Outcome::WriteIgnored) ++entry.writesIgnored;
      if (outcome == Outcome::Unknown) ++entry.unknownTo;
      // The busy window starts at the frame's end. Only handled requests whose row is marked write
      // start it.
      if (outcome == Outcome::Handled && d.busyAfterWrite().count() > 0) {
        const CommandEntry* rule = d.commandOf(request, firmware_);
        if (rule && rule->write) slot.busyUntil = end + d.busyAfterWrite();
      }
      if (!data) continue;
      if (data->size() > kMaxAnswerData) {
        std::fprintf(stderr, "morvell-sim: line %d, device 0x%02X, command %u: answer of %zu bytes cut to %zu\n",
                     options_.number, d.address(), request.command, data->size(), kMaxAnswerData);
        data->resize(kMaxAnswerData);
      }
      // Faults shape the framed answer, and the device's turnaround is attached afterwards.
      ShapedAnswer shaped = shapeAnswer(buildAnswer(d.address(), *data), d.faults(), request.command);
      shaped.transmission.turnaround = d.turnaround();
      // A disconnect takes the device off the line from the frame's end for the time the shaping
      // gave.
      if (shaped.offlineFor) slot.offlineUntil = end + *shaped.offlineFor;
      answers.push_back(std::move(shaped.transmission));
    }
  }
  entry.answers = static_cast<int>(answers.size());
  // Transmitting happens after mutex_ is released, so control calls are not held up by a slow
  // answer. All answers, one or several, go to collide together.
  if (!answers.empty()) transmit(collide(answers), entry.speed, end);
  entry.done = SteadyClock::now();
  log_.add(entry);
  return true;
}

bool Line::servePeer(std::span<const uint8_t> bytes, SteadyClock::time_point received) {
  const ServingScope serving(serving_);
  const uint32_t speed = port_.clientSpeed();
  std::vector<PeerExchange> exchanges;
  {
    std::lock_guard lock(mutex_);
    // Bytes at another speed are dropped. true keeps the line running.
    if (peer_->speed() != speed) return true;  // at another speed the bytes are noise
    exchanges = peer_->feed(bytes, received);
  }
  for (auto& exchange : exchanges) {
    LoggedRequest entry;
    entry.received = received;
    entry.at = received;
    entry.when = std::chrono::system_clock::now();
    entry.line = options_.number;
    entry.command = exchange.command;
    entry.speed = speed;
    entry.heardBy = 1;
    // Each request is answered once it has ended, after the previous answer.
    SteadyClock::time_point from = std::max(received, wireFreeAt_);
    if (exchange.answer) {
      entry.answers = 1;
      transmit(*exchange.answer, speed, from);
      // The wire is free only once transmit returns, so the next answer waits behind this one.
      wireFreeAt_ = SteadyClock::now();
    }
    {
      std::lock_guard lock(stopMutex_);
      // Stop is checked between exchanges. false ends run before the rest are logged.
      if (stopping_) return false;
    }
    entry.done = SteadyClock::now();
    log_.add(entry);
  }
  return true;
}

void Line::transmit(const Transmission& t, uint32_t speed, SteadyClock::time_point from) {
  const bool paced = wireTime_ && speed > 0;
  // The turnaround is counted from from, which is the frame's end for device answers.
  const auto start = from + t.turnaround;
  if (start > SteadyClock::now() && !waitUntil(start)) return;

  for (const auto& segment : t.segments) {
    if (segment.repeatFor.count() > 0) {
      // A babbling device: the same bytes until the time is up, a millisecond's worth at a time.
      const auto until = SteadyClock::now() + segment.repeatFor;
      const auto perByte = paced ? wireTimeOf(1, speed) : std::chrono::nanoseconds(0);
      while (SteadyClock::now() < until) {
        port_.writeAll(segment.bytes.data(), segment.bytes.size());
        // Each burst waits its wire time, but at least 1 ms. A single AA at 9600 baud waits 1.04
        // ms; without pacing it waits 1 ms.
        const auto rest = std::max<SteadyClock::duration>(perByte * static_cast<int64_t>(segment.bytes.size()),
                                                          std::chrono::milliseconds(1));
        if (!waitUntil(SteadyClock::now() + rest)) return;
      }
      continue;
    }
    if (!paced) {
      port_.writeAll(segment.bytes.data(), segment.bytes.size());
    } else {
      // Bytes leave in chunks of about a millisecond, each at its wire time.
      const auto perByte = wireTimeOf(1, speed);
      // Bytes per millisecond, at least one. At 115200 baud a byte takes 86,805 ns, so chunks hold
      // 11 bytes. At 9600 a byte takes more than 1 ms, so chunks hold 1 byte.
      const size_t chunk = std::max<size_t>(1, static_cast<size_t>(std::chrono::milliseconds(1) / perByte));
      auto due = SteadyClock::now();
      for (size_t pos = 0; pos < segment.bytes.size(); pos += chunk) {
        const size_t n = std::min(chunk, segment.bytes.size() - pos);
        port_.writeAll(segment.bytes.data() + pos, n);
        // due accumulates from the segment's start, so late wakeups do not add up over a long
        // answer.
        due += perByte * static_cast<int64_t>(n);
        // A stop ends the answer partway through, and the segments that remain are not sent.
        if (!waitUntil(std::chrono::time_point_cast<SteadyClock::duration>(due))) return;
      }
    }
    // The pause after a segment is where a stall fault shows.
    if (segment.pauseAfter.count() > 0 && !waitUntil(SteadyClock::now() + segment.pauseAfter)) return;
  }
}

}  // namespace morvell::sim
