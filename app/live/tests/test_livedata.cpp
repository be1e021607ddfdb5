// The live data cycle's logic: default masks, unpacking into the display
// record, the precise data reader, the protocol file, and the reading
// thread against the simulated line (the list changed while it reads, the
// pending command, the pause and a prompt stop).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "devices/transducer/data_blocks.h"
#include "io4710.h"
#include "live/displayrecord.h"
#include "live/livedata.h"
#include "live/livetexts.h"
#include "live/precisedata.h"
#include "live/readingthread.h"
#include "live/tutclog.h"
#include "sim_line.h"

using namespace morvell;
namespace simt = morvell::sim::transducer;

namespace {

// Only model, variant and version are set; every other field stays zero from value-initialisation.
TSensorType Identity(int variant, int version, uint16_t model = IO_MODEL_4710) {
  TSensorType t{};
  t.model = model;
  t.variant = static_cast<uint8_t>(variant);
  t.version = static_cast<uint8_t>(version);
  return t;
}

// Copies the same three fields into the simulator's identity so both sides describe one device.
simt::Identity SimIdentity(const TSensorType& t) {
  simt::Identity id;
  id.model = t.model;
  id.variant = t.variant;
  id.version = t.version;
  return id;
}

// A copy of a packed field (no reference may bind to it).
template <typename T>
T V(T value) {
  // EXPECT_EQ receives this temporary instead of the packed member itself.
  return value;
}

}  // namespace

// ---- default masks ---------------------------------------------------------

struct MaskCase {
  int variant, version;
  uint32_t forced, mask;
};

class DefaultMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DefaultMask, ByVariantAndVersion) {
  // Each case gives variant, version, forced mask and the mask expected back.
  const MaskCase& c = GetParam();
  EXPECT_EQ(DefaultDataMask(Identity(c.variant, c.version), c.forced), c.mask);
}

// Versions 19 and 20 of variant 0x05 give different masks, and the last case shows a nonzero
// forced mask returned as given.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultMask,
    ::testing::Values(MaskCase{0x05, 25, 0, 0x7EFFF}, MaskCase{0x05, 30, 0, 0xFEFFF}, MaskCase{0x05, 19, 0, 0x0EFFF},
                      MaskCase{0x05, 20, 0, 0x7EFFF}, MaskCase{0x03, 1, 0, 0x001FF}, MaskCase{0x04, 8, 0, 0x06BFF},
                      MaskCase{0x04, 7, 0, 0x00BFF}, MaskCase{0x18, 7, 0, 0x7EFFF}, MaskCase{0x21, 3, 0, 0x7EFFF},
                      MaskCase{0x06, 1, 0, 0x7EBFF}, MaskCase{0x17, 23, 0, 0x06FFF}, MaskCase{0x20, 1, 0, 0x00BFF},
                      MaskCase{0x05, 25, 0x1C3, 0x1C3}));

// Add with mask 0 takes the default and a nonzero mask is kept; a second Add of the same channel
// and address is refused. SetMask is stored as given, even 0, while defaultMask keeps 0x7EFFF.
TEST(DeviceList, MaskZeroChoosesTheDefaultAgainAndForcedMaskIsTakenAtAdd) {
  TReadingThread list;
  ASSERT_TRUE(list.Add(1, 5, Identity(0x05, 25), 0));
  ASSERT_TRUE(list.Add(1, 6, Identity(0x05, 30), 0x1FF));
  EXPECT_FALSE(list.Add(1, 5, Identity(0x05, 25), 0));
  EXPECT_EQ(list.Devices()[0].currentMask, 0x7EFFFu);
  EXPECT_EQ(list.Devices()[1].currentMask, 0x1FFu);
  list.SetMask(0xFF);
  EXPECT_EQ(list.Devices()[0].currentMask, 0xFFu);
  list.SetMask(0);
  EXPECT_EQ(list.Devices()[0].currentMask, 0u);
  EXPECT_EQ(list.Devices()[0].defaultMask, 0x7EFFFu);
}

