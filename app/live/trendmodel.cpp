/*
 * Keeps each series as a deque of recent samples, with times relative to a moving epoch, and folds
 * samples that leave the full-resolution window or exceed the sample cap into min/max/mean buckets
 * on a fixed grid, dropping buckets older than the history. Add finds or creates a series through
 * a string-keyed index, appends through Push and Age, and ages every series once per bucket of
 * incoming time. Rebase moves the epoch and every stored time before relative times outgrow
 * uint32_t. Points and ValueAt search both deques by absolute time, and Points reduces to
 * per-pixel extremes when the points would not fit twice the pixel count.
 */
#include "live/trendmodel.h"

#include <algorithm>
#include <limits>

namespace morvell {

namespace {

// The epoch moves on once times pass this far beyond it (about 24 days).
constexpr int64_t kRebaseAfterMs = int64_t{1} << 31;

// Points of one pixel's stretch: the lowest and the highest, each at its time.
struct TStretch {
  // Cleared by EmitTo, so the next pixel's stretch starts from its own first point.
  bool used = false;
  int64_t minTime = 0, maxTime = 0;
  double min = 0, max = 0;

  // A bucket passes its min at its start and its max half a bucket later; a sample passes its
  // value and time twice.
  void Take(int64_t minAt, double low, int64_t maxAt, double high) {
    if (!used || low < min) {
      min = low;
      minTime = minAt;
    }
    if (!used || high > max) {
      max = high;
      maxTime = maxAt;
    }
    used = true;
  }
  void EmitTo(std::vector<TTrendPoint>& out) {
    if (!used) return;
    // One point when both extremes share a time or a value, else both in time order: a min of 1 at
    // 100 and a max of 5 at 40 give (40, 5) then (100, 1).
    if (minTime == maxTime || min == max) {
      out.push_back({minTime, min});
    } else if (minTime < maxTime) {
      out.push_back({minTime, min});
      out.push_back({maxTime, max});
    } else {
      out.push_back({maxTime, max});
      out.push_back({minTime, min});
    }
    used = false;
  }
};

}  // namespace

TTrendModel::TTrendModel(TTrendLimits limits) : limits_(limits) {
  // Keeping these at least 1 spares Fold a modulo by zero and lets Age hold at least one sample.
  if (limits_.bucketMs < 1) limits_.bucketMs = 1;
  if (limits_.maxFullSamples < 1) limits_.maxFullSamples = 1;
}

std::string TTrendModel::Key(int32_t channel, int address, const std::string& column) {
  // For channel 1, address 3 and column I_A the key is "1:3:I_A".
  return std::to_string(channel) + ':' + std::to_string(address) + ':' + column;
}

int TTrendModel::Find(int32_t channel, int address, const std::string& column) const {
  const auto it = index_.find(Key(channel, address, column));
  return it == index_.end() ? -1 : it->second;
}

void TTrendModel::Clear() {
  series_.clear();
  index_.clear();
  started_ = false;
  lastTime_ = 0;
  agedAt_ = 0;
  epoch_ = 0;
}

void TTrendModel::Add(int64_t timeMs, int32_t channel, int address, const std::vector<TReadingColumn>& columns) {
  // The first read sets the epoch, and times before it are dropped because they cannot be held as
  // unsigned offsets.
  if (!started_) {
    started_ = true;
    epoch_ = timeMs;
    agedAt_ = timeMs;
  }
  if (timeMs < epoch_) return;
  if (timeMs - epoch_ >= kRebaseAfterMs) Rebase(timeMs);
  lastTime_ = std::max(lastTime_, timeMs);
  // After a possible rebase the offset fits in uint32_t.
  const auto time = static_cast<uint32_t>(timeMs - epoch_);
  for (const TReadingColumn& c : columns) {
    if (!c.Plottable()) continue;
    const std::string key = Key(channel, address, c.name);
    auto it = index_.find(key);
    if (it == index_.end()) {
      TSeries s;
      s.info = TTrendSeriesInfo{channel, address, c.name, c.unit, c.group};
      series_.push_back(std::move(s));
      // Series are only appended until Clear, so an index, once handed out, keeps naming the same
      // series.
      it = index_.emplace(key, static_cast<int>(series_.size()) - 1).first;
    }
    Push(series_[static_cast<size_t>(it->second)], time, static_cast<float>(c.Value()));
  }
  // Series no read feeds any more (a device taken off the list) age too,
  // once a bucket's time, so that what they hold leaves with the day.
  if (timeMs - agedAt_ >= limits_.bucketMs) {
    // Measured from agedAt_, which the first read set, so the sweep over all series runs at most
    // once per bucket period of incoming times.
    agedAt_ = timeMs;
    for (TSeries& s : series_) Age(s, time);
  }
}

void TTrendModel::Push(TSeries& s, uint32_t time, float value) {
  // A sample at the same time as the last one is kept; only an earlier one is dropped.
  if (!s.recent.empty() && time < s.recent.back().time) return;
  s.recent.push_back({time, value});
  Age(s, time);
}

// With the defaults and now at 3,700,000 ms, fullSince is 100,000, so samples before 100 s fold
// into buckets, as do the oldest whenever more than maxFullSamples are held; a bucket goes once
// its end, start plus bucketMs, is no later than now minus historyMs.
void TTrendModel::Age(TSeries& s, int64_t now) const {
  const int64_t fullSince = now - limits_.fullResolutionMs;
  while (!s.recent.empty() &&
         (static_cast<int64_t>(s.recent.front().time) < fullSince || s.recent.size() > limits_.maxFullSamples)) {
    Fold(s, s.recent.front());
    s.recent.pop_front();
  }
  const int64_t keptSince = now - limits_.historyMs;
  while (!s.buckets.empty() && static_cast<int64_t>(s.buckets.front().start) + limits_.bucketMs <= keptSince)
    s.buckets.pop_front();
}

void TTrendModel::Fold(TSeries& s, const TSample& sample) const {
  // Starts lie on a grid of bucketMs counted from the epoch: a sample at 95,000 with 30,000 ms
  // buckets goes to the bucket at 90,000.
  const auto start = static_cast<uint32_t>(sample.time - sample.time % limits_.bucketMs);
  // Samples fold oldest first, so one that belongs to a bucket already closed cannot occur.
  if (s.buckets.empty() || s.buckets.back().start != start) {
    s.buckets.push_back({start, 1, sample.value, sample.value, sample.value});
    return;
  }
  TBucket& b = s.buckets.back();
  ++b.count;
  b.min = std::min(b.min, sample.value);
  b.max = std::max(b.max, sample.value);
  // Running mean: a mean of 2 over one sample, taking a 4, becomes 2 + (4 − 2) / 2 = 3.
  b.mean += (sample.value - b.mean) / static_cast<float>(b.count);
}

void TTrendModel::Rebase(int64_t time) {
  // With the defaults and a time 2,147,483,648 ms past the epoch, delta is 2,057,483,648, rounded
  // down to 2,057,460,000, leaving the newest time at 90,023,648.
  int64_t delta = time - limits_.historyMs - limits_.fullResolutionMs - epoch_;
  delta -= delta % limits_.bucketMs;  // the buckets stay on their grid
  // When the kept span reaches back to the epoch itself, nothing moves.
  if (delta <= 0) return;
  for (TSeries& s : series_) {
    while (!s.recent.empty() && s.recent.front().time < delta) s.recent.pop_front();
    while (!s.buckets.empty() && s.buckets.front().start < delta) s.buckets.pop_front();
    for (TSample& x : s.recent) x.time -= static_cast<uint32_t>(delta);
    for (TBucket& b : s.buckets) b.start -= static_cast<uint32_t>(delta);
  }
  epoch_ += delta;
}

int64_t TTrendModel::FirstTime() const {
  int64_t first = std::numeric_limits<int64_t>::max();
  for (const TSeries& s : series_) {
    // A series' buckets are older than its recent samples, so its first bucket, when there is one,
    // is its oldest time.
    if (!s.buckets.empty())
      first = std::min(first, Absolute(s.buckets.front().start));
    else if (!s.recent.empty())
      first = std::min(first, Absolute(s.recent.front().time));
  }
  // With no data held this falls back to the newest time, 0 before the first read.
  return first == std::numeric_limits<int64_t>::max() ? lastTime_ : first;
}

std::vector<TTrendPoint> TTrendModel::Points(int series, int64_t from, int64_t to, int pixels) const {
  std::vector<TTrendPoint> out;
  if (series < 0 || series >= SeriesCount() || to <= from) return out;
  const TSeries& s = series_[static_cast<size_t>(series)];
  pixels = std::max(pixels, 1);
  const int64_t span = to - from;
  const int64_t bucketMs = limits_.bucketMs;

  // The stretch of the buckets and samples inside [from, to].
  const auto bucketBegin = std::lower_bound(s.buckets.begin(), s.buckets.end(), from,
                                            [&](const TBucket& b, int64_t t) { return Absolute(b.start) + bucketMs <= t; });
  // The end bounds take buckets and samples at or before to.
  const auto bucketEnd = std::upper_bound(bucketBegin, s.buckets.end(), to,
                                          [&](int64_t t, const TBucket& b) { return t < Absolute(b.start); });
  const auto sampleBegin = std::lower_bound(s.recent.begin(), s.recent.end(), from,
                                            [&](const TSample& x, int64_t t) { return Absolute(x.time) < t; });
  const auto sampleEnd = std::upper_bound(sampleBegin, s.recent.end(), to,
                                          [&](int64_t t, const TSample& x) { return t < Absolute(x.time); });
  const size_t buckets = static_cast<size_t>(bucketEnd - bucketBegin);
  const size_t samples = static_cast<size_t>(sampleEnd - sampleBegin);
  const size_t fits = 2 * static_cast<size_t>(pixels);

  // At 800 pixels up to 1,600 points are drawn unreduced: two per bucket and one per sample.
  if (2 * buckets + samples <= fits) {
    out.reserve(2 * buckets + samples);
    for (auto b = bucketBegin; b != bucketEnd; ++b) {
      TStretch one;
      one.Take(Absolute(b->start), b->min, Absolute(b->start) + bucketMs / 2, b->max);
      one.EmitTo(out);
    }
    for (auto x = sampleBegin; x != sampleEnd; ++x) out.push_back({Absolute(x->time), x->value});
    return out;
  }

  out.reserve(fits);
  TStretch stretch;
  int64_t pixel = -1;
  auto take = [&](int64_t at, double low, int64_t maxAt, double high) {
    // Times before from, such as a straddling bucket's start, map to pixel 0, and a time at to
    // maps to the last pixel; from 0 to 60,000 over 600 pixels, time 30,050 is pixel 300.
    const int64_t p = std::min<int64_t>((std::max(at, from) - from) * pixels / span, pixels - 1);
    // Buckets come first and then samples, each in time order, so the pixel index moves forward
    // and each flush closes one pixel's stretch.
    if (p != pixel) {
      stretch.EmitTo(out);
      pixel = p;
    }
    stretch.Take(at, low, maxAt, high);
  };
  for (auto b = bucketBegin; b != bucketEnd; ++b)
    take(Absolute(b->start), b->min, Absolute(b->start) + bucketMs / 2, b->max);
  for (auto x = sampleBegin; x != sampleEnd; ++x) take(Absolute(x->time), x->value, Absolute(x->time), x->value);
  stretch.EmitTo(out);
  return out;
}

std::optional<double> TTrendModel::ValueAt(int series, int64_t time, int64_t maxAgeMs) const {
  // The recent samples are searched first, and the buckets only when time lies before every recent
  // sample.
  if (series < 0 || series >= SeriesCount() || time < epoch_) return std::nullopt;
  const TSeries& s = series_[static_cast<size_t>(series)];
  const auto after = std::upper_bound(s.recent.begin(), s.recent.end(), time,
                                      [&](int64_t t, const TSample& x) { return t < Absolute(x.time); });
  if (after != s.recent.begin()) {
    const TSample& x = *(after - 1);
    if (time - Absolute(x.time) <= maxAgeMs) return x.value;
    return std::nullopt;
  }
  const auto bucket = std::upper_bound(s.buckets.begin(), s.buckets.end(), time,
                                       [&](int64_t t, const TBucket& b) { return t < Absolute(b.start); });
  if (bucket == s.buckets.begin()) return std::nullopt;
  const TBucket& b = *(bucket - 1);
  // A bucket's mean holds for at least a whole bucket after its start: with 30,000 ms buckets and
  // maxAgeMs 1,000, a time 15,000 ms after the start still gets the mean.
  if (time - Absolute(b.start) < std::max(maxAgeMs, limits_.bucketMs)) return b.mean;
  return std::nullopt;
}

size_t TTrendModel::MemoryBytes() const {
  // Counts element sizes and the column strings' capacity, without the deques' own block overhead.
  size_t bytes = series_.capacity() * sizeof(TSeries);
  for (const TSeries& s : series_)
    bytes += s.recent.size() * sizeof(TSample) + s.buckets.size() * sizeof(TBucket) + s.info.column.capacity();
  return bytes;
}

}  // namespace morvell
