// The analog input module's engine against the simulated line: the mode
// change with its read-back, the filter read, calibration by software
// version, restart and password, and the table read and write with the
// per-block read-back.
#include "core/fixedpause.h"
#include "core/utf8text.h"
#include "devicelinetest.h"
#include "librarypauses.h"
#include "modules/rk3750/rk3750engine.h"
#include "rk3750seed.h"
#include "rk3750texts.h"
#include "thermotable.h"

#include <algorithm>

namespace morvell::rk3750test {
namespace {

namespace texts = rk3750::texts;

QStringList Texts(const TEngineOutcome& outcome) {
  QStringList list;
  for (const auto& m : outcome.messages) list << m.text;
  return list;
}

class Rk3750Engine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override { return Rk3750Seed(); }

  // The table requests (122/123/124) to `address`: command and parameter byte 0.
  std::vector<std::pair<int, int>> TableRequests(int address) {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : Requests(address))
      if (r.command >= 122 && r.command <= 124) out.emplace_back(r.command, r.params[0]);
    return out;
  }
  // The last request of `command` to `address`; a write is logged once the
  // module took it, so a read to it comes first.
  morvell::sim::LoggedRequest Last(int address, int command) {
    TAdcConfig c{};
    EXPECT_EQ(rkGet3750Config(handle_, address, c.data()), 1);
    morvell::sim::LoggedRequest last{};
    for (const auto& r : Requests(address))
      if (r.command == command) last = r;
    EXPECT_EQ(last.command, command);
    return last;
  }
  uint8_t Status2(int address) {
    TAdcData d{};
    EXPECT_EQ(rkGet3750Data(handle_, address, d.data()), 1);
    return d[2];
  }

  TRecordedPauses pauses_;
  morvell::testing::TLibraryPauses libraryPauses_;  // the runner's own pauses, recorded
  TEngineContext steps_;
};

TEST_F(Rk3750Engine, ModeChangeIsReadBackAndCompared) {
  struct Case {
    const char* fault;  // nullptr: none
    QStringList messages;
    bool confirmed;
  } cases[] = {
      {nullptr, {}, true},
      {"alter-write field=config at=0", {Utf8(texts::kModeMismatch)}, false},
      {"alter-write field=config at=1", {Utf8(texts::kModeMismatch)}, false},
      {"silence once cmd=118", {Utf8(texts::kModeNoAnswer)}, false},
  };
  TRk3750Engine engine(handle_, kNew);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault ? c.fault : "none");
    if (c.fault) sim().injectFault(kNew, c.fault);
    pauses_.Clear();
    std::optional<int> confirmed;
    const TEngineOutcome outcome = engine.ChangeMode({16, 7}, confirmed, steps_);
    EXPECT_EQ(outcome.ok, c.confirmed);
    EXPECT_EQ(Texts(outcome), c.messages);
    EXPECT_EQ(confirmed.has_value(), c.confirmed);
    if (confirmed) {
      EXPECT_EQ(*confirmed, 16);
    }
    EXPECT_EQ(pauses_.Pauses(), std::vector<int>{TRk3750Engine::kModePause});
    sim().clearFaults(kNew);
  }
  // A write that could not be sent ends without a message and without the pause.
  pauses_.Clear();
  std::optional<int> confirmed;
  const TEngineOutcome unsent = TRk3750Engine(IO4710_NO_CHANNEL, kNew).ChangeMode({16, 7}, confirmed, steps_);
  EXPECT_FALSE(unsent.ok);
  EXPECT_TRUE(unsent.messages.empty());
  EXPECT_TRUE(pauses_.Pauses().empty());
}

TEST_F(Rk3750Engine, FilterReadShowsByteOne) {
  std::optional<int> value;
  EXPECT_TRUE(TRk3750Engine(handle_, kNew).ReadFilter(value).ok);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(Commands(kNew).back(), IO_RKCMD_3750_READ_FILTER);
  std::optional<int> none;
  EXPECT_EQ(Texts(TRk3750Engine(handle_, kSilent).ReadFilter(none)), QStringList{Utf8(texts::kFilterReadFailed)});
  EXPECT_FALSE(none);
}

