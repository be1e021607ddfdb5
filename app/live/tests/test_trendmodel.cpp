// The trend model on a fake clock: a day of reads at four a second keeps
// its memory bound, the last hour exact and every older bucket's min and
// max right; a day's window draws from no more points than pixels allow.
#include "live/trendmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace morvell;

namespace {

constexpr int64_t kStart = 1'800'000'000'000;  // ms since the epoch, a whole 30 s
constexpr int64_t kStepMs = 250;               // four reads a second
constexpr int64_t kDayMs = 24 * 3600 * 1000;
constexpr int64_t kHourMs = 3600 * 1000;

// A current that wanders, in steps a float holds exactly.
float CurrentAt(int64_t i) { return static_cast<float>((i * 37) % 1000) / 4.0f; }
float VoltageAt(int64_t i) { return 220.0f + static_cast<float>(i % 16) / 8.0f; }

std::vector<TReadingColumn> Read(int64_t i) {
  TReadingColumn current;
  current.name = "I_A";
  current.unit = "A";
  current.number = CurrentAt(i);
  TReadingColumn voltage;
  voltage.name = "U_A";
  voltage.unit = "V";
  voltage.number = VoltageAt(i);
  TReadingColumn time;  // text columns are not drawn
  time.name = "stamp";
  time.kind = TColumnKind::Text;
  return {current, voltage, time};
}

class TrendDay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    model_ = new TTrendModel;
    for (int64_t i = 0; i * kStepMs < kDayMs; ++i) model_->Add(kStart + i * kStepMs, 3, 7, Read(i));
  }
  static void TearDownTestSuite() { delete model_; }
  static TTrendModel* model_;
  static constexpr int64_t kReads = kDayMs / kStepMs;
  static int64_t Last() { return kStart + (kReads - 1) * kStepMs; }
};
TTrendModel* TrendDay::model_ = nullptr;

}  // namespace

TEST_F(TrendDay, KeepsOnlyPlottableSeriesWithTheirUnits) {
  ASSERT_EQ(model_->SeriesCount(), 2);
  const int current = model_->Find(3, 7, "I_A");
  ASSERT_GE(current, 0);
  EXPECT_STREQ(model_->Info(current).unit, "A");
  EXPECT_EQ(model_->Find(3, 7, "stamp"), -1);
  EXPECT_EQ(model_->Find(3, 8, "I_A"), -1);
  EXPECT_EQ(model_->LastTime(), Last());
}

TEST_F(TrendDay, MemoryStaysBounded) {
  const TTrendLimits& limits = model_->Limits();
  // Per series: an hour of samples and a day of buckets, 8 and 20 bytes each.
  const size_t perSeries = limits.maxFullSamples * 8 + static_cast<size_t>(limits.historyMs / limits.bucketMs + 2) * 20;
  EXPECT_LE(model_->MemoryBytes(), 2 * perSeries + 4096);
  EXPECT_GE(model_->FirstTime(), Last() - limits.historyMs - limits.bucketMs);
}

TEST_F(TrendDay, TheLastHourIsExact) {
  const int current = model_->Find(3, 7, "I_A");
  const int64_t from = Last() - kHourMs + kStepMs;
  const auto points = model_->Points(current, from, Last(), 1 << 20);
  ASSERT_EQ(static_cast<int64_t>(points.size()), kHourMs / kStepMs);
  for (size_t k = 0; k < points.size(); ++k) {
    const int64_t i = (from - kStart) / kStepMs + static_cast<int64_t>(k);
    ASSERT_EQ(points[k].time, kStart + i * kStepMs);
    ASSERT_EQ(points[k].value, CurrentAt(i)) << k;
  }
  EXPECT_EQ(model_->ValueAt(current, Last() + 100, 1000), CurrentAt(kReads - 1));
  EXPECT_EQ(model_->ValueAt(current, Last() - 100, 1000), CurrentAt(kReads - 2));
}