TEST(DeviceList, HoldsThirtyTwoAndKeepsTheOrder) {
  TReadingThread list;
  // Fills addresses 0 up to kCapacity-1, then one more Add is refused.
  for (int a = 0; a < TReadingThread::kCapacity; ++a) ASSERT_TRUE(list.Add(1, a, Identity(0x17, 23), 0));
  EXPECT_FALSE(list.Add(1, 200, Identity(0x17, 23), 0));
  // Removing address 0 succeeds only once; the others keep their order, so address 1 comes first
  // and address 31 is at index 30.
  EXPECT_TRUE(list.Remove(1, 0));
  EXPECT_FALSE(list.Remove(1, 0));
  EXPECT_EQ(list.Devices().front().address, 1);
  EXPECT_EQ(list.Find(1, 31), 30);
}

// ---- unpacking ---------------------------------------------------------------

struct UnpackCase {
  int variant, version;
  uint16_t model;
  uint32_t mask;
};

class Unpack : public ::testing::TestWithParam<UnpackCase> {};

TEST_P(Unpack, SimulatorAnswerLandsInItsPlaces) {
  // Fills a simulator snapshot, lets the simulator encode it for the mask, then unpacks it into a
  // record prefilled with 0xCC so any byte left unwritten shows.
  const UnpackCase& c = GetParam();
  const TSensorType id = Identity(c.variant, c.version, c.model);
  simt::DataSnapshot s;
  s.instant[0] = {1.234, 220.5, 250.1, -40.2};
  s.instant[2] = {0.5, 57.7, 20.0, 3.0};
  s.integrated[1] = {2.0, 100.0, 180.0, 12.3};
  s.energies.activeConsumed = 12345.6;
  s.frequencyWord = 0xBEEF;
  s.analogWords = {0x1234, 0x0567};
  s.status.telecontrol = 0x0A;
  s.status.telesignal = 0x94;
  s.status.activeSetpoints = 0x8001;
  s.status.telecontrolLatch = 0x03;
  s.status.processors = {0x81, 0x42};
  s.stamp = 0x12345678;
  s.fraction = 0x80;
  const simt::ModelTraits traits(SimIdentity(id));
  // The setpoint bit is taken out of the mask before the simulator encodes the answer.
  const uint32_t mask = c.mask & ~kMaskSetpoints;
  const auto raw = simt::readData(mask, s, traits);
  // The encoded length must match what AnswerSize predicts for this mask and identity.
  ASSERT_EQ(static_cast<int>(raw.size()), AnswerSize(mask, id));

  TDisplayRecord r;
  std::memset(&r, 0xCC, sizeof r);
  ASSERT_TRUE(UnpackRecord(raw.data(), raw.size(), mask, id, r));
  // Values arrive as scaled integers: 1.234 as 1234, 220.5 as 2205, 250.1 as 2501, -40.2 as -402.
  EXPECT_EQ(V(r.phase[0].current), 1234);
  EXPECT_EQ(V(r.phase[0].voltage), 2205);
  EXPECT_EQ(V(r.phase[0].active), 2501);
  EXPECT_EQ(V(r.phase[0].reactive), -402);
  EXPECT_EQ(V(r.phase[2].voltage), 577);
  EXPECT_EQ(V(r.integrated[1].active), 1800);
  EXPECT_EQ(V(r.status.frequency), 0xBEEF);
  EXPECT_EQ(V(r.status.telecontrol), 0x0A);
  EXPECT_EQ(V(r.status.telesignal), 0x94);
  EXPECT_EQ(V(r.status.activeSetpoints), 0x8001);
  EXPECT_EQ(V(r.status.latch), 0x03);
  EXPECT_EQ(V(r.status.analog1), 0x1234);
  EXPECT_EQ(V(r.analog2), 0x0567);
  EXPECT_EQ(V(r.processors[0]), 0x81);
  EXPECT_EQ(V(r.processors[1]), 0x42);
  // The device timestamp goes to the form the device sends.
  if (!(mask & 0x400)) {
    EXPECT_EQ(V(r.stamp4[0]), 0);
    EXPECT_EQ(V(r.stamp5[0]), 0);
  } else if (AnswerSize(0x400, id) == 5) {
    uint32_t seconds;
    std::memcpy(&seconds, r.stamp5, 4);
    EXPECT_EQ(seconds, 0x12345678u);
    EXPECT_EQ(V(r.stamp5[4]), 0x80);
    EXPECT_EQ(V(r.stamp4[0]), 0);
  } else {
    uint32_t seconds;
    std::memcpy(&seconds, r.stamp4, 4);
    EXPECT_EQ(seconds, 0x12345678u);
    EXPECT_EQ(V(r.stamp5[0]), 0);
  }
  // Unused places are cleared.
  if (!(mask & 0x80000)) {
    EXPECT_EQ(V(r.powerFactor[3]), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, Unpack,
                         ::testing::Values(UnpackCase{0x17, 23, IO_MODEL_4710, 0x06FFF},
                                           UnpackCase{0x17, 22, IO_MODEL_4710, 0x06FFF},
                                           UnpackCase{0x18, 7, IO_MODEL_4710, 0x7EFFF},
                                           UnpackCase{0x05, 30, IO_MODEL_4710, 0xFEFFF},
                                           UnpackCase{0x05, 19, IO_MODEL_4710, 0x0EFFF},
                                           UnpackCase{0x21, 3, IO_MODEL_0517, 0x7EFFF},
                                           UnpackCase{0x04, 8, IO_MODEL_4710, 0x06BFF}));

TEST(Unpack, SumsAreSigned24BitOnTheNewerModelsAnd16BitOnTheOlder) {
  const uint8_t wide[6] = {0xFE, 0xFF, 0xFF, 0x40, 0x42, 0x0F};  // -2, 1000000
  TDisplayRecord r;
  // Mask 0x2000 answers 6 bytes on variant 0x18 version 7 and 4 bytes on variant 0x17 version 22.
  const TSensorType w = Identity(0x18, 7);
  ASSERT_EQ(AnswerSize(0x2000, w), 6);
  ASSERT_TRUE(UnpackRecord(wide, sizeof wide, 0x2000, w, r));
  EXPECT_EQ(V(r.sumActive), -2);
  EXPECT_EQ(V(r.sumReactive), 1000000);

  const uint8_t narrow[4] = {0x18, 0xFC, 0xE8, 0x03};  // -1000, 1000
  const TSensorType n = Identity(0x17, 22);
  ASSERT_EQ(AnswerSize(0x2000, n), 4);
  ASSERT_TRUE(UnpackRecord(narrow, sizeof narrow, 0x2000, n, r));
  EXPECT_EQ(V(r.sumActive), -1000);
  EXPECT_EQ(V(r.sumReactive), 1000);
}

TEST(Unpack, ShortAnswerIsRefused) {
  // Ten zero bytes are refused for mask 0x3 on variant 0x17 version 23.
  const uint8_t raw[10] = {};
  TDisplayRecord r;
  EXPECT_FALSE(UnpackRecord(raw, sizeof raw, 0x3, Identity(0x17, 23), r));
}

// ---- precise data ------------------------------------------------------------

struct PreciseCase {
  int variant, version;
  uint16_t model;
  uint8_t mask;
  int length;
};

class PreciseMask : public ::testing::TestWithParam<PreciseCase> {};

TEST_P(PreciseMask, ByModel) {
  const PreciseCase& c = GetParam();
  // MaskOf picks the precise mask from the identity; AnswerLength gives 36 bytes for 0x01, 60 for
  // 0x0F and 72 for 0x1F.
  const uint8_t mask = TAccuracyDataManager::MaskOf(Identity(c.variant, c.version, c.model));
  EXPECT_EQ(mask, c.mask);
  EXPECT_EQ(TAccuracyDataManager::AnswerLength(mask), c.length);
}

INSTANTIATE_TEST_SUITE_P(Table, PreciseMask,
                         ::testing::Values(PreciseCase{0x05, 25, IO_MODEL_4710, 0x0F, 60},
                                           PreciseCase{0x05, 29, IO_MODEL_4710, 0x1F, 72},
                                           PreciseCase{0x05, 19, IO_MODEL_4710, 0x01, 36},
                                           PreciseCase{0x21, 3, IO_MODEL_0517, 0x1F, 72},
                                           PreciseCase{0x18, 7, IO_MODEL_4710, 0x0F, 60}));

TEST(PreciseData, DecodesPartsInOrderAndTextsOutsideThePhasesAreZero) {
  std::vector<uint8_t> a;
  // Appends a value as three bytes, lowest first; a negative keeps its two's-complement low bytes.
  auto u24 = [&](int32_t v) {
    a.push_back(static_cast<uint8_t>(v));
    a.push_back(static_cast<uint8_t>(v >> 8));
    a.push_back(static_cast<uint8_t>(v >> 16));
  };
  // The answer is laid out as 12 three-byte phase values (36 bytes), then 9, 6 and 9 bytes, then
  // six two-byte values (12 bytes), 72 in all for mask 0x1F.
  for (int p = 0; p < 3; ++p) {
    u24(12345 + p);  // 1.2345 A
    u24(22050);      // 220.50 V
    u24(-150);       // -1.50 W
    u24(300);
  }
  for (int p = 0; p < 3; ++p) u24(38100);
  u24(10);
  u24(20);
  for (int p = 0; p < 3; ++p) u24(500);
  for (int16_t v : {-123, 50, 0, 1200, 1200, 1200}) {
    a.push_back(static_cast<uint8_t>(v));
    a.push_back(static_cast<uint8_t>(v >> 8));
  }
  ASSERT_EQ(static_cast<int>(a.size()), TAccuracyDataManager::AnswerLength(0x1F));
  TAccuracyDataManager m;
  m.Decode(a.data(), 0x1F);
  QString text;
  // Current(1) is phase 1's 12346, read as 1.2346 and shown with five decimals; LineVoltage(2)
  // reads 38100 as 381.0, and AngleUI(0) reads -123 as -12.3.
  EXPECT_DOUBLE_EQ(m.Current(1, &text), 1.2346);
  EXPECT_EQ(text, QStringLiteral("1.23460"));
  EXPECT_DOUBLE_EQ(m.ActivePower(0), -1.5);
  EXPECT_DOUBLE_EQ(m.LineVoltage(2), 381.0);
  EXPECT_DOUBLE_EQ(m.ZeroVoltage(), 0.2);
  EXPECT_NEAR(m.AngleUI(0), -12.3, 1e-9);
  // Phase 3 lies outside 0..2, so both the value and the text are zero.
  EXPECT_EQ(m.Voltage(3, &text), 0.0);
  EXPECT_EQ(text, QStringLiteral("0.00000"));
  // After Reset, the decoded values read zero.
  m.Reset();
  EXPECT_EQ(m.Current(1), 0.0);
}

// ---- protocol file -----------------------------------------------------------

TEST(TutcLog, WritesOnlyOnChangeStartingFromZero) {
  // Each line lists bits lowest first: outputs 0x05 read 1010, inputs 0x21 read 100001, and inputs
  // 0x20 read 000001.
  QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromUtf8(livetexts::kTutcFile));
  TTutcLog log(path);
  EXPECT_FALSE(log.Update(0, 0));   // unchanged from the initial zeros
  EXPECT_TRUE(log.Update(0x05, 0x21));
  EXPECT_FALSE(log.Update(0x05, 0x21));
  EXPECT_TRUE(log.Update(0x05, 0x20));
  // 0x15 keeps 0x05 in its four output bits and 0x60 keeps 0x20 in its six input bits, which equal
  // the last update, so nothing is written.
  EXPECT_FALSE(log.Update(0x15, 0x60));  // bits beyond the four outputs and six inputs do not count
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  // The expected prefix is the format text up to its first %.
  const QString first = QString::fromUtf8(livetexts::kTutcLine).section(QLatin1Char('%'), 0, 0);  // "ТУ-"
  EXPECT_TRUE(lines[0].startsWith(first + QStringLiteral("1010 TC-100001 "))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(first + QStringLiteral("1010 TC-000001 "))) << lines[1].toStdString();
}

// ---- the reading thread on the simulated line --------------------------------

namespace {

class Collector {
 public:
  // Notifies under the lock so a waiter in WaitStatuses sees every new status.
  void Status(int address, bool ok) {
    std::lock_guard lock(m_);
    statuses.emplace_back(address, ok);
    cv_.notify_all();
  }
  // Results never notify; tests read them only after waiting on statuses.
  void Result(const TReadResult& r) {
    std::lock_guard lock(m_);
    results.push_back(r);
  }
  // Waits (bounded) until `count` statuses came.
  bool WaitStatuses(size_t count, std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, limit, [&] { return statuses.size() >= count; });
  }
  std::vector<std::pair<int, bool>> Statuses() {
    std::lock_guard lock(m_);
    return statuses;
  }
  std::vector<TReadResult> Results() {
    std::lock_guard lock(m_);
    return results;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::pair<int, bool>> statuses;
  std::vector<TReadResult> results;
};

class ReadingLine : public morvell::sim::testing::SimLineTest {
 protected:
  // Addresses 1 and 3 are variant 0x17 version 23; address 2 is variant 0x18 version 7.
  std::string seed() const override {
    return "[transducer]\naddress = 1\nvariant = 0x17\nversion = 23\nload = 0.5\n"
           "[transducer]\naddress = 2\nvariant = 0x18\nversion = 7\n"
           "[transducer]\naddress = 3\nvariant = 0x17\nversion = 23\n";
  }
  void SetUp() override {
    SimLineTest::SetUp();
    // Each test opens its own channel on the simulator's port and closes it in TearDown.
    channel_ = comOpenDevice(sim().comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    ASSERT_NE(channel_, IO4710_NO_CHANNEL);
  }
  void TearDown() override {
    comCloseDevice(channel_);
    SimLineTest::TearDown();
  }
  // Reads the identity from the device itself, then lists it with mask 0, which takes the default.
  void List(TReadingThread& t, int address) {
    TSensorType id{};
    ASSERT_EQ(ipcGetType(channel_, address, &id), 1);
    ASSERT_TRUE(t.Add(channel_, address, id, 0));
  }
  io_handle_t channel_ = IO4710_NO_CHANNEL;
};

}  // namespace

TEST_F(ReadingLine, FirstDeviceRemovedWhileReadingLeavesTheOtherTwoRead) {
  TReadingThread t;
  for (int a : {1, 2, 3}) List(t, a);
  t.SetPause(0);
  Collector c;
  ASSERT_TRUE(t.Start([&](const TReadResult& r) { c.Result(r); }, [&](int a, bool ok) { c.Status(a, ok); }));
  // Waits for three statuses, then removes device 1 while reading goes on.
  ASSERT_TRUE(c.WaitStatuses(3));
  ASSERT_TRUE(t.Remove(channel_, 1));
  const size_t at = c.Statuses().size();
  // Six more statuses leave room for the pass under way to finish; the last four must be devices 2
  // and 3 only, two each, all successful.
  ASSERT_TRUE(c.WaitStatuses(at + 6));
  EXPECT_TRUE(t.Stop());
  const auto statuses = c.Statuses();
  // The pass under way may still read the first device; the next passes do not.
  std::vector<int> later;
  for (size_t i = statuses.size() - 4; i < statuses.size(); ++i) {
    later.push_back(statuses[i].first);
    EXPECT_TRUE(statuses[i].second);
  }
  EXPECT_EQ(std::count(later.begin(), later.end(), 1), 0);
  EXPECT_EQ(std::count(later.begin(), later.end(), 2), 2);
  EXPECT_EQ(std::count(later.begin(), later.end(), 3), 2);
  // The variant 0x18 device has phase tuning: its results carry the precise data.
  bool precise = false;
  // At least one result for address 2 must carry precise data with a positive first voltage.
  for (const TReadResult& r : c.Results())
    if (r.address == 2) precise = precise || (r.precise && r.preciseValues.voltage[0] > 0);
  EXPECT_TRUE(precise);
}

// The precise data (command 47) are read with the data only while their page is shown.
TEST_F(ReadingLine, PreciseDataOnlyWhenWanted) {
  TReadingThread t;
  List(t, 2);  // variant 0x18: phase tuning
  const TListedDevice device = t.Devices()[0];
  // The device must have a nonzero profileConstant for this test to hold.
  ASSERT_NE(device.identity.profileConstant, 0);
  for (const bool wanted : {false, true}) {
    SCOPED_TRACE(wanted);
    // Unwanted, no command 47 goes out and the result has no precise part; wanted, both appear.
    t.SetPreciseWanted(wanted);
    sim().clearRequests();
    TReadResult r;
    ASSERT_TRUE(t.ReadDevice(device, device.defaultMask, r));
    EXPECT_EQ(r.precise, wanted);
    const auto requests = sim().requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const auto& q) { return q.command == 47; }) > 0,
              wanted);
  }
}

