// The fault curve engine against the simulated line: capacities by buffer
// count, whole blocks, marker normalisation, a buffer read back to its
// fault with the first-block flag where it belongs, retries, a stop between
// blocks, the state that forbids a read, resuming the recording, and the
// report and CSV files.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "core/scriptedmessageservice.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "journals/curvereader.h"
#include "journals/curvetexts.h"
#include "devicelinetest.h"
#include "sim_line.h"

using namespace morvell;

namespace {

// Must match the address in the seed, or the reader talks to nobody.
constexpr int kAddress = 7;
// Command code of the curve read; CurveRequests filters on it, and the fault strings name it as
// cmd=35.
constexpr uint8_t kReadCurve = 35;

// Subclasses override only state(), so each of them runs the same transducer in a busy or stopped
// recording state.
class CurveLine : public morvell::testing::DeviceLineTest {
 protected:
  // Two buffers of 1092 blocks; the device records into buffer 1, buffer 0
  // is stopped; 40 records follow each fault.
  virtual std::string state() const { return "sensor_state = 00 00 01 01 00\n"; }
  // seed() calls state() through the virtual, so a subclass's override replaces the state line.
  std::string seed() const override {
    return "[transducer]\naddress = 7\nvariant = 0x17\nversion = 23\ninput = 5\nload = 0.5\ncurve = 1\n"
           "curve_buffers = 2\ncurve_after_fault = 40\n" +
           state();
  }
  void SetUp() override {
    DeviceLineTest::SetUp();
    // After a fatal failure in the base setup handle_ cannot be used, so the reader is not pointed
    // at it.
    if (HasFatalFailure()) return;
    reader_.SetDevice(handle_, kAddress);
  }
  // Collects the first nine parameter bytes of each logged read-curve request, in the order sent.
  // copy_n reads nine bytes, so each such request must carry at least nine.
  std::vector<std::array<uint8_t, 9>> CurveRequests() {
    std::vector<std::array<uint8_t, 9>> out;
    for (const auto& r : sim().requests())
      if (r.command == kReadCurve) {
        std::array<uint8_t, 9> p{};
        std::copy_n(r.params.begin(), 9, p.begin());
        out.push_back(p);
      }
    return out;
  }
  // Every pause and status is recorded. sleep returns true so the read goes on; a false return is
  // how a stop is asked for, as StopEndsTheReadBetweenBlocks shows.
  TEngineContext Steps() {
    TEngineContext steps;
    steps.sleep = [this](int ms) {
      pauses_.push_back(ms);
      return true;
    };
    steps.activity = [this](const QString& s) { statuses_.push_back(s); };
    return steps;
  }

  TCurveReader reader_;
  std::vector<int> pauses_;
  std::vector<QString> statuses_;
};

}  // namespace

// Zero and one buffers both give 43680 records, and more buffers divide that capacity: 43680 / 2 =
// 21840, and 43680 / 8 = 5460.
TEST(CurveRules, CapacityBlocksAndLimits) {
  const std::pair<int, int> capacities[] = {{0, 43680}, {1, 43680}, {2, 21840}, {3, 14560}, {4, 10920}, {8, 5460}};
  for (auto [buffers, records] : capacities) EXPECT_EQ(CurveCapacity(buffers), records) << buffers;
  // A block is 20 records, rounded down: 99 gives 4, 100 gives 5, 43680 gives 2184.
  const std::pair<int, int> blocks[] = {{80, 4}, {95, 4}, {99, 4}, {100, 5}, {43680, 2184}, {0, 0}};
  for (auto [records, count] : blocks) EXPECT_EQ(CurveBlocks(records), count) << records;
  // The record count is held between 80 and 43680, and the buffer number between 0 and 7.
  EXPECT_EQ(ClampRecordCount(10), 80);
  EXPECT_EQ(ClampRecordCount(50000), 43680);
  EXPECT_EQ(ClampRecordCount(500), 500);
  EXPECT_EQ(ClampBufferNumber(-3), 0);
  EXPECT_EQ(ClampBufferNumber(9), 7);
}