TEST_F(TrendDay, EveryBucketBeyondTheHourHoldsItsMinAndMax) {
  const int current = model_->Find(3, 7, "I_A");
  const int64_t bucketMs = model_->Limits().bucketMs;
  // What each 30 s stretch older than the hour held.
  std::map<int64_t, std::pair<float, float>> expected;
  for (int64_t i = 0; i < kReads; ++i) {
    const int64_t t = kStart + i * kStepMs;
    if (t >= Last() - kHourMs - bucketMs) break;
    const int64_t start = t - (t - kStart) % bucketMs;
    auto [it, added] = expected.try_emplace(start, CurrentAt(i), CurrentAt(i));
    it->second.first = std::min(it->second.first, CurrentAt(i));
    it->second.second = std::max(it->second.second, CurrentAt(i));
  }
  // Unaggregated: each bucket gives its min at its start and its max half way.
  const auto points = model_->Points(current, kStart, Last() - kHourMs - bucketMs, 1 << 20);
  std::map<int64_t, std::pair<float, float>> got;
  for (const TTrendPoint& p : points) {
    const int64_t start = p.time - (p.time - kStart) % bucketMs;
    auto [it, added] = got.try_emplace(start, static_cast<float>(p.value), static_cast<float>(p.value));
    it->second.first = std::min(it->second.first, static_cast<float>(p.value));
    it->second.second = std::max(it->second.second, static_cast<float>(p.value));
  }
  ASSERT_GT(got.size(), 2500u);
  for (const auto& [start, range] : got) {
    const auto it = expected.find(start);
    ASSERT_NE(it, expected.end()) << start;
    EXPECT_EQ(range, it->second) << start;
  }
}

TEST_F(TrendDay, ADaysWindowDrawsAsManyPointsAsPixels) {
  for (int pixels : {300, 1000, 1920}) {
    const auto points = model_->Points(model_->Find(3, 7, "U_A"), Last() - kDayMs, Last(), pixels);
    EXPECT_LE(points.size(), 2u * static_cast<size_t>(pixels)) << pixels;
    EXPECT_GE(points.size(), static_cast<size_t>(pixels)) << pixels;
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                               [](const TTrendPoint& a, const TTrendPoint& b) { return a.time < b.time; }));
    // The voltage's whole range is still seen.
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](const TTrendPoint& a, const TTrendPoint& b) { return a.value < b.value; });
    EXPECT_EQ(low->value, 220.0);
    EXPECT_EQ(high->value, 221.875);
  }
}

TEST(TrendModel, SamplesGoingBackAndGapsAreNotDrawnAsValues) {
  TTrendModel model;
  model.Add(10'000, 1, 1, Read(1));
  model.Add(9'000, 1, 1, Read(2));  // older than the last: dropped
  model.Add(20'000, 1, 1, Read(3));
  const int current = model.Find(1, 1, "I_A");
  EXPECT_EQ(model.Points(current, 0, 30'000, 100).size(), 2u);
  EXPECT_EQ(model.ValueAt(current, 15'000, 10'000), CurrentAt(1));
  EXPECT_FALSE(model.ValueAt(current, 15'000, 1'000).has_value());
  EXPECT_FALSE(model.ValueAt(current, 5'000, 10'000).has_value());
}

TEST(TrendModel, ADeviceNoLongerReadLetsItsSamplesGoWithTheDay) {
  TTrendModel model;
  // Device 1 is read for two hours, then taken off the list; device 2 goes on.
  int64_t i = 0;
  for (; i * kStepMs < 2 * kHourMs; ++i) {
    model.Add(kStart + i * kStepMs, 1, 1, Read(i));
    model.Add(kStart + i * kStepMs, 1, 2, Read(i));
  }
  const int gone = model.Find(1, 1, "I_A");
  const int64_t removedAt = kStart + i * kStepMs;
  const size_t whileRead = model.MemoryBytes();
  // An hour on, its last hour has folded into buckets and still draws.
  for (; kStart + i * kStepMs < removedAt + kHourMs + kHourMs / 2; ++i) model.Add(kStart + i * kStepMs, 1, 2, Read(i));
  EXPECT_FALSE(model.Points(gone, removedAt - kHourMs, removedAt, 100).empty());
  EXPECT_LT(model.MemoryBytes(), whileRead);
  // A day on, nothing of it is held.
  for (; kStart + i * kStepMs < removedAt + kDayMs + kHourMs; i += 4) model.Add(kStart + i * kStepMs, 1, 2, Read(i));
  EXPECT_TRUE(model.Points(gone, kStart, model.LastTime(), 100).empty());
  EXPECT_EQ(model.Find(1, 1, "I_A"), gone);  // the series keeps its place for the windows that show it
}