TEST_F(Rk3750Engine, CalibrationBySoftwareVersion) {
  constexpr uint8_t kExternalZeroBit = 0x40;
  struct Case {
    int address;
    int software;
    bool passwordPresented;
  } cases[] = {{kOld, 6, false}, {kNew, 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.software);
    sim().clearRequests();
    TRk3750Engine engine(handle_, c.address);
    engine.StartCalibration(TCalibration::ExternalZero, c.software, kPassword);
    const auto run = Last(c.address, IO_RKCMD_3750_CALIBRATION_RUN);
    EXPECT_EQ(run.params[0], 1);
    EXPECT_EQ(run.refusedBy, 0);
    EXPECT_EQ(Has(Commands(c.address), 6), c.passwordPresented);  // the password before it
    EXPECT_TRUE(Has(Commands(c.address), 1));                      // write enable
    EXPECT_EQ(Status2(c.address) & kExternalZeroBit, kExternalZeroBit);
    engine.StopCalibration(c.software, kPassword);
    EXPECT_EQ(Status2(c.address) & kExternalZeroBit, 0);
  }
  // A wrong password on software 7: the module refuses it.
  sim().clearRequests();
  TRk3750Engine(handle_, kNew).StartCalibration(TCalibration::Internal, 7, kPassword + 1);
  EXPECT_EQ(Last(kNew, IO_RKCMD_3750_CALIBRATION_RUN).refusedBy, 1);
}

TEST_F(Rk3750Engine, RestartResetAndPassword) {
  TRk3750Engine engine(handle_, kNew);
  engine.Restart(steps_);
  Last(kNew, IO_RKCMD_3750_RESTART);
  EXPECT_EQ(pauses_.Pauses(), std::vector<int>{TRk3750Engine::kRestartPause});
  engine.ResetStatus();
  Last(kNew, 121);
  EXPECT_TRUE(engine.SetPassword(kPassword, 7).ok);
  sim().clearRequests();
  engine.StartCalibration(TCalibration::Internal, 7, 7);  // the new password is taken
  EXPECT_EQ(Last(kNew, IO_RKCMD_3750_CALIBRATION_RUN).refusedBy, 0);
  EXPECT_EQ(Texts(TRk3750Engine(IO4710_NO_CHANNEL, kNew).SetPassword(7, 8)), QStringList{Utf8(texts::kPasswordNotSet)});
}

TEST_F(Rk3750Engine, TableWrittenReadBackAndClosedByTheMaker) {
  rk3750::TMicrovolts values{};
  for (int i = 0; i < rk3750::kEntries; ++i) values[static_cast<size_t>(i)] = i * 250 - 32000;
  const auto codes = rk3750::CodesOf(values);
  ASSERT_TRUE(codes);
  const rk3750::TBlock info = rk3750::InfoBlockOf({-20, 10, "K"});
  std::vector<std::pair<int, bool>> progress;
  const TTableProgress record = [&](int block, bool ok) { progress.emplace_back(block, ok); };
  TRk3750Engine engine(handle_, kOld);
  const TEngineOutcome written = engine.WriteTable(*codes, info, true, record, steps_);
  EXPECT_TRUE(written.ok);
  EXPECT_TRUE(written.messages.empty());
  ASSERT_EQ(progress.size(), 65u);
  EXPECT_EQ(progress.back(), std::make_pair(64, true));
  EXPECT_EQ(pauses_.Pauses(), std::vector<int>(66, TRk3750Engine::kTablePause));
  EXPECT_EQ(Status2(kOld) & 0x10, 0);                                 // the maker's table
  EXPECT_EQ(TableRequests(kOld).back(), std::make_pair(124, 0xEE));  // the guard's low byte

  progress.clear();
  std::optional<TTableRead> read;
  EXPECT_TRUE(engine.ReadTable(read, record, steps_).ok);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->codes, *codes);
  EXPECT_EQ(rk3750::InfoOf(read->info).name, "K");
  EXPECT_EQ(progress.size(), 65u);
  // Read back in microvolts: within one count of what was typed.
  const auto back = rk3750::MicrovoltsOf(read->codes);
  for (size_t i = 0; i < back.size(); ++i) EXPECT_LE(std::abs(back[i] - values[i]), 2) << i;

  // Closed by the user when the production flag is off.
  engine.WriteTable(*codes, info, false, {}, steps_);
  EXPECT_EQ(Status2(kOld) & 0x10, 0x10);
}

