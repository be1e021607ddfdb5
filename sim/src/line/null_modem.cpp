/*
 * Carries bytes between the two pseudo-terminal ends on a thread of its own. The constructor makes
 * a wake pipe and starts run(); the destructor sets stop_, writes one byte to wake the poll and
 * joins. Each pass of run() reads whichever end has data, queues it for the other end when both
 * clients use the same nonzero rate, and then drains both queues. The drop and corrupt sets are
 * shared between callers and the loop, so both sides touch them only under mutex_.
 */
#include "line/null_modem.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <system_error>

namespace morvell::sim {

NullModem::NullModem(bool paced) : paced_(paced) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  wakeRead_.reset(fds[0]);
  wakeWrite_.reset(fds[1]);
  thread_ = std::thread([this] { run(); });
}

NullModem::~NullModem() {
  // stop_ is set before the wake byte so the loop sees it as soon as poll returns; the loop's 100
  // ms timeout also lets it stop if the write fails.
  stop_.store(true);
  const uint8_t b = 0;
  [[maybe_unused]] ssize_t r = ::write(wakeWrite_.get(), &b, 1);
  thread_.join();
}

void NullModem::corruptAt(uint32_t baud) {
  std::lock_guard lock(mutex_);
  corrupt_.insert(baud);
}

void NullModem::dropAt(uint32_t baud) {
  std::lock_guard lock(mutex_);
  drop_.insert(baud);
}

void NullModem::clearFaults() {
  std::lock_guard lock(mutex_);
  corrupt_.clear();
  drop_.clear();
}

void NullModem::run() {
  using Clock = std::chrono::steady_clock;
  // Bytes on their way to each end, with the rate they travel at.
  std::deque<std::pair<uint8_t, uint32_t>> queue[2];
  Clock::time_point nextDue[2] = {Clock::now(), Clock::now()};
  while (!stop_.load()) {
    pollfd fds[5] = {{ports_[0].master(), POLLIN, 0},
                     {ports_[1].master(), POLLIN, 0},
                     {wakeRead_.get(), POLLIN, 0},
                     {ports_[0].closeEvents(), POLLIN, 0},
                     {ports_[1].closeEvents(), POLLIN, 0}};
    const bool waiting = !queue[0].empty() || !queue[1].empty();
    // While bytes wait to be paced out, poll times out after 1 ms so they leave close to their due
    // time; an idle cable wakes only every 100 ms.
    const int r = ::poll(fds, 5, waiting ? 1 : 100);
    if (r < 0 && errno != EINTR) break;
    for (int end = 0; end < 2; ++end) {
      // Runs on every poll timeout or error as well as on a close event, so an exclusive-open flag
      // is also lifted periodically.
      if (r <= 0 || fds[3 + end].revents) ports_[end].releaseExclusive();
      if (r > 0 && (fds[end].revents & POLLIN)) {
        uint8_t buffer[4096];
        const ssize_t n = ports_[end].readSome(buffer, sizeof buffer);
        if (n <= 0) continue;
        const uint32_t from = ports_[end].clientSpeed();
        const uint32_t to = ports_[1 - end].clientSpeed();
        if (from == 0 || from != to) continue;  // the far end cannot make sense of it
        {
          std::lock_guard lock(mutex_);
          // This continue skips the rest of this end's pass, so the bytes just read are discarded.
          if (drop_.count(from)) continue;
          if (corrupt_.count(from))
            for (ssize_t i = 0; i < n; ++i) buffer[i] ^= 0x01;
        }
        auto& q = queue[1 - end];
        // Pacing restarts from now after the queue has been empty, so idle time never builds up
        // credit for a burst.
        if (q.empty()) nextDue[1 - end] = Clock::now();
        for (ssize_t i = 0; i < n; ++i) q.emplace_back(buffer[i], from);
      }
    }
    const auto now = Clock::now();
    for (int end = 0; end < 2; ++end) {
      auto& q = queue[end];
      uint8_t out[4096];
      size_t count = 0;
      while (!q.empty() && count < sizeof out) {
        if (paced_.load()) {
          if (nextDue[end] > now) break;
          // Each byte takes 10 bit times at its own rate. At 9600 baud that is 10'000'000 / 9600 =
          // 1041 µs per byte, after integer division.
          nextDue[end] += std::chrono::microseconds(10'000'000 / q.front().second);
        }
        out[count++] = q.front().first;
        q.pop_front();
      }
      // Only bytes the port accepted are counted; the rest are lost. More than 4096 queued bytes
      // leave over several passes.
      if (count) delivered_ += ports_[end].writeAll(out, count);
    }
  }
}

}  // namespace morvell::sim