// The marker is bit 14 of the little-endian first word. It counts as a marker only when it differs
// from the sign bit 15, and is then set equal to it: 0x41A3 becomes 0x01A3 and 0xBE5D becomes
// 0xFE5D. When the bits agree, as in 0xC000, nothing changes.
TEST(CurveRules, MarkerBitIsMadeEqualToTheSignBit) {
  struct Case {
    uint16_t in, out;
    bool marker;
  };
  const Case cases[] = {{0x4000, 0x0000, true},  {0x41A3, 0x01A3, true},  {0xBE5D, 0xFE5D, true},
                        {0x01A3, 0x01A3, false}, {0xFE5D, 0xFE5D, false}, {0xC000, 0xC000, false}};
  for (const auto& c : cases) {
    // A 12-byte sample: the marked word in bytes 0 and 1, a neighbouring value in bytes 2 and 3
    // that must stay untouched.
    uint8_t sample[12] = {static_cast<uint8_t>(c.in & 0xFF), static_cast<uint8_t>(c.in >> 8), 0x34, 0x12};
    EXPECT_EQ(TakeCurveMarker(sample), c.marker) << std::hex << c.in;
    EXPECT_EQ(sample[0] | (sample[1] << 8), c.out) << std::hex << c.in;
    EXPECT_EQ(sample[2], 0x34);  // the current is left alone
  }
}

TEST_F(CurveLine, BufferCountAndAReadOfTheBufferRecordingNow) {
  std::optional<int> buffers;
  EXPECT_TRUE(reader_.ReadBufferCount(buffers).ok);
  EXPECT_EQ(buffers, 2);
  // Asking for 95 records of buffer 1 yields four whole blocks, 80 samples.
  const TCurveReadResult r = reader_.Read(95, 1, Steps());
  ASSERT_TRUE(r.outcome.ok);
  EXPECT_TRUE(r.outcome.messages.empty());
  // 95 records are four whole blocks: 80 samples, the last of the buffer;
  // its fault lies 40 samples before the end.
  ASSERT_EQ(r.data.Count(), 80);
  EXPECT_EQ(r.data.raw.size(), 80u * 12);
  // markers lists the sample index where a marker was taken: 80 samples minus the 40 after the
  // fault gives 40.
  EXPECT_EQ(r.data.markers, std::vector<int>{40});
  const auto requests = CurveRequests();
  ASSERT_EQ(requests.size(), 4u);
  for (size_t i = 0; i < requests.size(); ++i) {
    // The first two parameters, little-endian, count the blocks still to read: 4, 3, 2, 1.
    EXPECT_EQ(requests[i][0] | (requests[i][1] << 8), 4 - static_cast<int>(i));  // blocks still to read
    // Only the first request on the buffer being recorded carries this flag.
    EXPECT_EQ(requests[i][2], i == 0 ? 1 : 0);                                   // first block of the current buffer
    EXPECT_EQ(requests[i][3], 1);
  }
  // Nominal 220 V peaks at 311 V; half of 5 A at 3.5 A before the fault, phase
  // A at 1.65 times that after it.
  double voltagePeak = 0, currentBefore = 0, currentAfter = 0;
  // Peaks of voltage B and current A are collected, with current split at the marker index 40.
  for (int i = 0; i < r.data.Count(); ++i) {
    const TRealCurve& v = r.data.values[i];
    voltagePeak = std::max(voltagePeak, std::abs(v.voltageB));
    (i < 40 ? currentBefore : currentAfter) = std::max(i < 40 ? currentBefore : currentAfter, std::abs(v.currentA));
  }
  // A 220 V RMS sine peaks at 220 × √2 ≈ 311 V.
  EXPECT_NEAR(voltagePeak, 311, 4);
  // Half of 5 A is 2.5 A RMS, which peaks at about 3.54 A.
  EXPECT_NEAR(currentBefore, 3.54, 0.1);
  EXPECT_NEAR(currentAfter, 3.54 * 1.65, 0.15);
  // The marker sample's voltage is an ordinary one after normalisation.
  EXPECT_LT(std::abs(r.data.values[40].voltageA), 320);
  EXPECT_EQ(statuses_.front(), Utf8(curvetexts::kReading));
  EXPECT_EQ(statuses_.back(), Utf8(curvetexts::kOk));
  // One 10 ms pause per block read, four blocks.
  EXPECT_EQ(pauses_, (std::vector<int>{10, 10, 10, 10}));
  ASSERT_TRUE(r.extended.has_value());
  // The read also returns the extended state; its stopped-buffers byte has bit 0 set for buffer 0,
  // which the fixture's state stops.
  EXPECT_EQ((*r.extended)[kExtendedStoppedBuffers], 0x01);
}