// The data went out with the clear, but the read failed at its precise data:
// the clear goes again with the next read.
TEST_F(ReadingLine, PendingClearStaysWhenTheReadFailsAfterTheData) {
  TReadingThread t;
  List(t, 2);
  const TListedDevice device = t.Devices()[0];
  t.AddPending(kPendingClearLatchTU);
  // Silences device 2 once at command 47, after the data command already carried the clear; the
  // clear stays pending until a read succeeds in full.
  sim().injectFault(2, "silence once cmd=47");
  TReadResult r;
  EXPECT_FALSE(t.ReadDevice(device, device.defaultMask, r));
  EXPECT_EQ(t.Pending(), kPendingClearLatchTU);
  ASSERT_TRUE(t.ReadDevice(device, device.defaultMask, r));
  EXPECT_EQ(t.Pending(), 0);
}

TEST_F(ReadingLine, PendingLatchClearGoesWithTheNextReadAndSurvivesAFailedOne) {
  TReadingThread t;
  List(t, 1);
  // A nonzero latch makes the clear's effect visible after the read.
  sim().withTransducer(1, [](simt::Transducer& d) { d.status().telecontrolLatch = 0x05; });
  t.AddPending(kPendingClearLatchTU);
  sim().injectFault(1, "silence once");
  const TListedDevice device = t.Devices()[0];
  TReadResult r;
  EXPECT_FALSE(t.ReadDevice(device, device.defaultMask, r));
  EXPECT_EQ(t.Pending(), kPendingClearLatchTU);
  sim().clearRequests();
  ASSERT_TRUE(t.ReadDevice(device, device.defaultMask, r));
  EXPECT_EQ(t.Pending(), 0);
  const auto requests = sim().requests();
  ASSERT_FALSE(requests.empty());
  // The last request is the data read, carrying the pending command in parameter 8; afterwards the
  // device's latch reads 0.
  EXPECT_EQ(requests.back().command, kReadDataCommand);
  EXPECT_EQ(requests.back().params[8], kPendingClearLatchTU);
  // The setpoint bit never goes out.
  EXPECT_EQ(requests.back().params[1] & 0x10, 0);
  uint8_t latch = 0xFF;
  sim().withTransducer(1, [&](simt::Transducer& d) { latch = d.status().telecontrolLatch; });
  EXPECT_EQ(latch, 0);
  // The next read carries nothing.
  ASSERT_TRUE(t.ReadDevice(device, device.defaultMask, r));
  EXPECT_EQ(sim().requests().back().params[8], 0);
}

