// The trends of the live cycle: every plottable quantity of every device
// read, per series, in memory that stays bounded however long the cycle
// runs. The last hour is kept at full resolution; older samples fold into
// min/max buckets kept for a day, so that a day's window draws from a few
// thousand points. Plain C++ without Qt (morvell_live_model); one thread.
#pragma once

#include "live/readingcolumns.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvell {

struct TTrendLimits {
  int64_t fullResolutionMs = 3600 * 1000;    // the last hour, every sample
  int64_t historyMs = 24 * 3600 * 1000;      // the whole history kept
  int64_t bucketMs = 30 * 1000;              // one min/max bucket beyond the hour
  size_t maxFullSamples = 4 * 3600;          // per series: an hour at four reads a second
};

// One series: a quantity of one device.
struct TTrendSeriesInfo {
  int32_t channel = 0;
  int address = 0;
  std::string column;  // the reading column's name
  const char* unit = "";
  TColumnGroup group = TColumnGroup::Other;
};

// A point to draw: times in ms of the caller's clock.
struct TTrendPoint {
  int64_t time;
  double value;
};

class TTrendModel {
 public:
  explicit TTrendModel(TTrendLimits limits = {});

  // The plottable columns of one read of (channel, address) at `timeMs`.
  // Times are expected not to go back; a sample older than the series' last
  // one is dropped.
  void Add(int64_t timeMs, int32_t channel, int address, const std::vector<TReadingColumn>& columns);
  // Forgets every series.
  void Clear();

  int SeriesCount() const { return static_cast<int>(series_.size()); }
  const TTrendSeriesInfo& Info(int series) const { return series_[static_cast<size_t>(series)].info; }
  // The series of a quantity; -1 when none was read.
  int Find(int32_t channel, int address, const std::string& column) const;
  // The time of the newest sample of any series (0 before the first).
  int64_t LastTime() const { return lastTime_; }
  // The oldest time any series still holds.
  int64_t FirstTime() const;

  // The points of `series` between `from` and `to` for a chart `pixels`
  // wide: every sample where they fit, else the min and the max of each
  // pixel's stretch (and of each bucket beyond the hour), in time order.
  std::vector<TTrendPoint> Points(int series, int64_t from, int64_t to, int pixels) const;
  // The value of `series` at `time`: the last sample at or before it
  // (a bucket's mean beyond the hour); none before the first or after a gap
  // longer than `maxAgeMs`.
  std::optional<double> ValueAt(int series, int64_t time, int64_t maxAgeMs) const;

  // Bytes held by the samples and buckets (a bound for the benchmark).
  size_t MemoryBytes() const;
  const TTrendLimits& Limits() const { return limits_; }

 private:
  // Times are kept as ms after the model's epoch (the first sample), so
  // that a sample takes 8 bytes; the epoch moves on before they overflow.
  struct TSample {
    uint32_t time;
    float value;
  };
  struct TBucket {
    uint32_t start;
    uint32_t count;
    float min, max, mean;
  };
  struct TSeries {
    TTrendSeriesInfo info;
    std::deque<TSample> recent;   // the full-resolution part, oldest first
    std::deque<TBucket> buckets;  // beyond it, oldest first
  };
  void Push(TSeries& s, uint32_t time, float value);
  // Folds what left the full-resolution hour into buckets and drops the
  // buckets older than the history, as of `now` (after the epoch).
  void Age(TSeries& s, int64_t now) const;
  void Fold(TSeries& s, const TSample& sample) const;
  void Rebase(int64_t time);
  int64_t Absolute(uint32_t time) const { return epoch_ + time; }
  static std::string Key(int32_t channel, int address, const std::string& column);

  TTrendLimits limits_;
  std::vector<TSeries> series_;
  std::unordered_map<std::string, int> index_;
  int64_t lastTime_ = 0;
  int64_t epoch_ = 0;
  int64_t agedAt_ = 0;  // when every series was last aged
  bool started_ = false;
};

}  // namespace morvell
