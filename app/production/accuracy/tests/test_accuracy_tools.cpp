// The accuracy tools: percentages, report lines, the phase log's run,
// lines and file name; the comparison on the simulated line.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "devicelinetest.h"
#include "production/accuracy/accuracyrules.h"
#include "production/accuracy/accuracytexts.h"
#include "production/accuracy/comparison.h"
#include "production/accuracy/phaselog.h"

namespace morvell {
namespace {

using testing::DeviceLineTest;

// Each case divides the first value by the second as a percentage with one decimal, for example
// 5.1 / 5 gives 102.0 and 0.5 / 3 gives 16.7; a zero reference gives two spaces instead of a
// number.
TEST(AccuracyRules, PercentagesAndTheReport) {
  const struct {
    double tested, reference;
    const char* text;
  } cases[] = {{5.1, 5, "102.0"}, {1, 0, "  "}, {-2, 4, "-50.0"}, {0.5, 3, "16.7"}};
  for (const auto& c : cases) EXPECT_EQ(PercentText(c.tested, c.reference), QString::fromUtf8(c.text)) << c.tested;

  TSensorType id{};
  id.model = 0x4710;
  id.variant = 0x17;
  id.inputType = 3;
  id.supplyKind = 1;
  id.serial = 1234;
  TDeviceAverages d;
  // The 13 values go four to a phase at 4 * phase + quantity, with the frequency last: v[0], v[4]
  // and v[8] are the currents (5.0123, 5.0000, 5.0000 in the report), and v[3], v[7] and v[11] are
  // the reactive powers (10, 10, -10).
  d.v = {5.01234, 57.7, 288.5, 10, 5, 57.7, 288.5, 10, 5, 57.7, 288.5, -10, 50};
  // The identity shows the model and variant in hex, then the input type and supply kind, as
  // 4710-17-3.1. Address 5 appears as 0x5, and the time is day/month/year.
  const QStringList report = AveragedReport(id, 5, AveragedTexts(d), QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
  ASSERT_EQ(report.size(), 8);
  EXPECT_EQ(report[0], "13/12/2026 09:05:07");
  EXPECT_EQ(report[1], QString::fromUtf8("Датчик:4710-17-3.1  Серийный номер:1234 Адрес:0x5"));
  EXPECT_EQ(report[2], " ");
  // The current line's word starts with the Latin T and o.
  EXPECT_EQ(report[3], QString::fromUtf8("To") + QString::fromUtf8("к: A=5.0123 B=5.0000 C=5.0000"));
  EXPECT_EQ(report[6], QString::fromUtf8("Мощность реактивная: A=10.00 B=10.00 C=-10.00"));
}

// Time passes only as the log waits.
class TFakeClock final : public TPhaseLogClock {
 public:
  // Time moves only inside WaitUntil, so the run takes no real time; each wait ends jitter_ ms
  // past the later of now and the deadline.
  double NowMs() override { return now_; }
  void WaitUntil(double deadline) override { now_ = std::max(now_, deadline) + jitter_; }
  double now_ = 1000, jitter_ = 0;
};

// A run of 10 s at 200 ms from 1000 ms makes 50 calls. The third call gives no value, so 49
// readings are kept. The 0.5 ms jitter on each wait makes the longest gap between starts 200.5 ms.
TEST(PhaseLog, RunLengthGapLinesAndName) {
  TFakeClock clock;
  std::atomic<bool> stop{false};
  int reads = 0;
  const TPhaseLogRead read = [&]() -> std::optional<std::vector<double>> {
    if (++reads == 3) return std::nullopt;  // a failed reading is skipped
    return std::vector<double>{1.5};
  };
  clock.jitter_ = 0.5;
  const TPhaseLogRun run = RunPhaseLog(read, 200, 10, stop, clock);
  EXPECT_EQ(reads, 50);
  EXPECT_EQ(run.readings.size(), 49u);
  EXPECT_DOUBLE_EQ(run.longestGapMs, 200.5);

  const QByteArray header = PhaseLogHeader(TPhaseLogKind::Phase);
  // The phase header is tab-separated column names and ends, like every log line, with a tab, a
  // space and a newline.
  EXPECT_TRUE(header.startsWith(QByteArray("mI\xD0\x90\tmIB\tmIC\tmU\xD0\x90\t")));
  EXPECT_TRUE(header.contains("\t\xD0\xBCPrB\t\xD0\xBCPrC\t"));
  EXPECT_TRUE(header.endsWith("iPrC\t \n"));
  EXPECT_EQ(PhaseLogHeader(TPhaseLogKind::Frequency), QByteArray("\xD0\xA7\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD1\x82\xD0\xB0\t \n"));
  // Each value is printed with three decimals and followed by a tab.
  EXPECT_EQ(PhaseLogLine({1.5, -2}), QByteArray("1.500\t-2.000\t \n"));
  // The date and time are day, month, year, hour, minute and second, two digits each except the
  // year, joined by underscores.
  EXPECT_EQ(PhaseLogFileName(TPhaseLogKind::Phase, QDateTime(QDate(2008, 3, 5), QTime(14, 2, 9))),
            "PhaseLog05_03_2008_14_02_09.txt");
  // A path in a folder that does not exist cannot be written, so the write reports false.
  EXPECT_FALSE(WritePhaseLog("/nonexistent-folder/x.txt", TPhaseLogKind::Frequency, run));
}

// Two simulated transducers on one line: address 1 at load 0.51 and address 5 at load 0.5.
class Comparison : public DeviceLineTest {
 protected:
  std::string seed() const override {
    return "[transducer]\naddress = 1\nload = 0.51\nmoving = off\n"
           "[transducer]\naddress = 5\nload = 0.5\nmoving = off\n";
  }
};

TEST_F(Comparison, TheHigherAddressIsTheReference) {
  TFoundDevice a, b;
  a.address = 1;
  b.address = 5;
  // The higher address wins whichever argument it is given in.
  EXPECT_EQ(ChooseReference(a, b).first.address, 5);
  EXPECT_EQ(ChooseReference(b, a).first.address, 5);
  b.address = 1;
  b.serial = 7;
  // With equal addresses the first argument is chosen, shown by its serial differing from b's.
  EXPECT_EQ(ChooseReference(a, b).first.serial, a.serial);  // equal: the first found
  const auto r = ReadComparison(handle_, 5, handle_, 1);
  ASSERT_TRUE(r);
  // 102.0 is the load ratio 0.51 / 0.5, so the tested side is address 1 and the reference is
  // address 5.
  EXPECT_EQ(PercentText(r->tested.Current(0), r->reference.Current(0)), "102.0");
  // No transducer answers at address 9, so the comparison gives no result.
  EXPECT_FALSE(ReadComparison(handle_, 9, handle_, 1));
}

}  // namespace
}  // namespace morvell
