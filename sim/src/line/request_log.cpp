/*
 * Formats logged requests as text and keeps them in a mutex-guarded deque with an optional size
 * limit. add and the two waits share one condition variable, so a caller can block until entries
 * arrive. total_ counts every add and is never lowered.
 */
#include "line/request_log.h"

#include <cstdio>
#include <ctime>

#include "line/bytes.h"
#include "line/command_rows.h"

namespace morvell::sim {

std::string LoggedRequest::text() const {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The millisecond part of the wall-clock time: 12:00:01.250 gives 250, printed after the
  // seconds.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  char buf[160];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03lld line %d addr 0x%02X cmd %3u [%s] %u baud heard %d answered %d",
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<long long>(ms), line, address, command,
                maskedParams(params.data(), secret).c_str(), speed, heardBy, answers);
  std::string s = buf;
  // The counters are appended only when they are nonzero, which keeps ordinary lines short.
  if (refusedBy) s += " refused " + std::to_string(refusedBy);
  if (writesIgnored) s += " write-ignored " + std::to_string(writesIgnored);
  if (unknownTo) s += " unknown-command " + std::to_string(unknownTo);
  if (busy) s += " busy " + std::to_string(busy);
  return s;
}

void RequestLog::add(const LoggedRequest& entry) {
  {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
    // total_ is raised before trimming, so it keeps growing while the limit drops the oldest
    // entries.
    ++total_;
    while (limit_ && entries_.size() > limit_) entries_.pop_front();
  }
  // Waiters are notified after the lock is released, so the ones woken do not block straight away
  // on the mutex.
  changed_.notify_all();
}

std::vector<LoggedRequest> RequestLog::entries() const {
  std::lock_guard lock(mutex_);
  return {entries_.begin(), entries_.end()};
}

size_t RequestLog::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

uint64_t RequestLog::total() const {
  std::lock_guard lock(mutex_);
  return total_;
}

void RequestLog::setLimit(size_t limit) {
  std::lock_guard lock(mutex_);
  limit_ = limit;
  while (limit_ && entries_.size() > limit_) entries_.pop_front();
}

bool RequestLog::waitForTotal(uint64_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // With a predicate, wait_for returns at once when the count is already reached, and otherwise
  // returns the predicate's value at timeout.
  return changed_.wait_for(lock, timeout, [&] { return total_ >= count; });
}

void RequestLog::clear() {
  std::lock_guard lock(mutex_);
  // total_ is left as it is and no waiter is notified.
  entries_.clear();
}

bool RequestLog::waitFor(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // While limit_ is nonzero and below count, the kept entries can never reach count, so this wait
  // times out.
  return changed_.wait_for(lock, timeout, [&] { return entries_.size() >= count; });
}

}  // namespace morvell::sim