// Buffer 0 is not the one being recorded, so no request carries the first-block flag. 200 records
// are 10 whole blocks, and all 200 are kept.
TEST_F(CurveLine, AStoppedBufferIsReadWithoutTheFirstBlockFlag) {
  const TCurveReadResult r = reader_.Read(200, 0, Steps());
  ASSERT_TRUE(r.outcome.ok);
  EXPECT_EQ(r.data.Count(), 200);
  for (const auto& p : CurveRequests()) EXPECT_EQ(p[2], 0);
}

// Two silent tries recover within the retries, and three exhaust them and fail the read. Each
// retry shows the retry status once.
TEST_F(CurveLine, FailedTriesAreRepeatedUpToThree) {
  struct Case {
    const char* fault;
    bool ok;
    int retries;
  };
  const Case cases[] = {{"silence times=2 cmd=35 after=1", true, 2}, {"silence times=3 cmd=35 after=2", false, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // Statuses are cleared and faults removed around each case, so counts and faults never leak
    // into the next.
    statuses_.clear();
    sim().injectFault(kAddress, c.fault);
    const TCurveReadResult r = reader_.Read(80, 1, Steps());
    sim().clearFaults(kAddress);
    EXPECT_EQ(r.outcome.ok, c.ok);
    EXPECT_EQ(std::count(statuses_.begin(), statuses_.end(), Utf8(curvetexts::kRetry)), c.retries);
    EXPECT_EQ(statuses_.back(), Utf8(c.ok ? curvetexts::kOk : curvetexts::kError));
    if (!c.ok) {
      // A failed read reports itself through the final status only, with no messages and no
      // values.
      EXPECT_TRUE(r.outcome.messages.empty());  // the status says it
      EXPECT_TRUE(r.data.values.empty());
    }
  }
}

// sleep is called after each block; returning false on its second call stops the read. Only two
// requests go out, and the read fails with no message and the error status.
TEST_F(CurveLine, StopEndsTheReadBetweenBlocks) {
  TEngineContext steps = Steps();
  int blocks = 0;
  steps.sleep = [&blocks](int) { return ++blocks < 2; };  // stopped while waiting after the second block
  const TCurveReadResult r = reader_.Read(400, 1, steps);
  EXPECT_FALSE(r.outcome.ok);
  EXPECT_TRUE(r.outcome.messages.empty());
  EXPECT_EQ(CurveRequests().size(), 2u);
  EXPECT_EQ(statuses_.back(), Utf8(curvetexts::kError));
}

class BusyCurveLine : public CurveLine {
  std::string state() const override { return "sensor_state = 00 40 01 00 00\n"; }
};

// The busy state refuses the read before any curve request is sent. Buffer 8, refused on its own
// in BufferNumberAboveSevenIsRefused, also gets the busy text here, so the state is checked before
// the buffer.
TEST_F(BusyCurveLine, AnotherReaderForbidsTheRead) {
  const TCurveReadResult r = reader_.Read(80, 1, Steps());
  EXPECT_FALSE(r.outcome.ok);
  EXPECT_EQ(r.outcome.Texts(), std::vector<QString>{Utf8(curvetexts::kBusy)});
  EXPECT_TRUE(CurveRequests().empty());
  // The state is asked before the buffer.
  EXPECT_EQ(reader_.Read(80, 8, Steps()).outcome.Texts(), std::vector<QString>{Utf8(curvetexts::kBusy)});
}

// Read refuses buffers above 7 without sending anything, unlike ClampBufferNumber, which would
// turn 9 into 7.
TEST_F(CurveLine, BufferNumberAboveSevenIsRefused) {
  const TCurveReadResult r = reader_.Read(80, 8, Steps());
  EXPECT_FALSE(r.outcome.ok);
  EXPECT_EQ(r.outcome.Texts(), std::vector<QString>{Utf8(curvetexts::kBadBuffer)});
  EXPECT_TRUE(CurveRequests().empty());
}

class StoppedCurveLine : public CurveLine {
  std::string state() const override { return "sensor_state = 00 80 01 03 00\n"; }
};

// The first Resume's write is ignored once, so the state read after it still shows recording
// stopped and Resume fails. The second takes effect and returns an Information message, a state
// with the stop flag clear and the extended state.
TEST_F(StoppedCurveLine, ResumeIsCheckedByTheStateReadAfterIt) {
  std::vector<int> pauses;
  TEngineContext steps;
  steps.sleep = [&pauses](int ms) {
    pauses.push_back(ms);
    return true;
  };
  sim().injectFault(kAddress, "ignore-writes once cmd=36");
  TCurveResumeResult r = reader_.Resume(steps);
  EXPECT_FALSE(r.outcome.ok);
  EXPECT_EQ(r.outcome.Texts(), std::vector<QString>{Utf8(curvetexts::kResumeFailed)});

  r = reader_.Resume(steps);
  EXPECT_TRUE(r.outcome.ok);
  ASSERT_EQ(r.outcome.Texts(), std::vector<QString>{Utf8(curvetexts::kResumed)});
  EXPECT_EQ(r.outcome.messages[0].kind, TEngineMessageKind::Information);
  ASSERT_TRUE(r.state && r.extended);
  EXPECT_EQ((*r.state)[1] & kStateRecordingStopped, 0);
  EXPECT_EQ((*r.extended)[kExtendedStoppedBuffers], 0x03);
  // Two 500 ms pauses are taken across the two Resume calls.
  EXPECT_EQ(pauses, (std::vector<int>{500, 500}));
}

// The numbers are written while LC_NUMERIC is a comma locale, and both files must still use a
// point.
TEST(CurveFiles, ReportAndCsvAreWrittenInTheCLocale) {
  QTemporaryDir dir;
  const std::vector<TRealCurve> values = {{1.5, -2.25, 0, 311.125, -155.5, 0.000001}, {0, 0, 0, 0, 0, 0}};
  // The program runs in the user's locale; the files must not follow it.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns static storage that the next call may overwrite, so the previous name is
  // copied before the locale is changed.
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
  ASSERT_TRUE(WriteCurveReport(dir.filePath("Curve.txt"), values));
  ASSERT_TRUE(WriteCurveCsv(dir.filePath("curve.csv"), values));
  std::setlocale(LC_NUMERIC, saved.c_str());
  QFile report(dir.filePath("Curve.txt"));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  // The report has six tab-separated values with six decimals and LF endings. The CSV adds a
  // header, a zero-based row number and CRLF endings.
  EXPECT_EQ(report.readAll().toStdString(),
            "1.500000\t-2.250000\t0.000000\t311.125000\t-155.500000\t0.000001\n"
            "0.000000\t0.000000\t0.000000\t0.000000\t0.000000\t0.000000\n");
  QFile csv(dir.filePath("curve.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_EQ(csv.readAll().toStdString(),
            "N,Ia,Ib,Ic,Ua,Ub,Uc\r\n0,1.500000,-2.250000,0.000000,311.125000,-155.500000,0.000001\r\n"
            "1,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000\r\n");
  // A path whose directory does not exist makes the writer return false.
  EXPECT_FALSE(WriteCurveReport(dir.filePath("missing/Curve.txt"), values));
}