// A register clear goes with the next read of a device listed when it was
// asked, whichever of them that is; a device listed later never gets it, and
// a clear whose devices have all left the list is dropped and reported.
TEST_F(ReadingLine, PendingClearIsBoundToTheDevicesListedWhenAsked) {
  // The pending byte of the last data read (a device with precise data asks more after it).
  const auto PendingByte = [this] {
    const auto requests = sim().requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
      if (it->command == kReadDataCommand) return int(it->params[8]);
    return -1;
  };
  TReadingThread t;
  std::vector<int> dropped;
  t.SetPendingDropped([&](int command) { dropped.push_back(command); });
  // With nothing listed, AddPending returns false and queues nothing.
  EXPECT_FALSE(t.AddPending(kPendingClearLatchTU));  // nothing listed: nothing queued
  EXPECT_EQ(t.Pending(), 0);

  List(t, 1);
  List(t, 2);
  ASSERT_TRUE(t.AddPending(kPendingClearProcessorError));
  List(t, 3);
  TReadResult r;
  // Device 3 was listed after the clear was asked, so its read sends 0 and the clear stays
  // pending.
  const TListedDevice late = t.Devices()[2];
  sim().clearRequests();
  ASSERT_TRUE(t.ReadDevice(late, late.defaultMask, r));
  EXPECT_EQ(PendingByte(), 0);
  EXPECT_EQ(t.Pending(), kPendingClearProcessorError);

  // One of its devices leaves: the other still gets it.
  ASSERT_TRUE(t.Remove(channel_, 1));
  // Removing one of the two bound devices drops nothing.
  EXPECT_TRUE(dropped.empty());
  const TListedDevice second = t.Devices()[0];
  sim().clearRequests();
  ASSERT_TRUE(t.ReadDevice(second, second.defaultMask, r));
  EXPECT_EQ(PendingByte(), kPendingClearProcessorError);
  EXPECT_EQ(t.Pending(), 0);

  // Asked again, then the list emptied (a channel reopened, a new scan): dropped, said once.
  ASSERT_TRUE(t.AddPending(kPendingClearLatchTU));
  // Clear empties the list, so the pending clear has no device left; it is reported once and
  // Pending becomes 0.
  t.Clear();
  EXPECT_EQ(dropped, std::vector<int>{kPendingClearLatchTU});
  EXPECT_EQ(t.Pending(), 0);
  List(t, 1);
  const TListedDevice relisted = t.Devices()[0];
  sim().clearRequests();
  ASSERT_TRUE(t.ReadDevice(relisted, relisted.defaultMask, r));
  // A device listed again after the drop gets nothing.
  EXPECT_EQ(PendingByte(), 0);
}