TEST_F(Rk3750Engine, TableWriteStopsAtTheBlockThatDiffers) {
  struct Case {
    const char* fault;
    QString message;
    int lastBlock;  // the last block written
    bool infoSent;
  } cases[] = {
      {"alter-write field=table cmd=123 after=5", Utf8(texts::kBlockMismatch), 5, false},
      {"silence once cmd=122 after=9", Utf8(texts::kBlockNotRead), 9, false},
      {"silence once cmd=122 after=64", Utf8(texts::kInfoNotRead), 63, true},
  };
  const auto codes = rk3750::CodesOf({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    sim().clearRequests();
    sim().injectFault(kNew, c.fault);
    std::vector<std::pair<int, bool>> progress;
    const TEngineOutcome outcome = TRk3750Engine(handle_, kNew).WriteTable(
        *codes, rk3750::InfoBlockOf({0, 1, "A"}), true, [&](int b, bool ok) { progress.emplace_back(b, ok); },
        steps_);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(Texts(outcome), QStringList{c.message});
    const auto requests = TableRequests(kNew);
    int lastBlock = -1;
    bool infoSent = false, endSent = false;
    for (const auto& [command, byte0] : requests) {
      if (command == 123 && byte0 < 64) lastBlock = byte0;
      if (command == 123 && byte0 == 64) infoSent = true;
      if (command == 124) endSent = true;
    }
    EXPECT_EQ(lastBlock, c.lastBlock);
    EXPECT_EQ(infoSent, c.infoSent);
    EXPECT_FALSE(endSent);
    ASSERT_FALSE(progress.empty());
    EXPECT_FALSE(progress.back().second);
    sim().clearFaults(kNew);
  }
  // An information block that keeps another step.
  sim().clearRequests();
  sim().injectFault(kNew, "ignore-writes once cmd=123 after=64");
  EXPECT_EQ(Texts(TRk3750Engine(handle_, kNew).WriteTable(*codes, rk3750::InfoBlockOf({5, 5, "A"}), true, {}, steps_)),
            QStringList{Utf8(texts::kInfoMismatch)});
  EXPECT_EQ(TableRequests(kNew).back().first, 122);
}

// Closing the window asks its sequence to stop: a table write still runs to
// its end (never half-way unreported), a table read ends at once.
TEST_F(Rk3750Engine, StopLeavesAWriteToItsEndAndEndsARead) {
  TEngineContext stopped;
  stopped.sleep = [](int) { return false; };
  const auto codes = rk3750::CodesOf({});
  EXPECT_TRUE(TRk3750Engine(handle_, kNew).WriteTable(*codes, rk3750::InfoBlockOf({0, 1, "A"}), true, {}, stopped).ok);
  EXPECT_EQ(Status2(kNew) & 0x10, 0);  // closed: every block and the end went out
  EXPECT_EQ(TableRequests(kNew).size(), 64u * 2 + 2 + 1);
  std::optional<TTableRead> read;
  EXPECT_FALSE(TRk3750Engine(handle_, kNew).ReadTable(read, {}, stopped).ok);
  EXPECT_FALSE(read);
}

TEST_F(Rk3750Engine, TableReadStopsAtTheFirstFailure) {
  std::optional<TTableRead> read;
  sim().injectFault(kNew, "silence once cmd=122 after=3");
  EXPECT_EQ(Texts(TRk3750Engine(handle_, kNew).ReadTable(read, {}, steps_)), QStringList{Utf8(texts::kTableReadFailed)});
  EXPECT_FALSE(read);
  EXPECT_EQ(TableRequests(kNew).size(), 4u);
  sim().injectFault(kNew, "silence once cmd=122 after=64");
  EXPECT_EQ(Texts(TRk3750Engine(handle_, kNew).ReadTable(read, {}, steps_)), QStringList{Utf8(texts::kInfoReadFailed)});
  EXPECT_FALSE(read);
}

}  // namespace
}  // namespace morvell::rk3750test
