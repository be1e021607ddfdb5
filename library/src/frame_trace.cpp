/*
 * Reports request and answer frames to one optional listener callback. A request stores its
 * sequence number, address and command in per-thread state. While the runner reads, answerBegin,
 * answerBytes and answerVerdict gather the answer, and answerEmit hands it to the listener under
 * that request's sequence. Secret request bytes are zeroed before the request is shown. The
 * listener pair is changed, and called, under one mutex.
 */
#include "frame_trace.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "decode_le.h"
#include "trace.h"

namespace io4710 {
namespace {

struct Listener {
  TFrameCallback callback = nullptr;
  void* user = nullptr;
};

// This flag is read without the lock on every byte, so gathering is skipped cheaply when nobody
// listens.
std::atomic<bool> listening{false};
std::mutex listenerMutex;  // guards the pair against a change while a frame is told
Listener listener;
// The counter is shared by all threads. The first request gets sequence 1, so 0 stays free for
// records not tied to a request.
std::atomic<uint32_t> requests{0};

// The answer this thread is reading, and the request it answers.
struct Answer {
  std::vector<uint8_t> bytes;
  int32_t verdict = IO_FRAME_GOOD;
  int32_t responder = -1;
  int32_t address = -1;
  int32_t command = -1;
  uint32_t sequence = 0;
};
// Per thread, so answers read on different threads do not mix.
thread_local Answer answer;

int64_t nowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void tell(TFrameRecord& r) {
  r.timeUs = nowUs();
  // The callback runs with the lock held, so xSetFrameCallback waits until a running callback
  // returns.
  std::lock_guard lock(listenerMutex);
  if (listener.callback) listener.callback(listener.user, &r);
}

}  // namespace

bool frameListenerOn() { return listening.load(std::memory_order_relaxed); }

void traceRequestFrame(const ChannelRef& c, const uint8_t* frame, size_t length, bool sent) {
  // Address and command are kept even with no listener, because answerEmit labels the answer with
  // them. A frame too short to hold them gives -1.
  const uint32_t sequence = requests.fetch_add(1, std::memory_order_relaxed) + 1;
  answer.address = length > 5 ? le::u16(frame + 4) : -1;
  answer.command = length > 6 ? frame[6] : -1;
  answer.sequence = sequence;
  if (!frameListenerOn()) return;
  uint8_t masked[32] = {};
  const size_t n = length < sizeof masked ? length : sizeof masked;
  // Bit i of `hidden` marks byte i as secret and zeroes it in the copy; for example, 0x0180 hides
  // bytes 7 and 8. Only frames of at least 18 bytes are checked.
  const uint32_t hidden = length >= 18 ? secretBytesOfRequest(frame) : 0;
  for (size_t i = 0; i < n; ++i) masked[i] = (hidden >> i) & 1u ? 0 : frame[i];
  TFrameRecord r{};
  r.channel = c.handle;
  r.direction = IO_FRAME_OUT;
  r.verdict = sent ? IO_FRAME_GOOD : IO_FRAME_SEND_FAILED;
  r.address = answer.address;
  r.command = answer.command;
  r.sequence = sequence;
  r.bytes = masked;
  r.length = static_cast<int32_t>(n);
  r.hidden = hidden;
  tell(r);
}

void answerBegin() {
  answer.bytes.clear();
  answer.verdict = IO_FRAME_GOOD;
  answer.responder = -1;
}

void answerBytes(const uint8_t* data, size_t length) {
  if (frameListenerOn() && length > 0) answer.bytes.insert(answer.bytes.end(), data, data + length);
}

void answerVerdict(int32_t verdict) {
  // Only the first bad verdict is kept, so a later time-out does not hide an earlier CRC or length
  // error.
  if (answer.verdict == IO_FRAME_GOOD) answer.verdict = verdict;
}

void answerResponder(uint16_t address) { answer.responder = address; }

void answerEmit(const ChannelRef& c, int32_t verdict) {
  if (!frameListenerOn()) return;
  TFrameRecord r{};
  r.channel = c.handle;
  r.direction = IO_FRAME_IN;
  // A non-negative argument replaces the gathered verdict. An empty answer is still told as a
  // time-out. The responder from a good header is preferred over the requested address.
  r.verdict = verdict >= 0 ? verdict : answer.verdict;
  if (answer.bytes.empty()) r.verdict = IO_FRAME_TIMEOUT;
  r.address = answer.responder >= 0 ? answer.responder : answer.address;
  r.command = answer.command;
  r.sequence = answer.sequence;
  r.bytes = answer.bytes.data();
  r.length = static_cast<int32_t>(answer.bytes.size());
  tell(r);
}

// These bytes belong to no request, so the record carries sequence 0 and command -1.
void traceDiscarded(const ChannelRef& c, uint16_t address, const uint8_t* data, size_t length) {
  if (!frameListenerOn() || length == 0) return;
  TFrameRecord r{};
  r.channel = c.handle;
  r.direction = IO_FRAME_IN;
  r.verdict = IO_FRAME_DISCARDED;
  r.address = address;
  r.command = -1;
  r.sequence = 0;
  r.bytes = data;
  r.length = static_cast<int32_t>(length);
  tell(r);
}

}  // namespace io4710

using namespace io4710;

IO4710_API void xSetFrameCallback(TFrameCallback callback, void* user) {
  std::lock_guard lock(listenerMutex);
  listener.callback = callback;
  listener.user = user;
  // The flag is set under the same lock as the pair, and a null callback stops all gathering.
  listening.store(callback != nullptr, std::memory_order_relaxed);
}