TEST_F(ReadingLine, AMaskWithNothingToAnswerIsNoRead) {
  TReadingThread t;
  List(t, 1);
  sim().clearRequests();
  TReadResult r;
  // The setpoint bit alone, or mask 0, sends no request and counts as a failed read.
  EXPECT_FALSE(t.ReadDevice(t.Devices()[0], kMaskSetpoints, r));
  EXPECT_FALSE(t.ReadDevice(t.Devices()[0], 0, r));
  EXPECT_TRUE(sim().requests().empty());
}

TEST_F(ReadingLine, LongPauseIsTakenFromTheNextPassAndStopDoesNotSitItOut) {
  TReadingThread t;
  List(t, 1);
  t.SetPause(0);
  Collector c;
  ASSERT_TRUE(t.Start(nullptr, [&](int a, bool ok) { c.Status(a, ok); }));
  ASSERT_TRUE(c.WaitStatuses(2));
  // A pause far beyond the test's time limit, taken at the next pause:
  // only a prompt stop lets the test end.
  t.SetPause(30 * 60 * 1000);
  EXPECT_EQ(t.Pause(), 30 * 60 * 1000);
  // Stop must return promptly even though the next pause is half an hour long.
  EXPECT_TRUE(t.Stop());
  EXPECT_FALSE(t.Running());
  // A second Stop on a stopped reader returns false.
  EXPECT_FALSE(t.Stop());
}

