// The profile configuration and curve-stop engines against the simulated
// line: write, read back and compare; the values that cannot travel; start
// and stop to the device or the broadcast address; the stop mask's boxes by
// variant, its write and read-back; the curve buffer checks.
#include <gtest/gtest.h>

#include "config/curvestopengine.h"
#include "config/profileconfigengine.h"
#include "configline.h"
#include "core/settingkeys.h"

using namespace morvell;
using namespace morvell::configtest;
using morvell::sim::transducer::Transducer;

namespace {

// What an outcome shows: its one error, or nothing when it succeeded.
QString Shown(const TEngineOutcome& outcome) {
  // Checks that ok and an empty message list go together and that no outcome carries more than one
  // message.
  EXPECT_EQ(outcome.ok, outcome.messages.empty());
  EXPECT_LE(outcome.messages.size(), size_t{1});
  return outcome.messages.empty() ? QString() : outcome.messages.front().text;
}

// Command numbers as they appear in the simulator's request log.
constexpr int kProfileWrite = 48, kProfileRead = 49, kStart = 50, kStop = 51, kMaskWrite = 39, kBuffersWrite = 45;

class ProfileLine : public ConfigLine {
 protected:
  // The appended key lands in the seed's last [transducer] section, address 6, which is
  // kVariant17Old.
  std::string seed() const override { return ConfigLine::seed() + "password1 = 4321\n"; }
  // Commands of every request logged since the last clearRequests, in order.
  std::vector<int> Codes() {
    std::vector<int> codes;
    for (const auto& r : sim().requests()) codes.push_back(r.command);
    return codes;
  }
};

}  // namespace