TEST_F(ReadingLine, ARequestedStopReturnsWhileTheExchangeEndsAndTheEndIsHandedToTheMainThread) {
  TReadingThread t;
  List(t, 1);
  t.SetPause(0);
  // A silent device: the exchange under way lasts until the read timeout.
  comSetTimeOutConstant(channel_, 3000);
  sim().injectFault(1, "silence always");
  sim().clearRequests();
  Collector c;
  int ended = 0;
  t.SetEnded([&] { ++ended; });
  ASSERT_TRUE(t.Start(nullptr, [&](int a, bool ok) { c.Status(a, ok); }));
  // Polls for up to about 3 s until the first request reaches the simulator.
  for (int i = 0; i < 3000 && sim().requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(sim().requests().empty());
  // RequestStop returns without waiting for the silent exchange to time out.
  t.RequestStop();
  // Returned before the silent exchange has ended: nothing reported yet.
  EXPECT_TRUE(c.Statuses().empty());
  EXPECT_TRUE(t.Running());
  // Start is refused until the run has ended.
  EXPECT_FALSE(t.Start(nullptr, nullptr));  // the run has not ended yet
  // Events are processed while waiting so the ended callback, handed over through the event loop,
  // can run; up to 3000 rounds of 5 ms.
  for (int i = 0; i < 3000 && ended == 0; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(t.Running());
  // The exchange ended as a failed read and nothing followed it.
  EXPECT_EQ(c.Statuses(), (std::vector<std::pair<int, bool>>{{1, false}}));
  sim().clearFaults(1);
  // The collector already holds one status, so waiting for two means one new read came after the
  // restart.
  ASSERT_TRUE(t.Start(nullptr, [&](int a, bool ok) { c.Status(a, ok); }));
  ASSERT_TRUE(c.WaitStatuses(2));
  EXPECT_TRUE(t.Stop());
}