TEST_F(ProfileLine, WriteReadsBackAndComparesOrSaysWhatFailed) {
  TProfileConfigEngine engine;
  engine.SetDevice(handle_, kVariant17Old, Identity(kVariant17Old));
  // A wrong password reaches the device but changes nothing, so the read-back after the write
  // finds a mismatch. A value above 16 bits in the second or fifth field is refused before any
  // write is sent.
  struct TCase {
    const char* what;
    TProfileValues values;
    uint32_t password;
    QString message;
    bool sent;
  } cases[] = {
      {"written", {0x140001, 1, 60, 0x8001, 10}, 4321, {}, true},
      {"wrong password: the device ignores the write", {0x3, 0, 5, 0, 0}, 1, "Нет совпадения прочитаного и записаного", true},
      {"an interval type above 16 bits never reaches the device", {0x3, 0x10000, 5, 0, 0}, 4321, "Ошибка записи", false},
      {"records after stop above 16 bits", {0x3, 0, 5, 0, 70000}, 4321, "Ошибка записи", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case so the sent check sees only this write.
    sim().clearRequests();
    engine.SetValues(c.values);
    EXPECT_EQ(Shown(engine.Write(c.password)), c.message);
    EXPECT_EQ(Has(Codes(), kProfileWrite), c.sent);
  }
  // The device keeps what the first case wrote.
  sim().withTransducer(kVariant17Old, [](Transducer& t) {
    EXPECT_EQ(t.profileConfig().mask, 0x140001u);
    EXPECT_EQ(t.profileConfig().afterStop, 10);
  });
  // Values are emptied first so that only the read can bring back what the first case wrote.
  engine.SetValues({});
  EXPECT_EQ(Shown(engine.Read()), QString());
  EXPECT_EQ(engine.Values(), (TProfileValues{0x140001, 1, 60, 0x8001, 10}));
}

TEST_F(ProfileLine, ReadFailureLeavesTheValuesAndSettingsKeepWhatWasSaved) {
  TProfileConfigEngine engine;
  // No transducer answers at address 9, so the read fails and the typed values stay.
  engine.SetDevice(handle_, 9, {});  // nobody there
  engine.SetValues({7, 1, 2, 3, 4});
  EXPECT_EQ(Shown(engine.Read()), QStringLiteral("Ошибка чтения"));
  EXPECT_EQ(engine.Values(), (TProfileValues{7, 1, 2, 3, 4}));
  // Saving writes the kept values: the first field to ProfilesTypeMask, the fifth to
  // RecordAfterStop. Another engine loads them back, and Clear leaves ProfilesTypeMask at 0.
  engine.SaveToSettings();
  EXPECT_EQ(settings::ProfilesTypeMask.Read(), 7);
  EXPECT_EQ(settings::RecordAfterStop.Read(), 4);
  TProfileConfigEngine other;
  other.LoadFromSettings();
  EXPECT_EQ(other.Values(), (TProfileValues{7, 1, 2, 3, 4}));
  other.Clear();
  EXPECT_EQ(settings::ProfilesTypeMask.Read(), 0);
}

TEST_F(ProfileLine, StartAndStopGoToTheDeviceOrTheBroadcastAddress) {
  TProfileConfigEngine engine;
  engine.SetDevice(handle_, kVariant17Old, Identity(kVariant17Old));
  for (const bool broadcast : {false, true}) {
    SCOPED_TRACE(broadcast);
    // The choice is saved in CircularStartStopProfile at once.
    engine.SetBroadcast(broadcast);
    EXPECT_EQ(settings::CircularStartStopProfile.Read(), broadcast ? 1 : 0);
    sim().clearRequests();
    EXPECT_EQ(Shown(engine.Stop()), QString());
    // Waits until one request, then two, are logged since the clear: the stop first, then the
    // start.
    ASSERT_TRUE(sim().waitForRequests(1));
    EXPECT_EQ(sim().requests().back().command, kStop);
    EXPECT_EQ(sim().requests().back().address, broadcast ? 0xFF : kVariant17Old);
    // Even when sent to 0xFF, the stop reaches the simulated device and ends its recording.
    sim().withTransducer(kVariant17Old, [](Transducer& t) { EXPECT_FALSE(t.profileConfig().recording); });
    EXPECT_EQ(Shown(engine.Start()), QString());
    ASSERT_TRUE(sim().waitForRequests(2));
    EXPECT_EQ(sim().requests().back().command, kStart);
    sim().withTransducer(kVariant17Old, [](Transducer& t) { EXPECT_TRUE(t.profileConfig().recording); });
  }
}

TEST(CurveStopBoxes, BitsByVariant) {
  // For variant 0x18, byte 0's bits map to boxes 1..8 and byte 1's to 9..16. For the others, byte
  // 0's bits 0..6 map to boxes 1..7 and byte 1's to 8..15, so {0x81, 0x80} ticks 1 and 15 and box
  // 16 sets nothing.
  const struct {
    bool variant18;
    TCurveStopMask mask;
    std::vector<int> boxes;  // 1-based boxes ticked
  } cases[] = {
      {true, {0x81, 0x80}, {1, 8, 16}},
      {false, {0x81, 0x80}, {1, 15}},  // bit 7 of byte 0 has no box
      {false, {0x40, 0x01}, {7, 8}},
      {true, {0x00, 0x00}, {}},
  };
  for (const auto& c : cases) {
    const TCurveStopBoxes boxes = CurveStopBoxes(c.mask, c.variant18);
    std::vector<int> ticked;
    for (int i = 0; i < 16; ++i)
      if (boxes[i]) ticked.push_back(i + 1);
    EXPECT_EQ(ticked, c.boxes);
    // Back to the mask: the same, bit 7 of byte 0 kept as read for the other variants.
    EXPECT_EQ(CurveStopMaskOf(boxes, c.variant18, c.mask), c.mask);
  }
  TCurveStopBoxes all{};
  all.fill(true);
  // Every box ticked makes byte 0 0x7F, unless the previous mask already had bit 7.
  EXPECT_EQ(CurveStopMaskOf(all, false, {0x00, 0x00}), (TCurveStopMask{0x7F, 0xFF}));
  EXPECT_EQ(CurveStopMaskOf(all, false, {0x80, 0x00}), (TCurveStopMask{0xFF, 0xFF}));
}

TEST_F(ConfigLine, CurveStopMaskIsReadWrittenAndCheckedWithoutAStaleType) {
  TCurveStopEngine engine;
  engine.SetDevice(handle_, kVariant18);
  // Reading also fetches the device type, from which Variant18 is taken.
  EXPECT_EQ(Shown(engine.ReadMask({})), QString());
  ASSERT_TRUE(engine.Identity());
  EXPECT_TRUE(engine.Variant18());
  EXPECT_EQ(Shown(engine.WriteMask({0x12, 0x84}, {})), QString());
  sim().withTransducer(kVariant18, [](Transducer& t) { EXPECT_EQ(t.stopCurveMask(), (std::array<uint8_t, 2>{0x12, 0x84})); });

  // The scripted change makes the read-back differ from what was written.
  sim().injectFault(kVariant18, "alter-write field=stop_curve_mask bytes=00 once");
  EXPECT_EQ(Shown(engine.WriteMask({0x01, 0x02}, {})), QStringLiteral("Чтение не адекватно записи"));

  // The type read fails after the mask came: nothing of the read is taken.
  sim().injectFault(kVariant18, "silence once cmd=8");
  const TCurveStopMask before = engine.Mask();
  // The mask arrived but the type read went silent, so the engine keeps its earlier mask.
  EXPECT_EQ(Shown(engine.ReadMask({})), QStringLiteral("Конфигурация останова аварийной кривой не получена"));
  EXPECT_EQ(engine.Mask(), before);

  TCurveStopEngine fresh;
  fresh.SetDevice(handle_, 9);
  EXPECT_FALSE(Shown(fresh.ReadMask({})).isEmpty());
  EXPECT_FALSE(fresh.Identity());

  // Clearing asks the type again and writes nothing; without the type the mask stays.
  fresh.SetMask({0x01, 0x02});
  // Clearing needs the type first; at address 9 it fails and the set mask is kept.
  EXPECT_EQ(Shown(fresh.ClearMask()), QStringLiteral("Конфигурация останова аварийной кривой не получена"));
  EXPECT_EQ(fresh.Mask(), (TCurveStopMask{0x01, 0x02}));
  sim().clearRequests();
  EXPECT_EQ(Shown(engine.ClearMask()), QString());
  EXPECT_EQ(engine.Mask(), (TCurveStopMask{0x00, 0x00}));
  // A clear only zeroes the engine's mask; no mask write goes to the device.
  EXPECT_FALSE(Has(Commands(kVariant18), kMaskWrite));
}

TEST_F(ConfigLine, CurveBuffersAreCheckedAsTypedBeforeAnythingIsSent) {
  TCurveStopEngine engine;
  engine.SetDevice(handle_, kVariant18);
  // The buffer count is truncated before checking, so 2.9 goes as 2. Three buffers are refused. A
  // record count above what one buffer holds is refused and sets reset. Both refusals come before
  // anything is sent.
  struct TCase {
    double count, records;
    QString message;
    bool reset, sent;
  } cases[] = {
      {8, 5461, {}, false, true},
      {8, 5462, "Колличество записей до останова больше чем вмещает 1 буфер", true, false},
      {1, 70000, "Колличество записей до останова больше чем вмещает 1 буфер", true, false},  // not cut to 4464
      {3, 10, "Не правильное колличество буферов кривой", false, false},
      {2.9, 10, {}, false, true},  // taken as 2 buffers
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.records));
    sim().clearRequests();
    bool reset = false;
    EXPECT_EQ(Shown(engine.WriteBuffers(c.count, c.records, reset)), c.message);
    EXPECT_EQ(reset, c.reset);
    EXPECT_EQ(Has(Commands(kVariant18), kBuffersWrite), c.sent);
    if (c.sent) {  // written and read back: the device holds it
      TCurveBuffers held;
      ASSERT_TRUE(engine.ReadBuffers(held).ok);
      // The device holds the truncated numbers, as ReadBuffers shows.
      EXPECT_EQ(held.count, static_cast<int>(c.count));
      EXPECT_EQ(held.recordsAfterFault, static_cast<int>(c.records));
    }
  }
  // A device that takes the write in silence: the read-back tells.
  sim().injectFault(kVariant18, "ignore-writes always cmd=45");
  bool reset = false;
  EXPECT_EQ(Shown(engine.WriteBuffers(4, 100, reset)), QStringLiteral("Чтение не адекватно записи"));
}
