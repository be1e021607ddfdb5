// The tariff engine against the simulated line: a schedule file written and
// read back, the refusals before anything is written, the clearing
// password, the device's capacity and the single tariff.
#include "config/tariffengine.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

#include "core/messages.h"
#include "io4710.h"
#include "devicelinetest.h"
#include "sim_line.h"
#include "tariffline.h"
#include "tariffschedulecheck.h"
#include "tariffscheduleparser.h"
#include "tarifftree.h"

namespace morvell {
namespace {

using namespace configtest;
using morvell::sim::Bytes;

class TariffLine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override { return kTariffSeed; }
  // The engine is only bound to the address. ReadLayout or Read must succeed before Write, or
  // Write refuses, as the refusals test shows.
  TTariffEngine Engine(int address) {
    TTariffEngine engine;
    engine.SetDevice(handle_, address);
    return engine;
  }
  // A journal's records by slot, in written order.
  Bytes Slots(int address, uint8_t kind) {
    Bytes b;
    sim().withTransducer(address, [&](auto& t) {
      // Reads from slot 0 as many records as valid() reports, so the bytes are what the device
      // keeps, not the journal's capacity.
      const auto* a = t.archives().find(kind);
      b = *a->read(0, a->valid());
    });
    return b;
  }
  int WritesTo(int address) {
    int writes = 0;
    // Command 42 is the record write. The fault "ignore-writes always cmd=42" below targets
    // exactly these requests.
    for (const auto& r : sim().requests()) writes += r.address == address && r.command == 42;
    return writes;
  }
  // If the file does not open, the failure is recorded but parsing still goes ahead on whatever
  // readAll returns.
  static TTariffSchedule Sample() {
    QFile file(QStringLiteral(MORVELL_TARIFF_SAMPLE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return ParseTariffSchedule(file.readAll().toStdString());
  }
};

TEST_F(TariffLine, ASampleFileWrittenReadsBackAsTheSameTree) {
  TTariffEngine engine = Engine(kTariffs18);
  const TTariffSchedule written = Sample();
  ASSERT_TRUE(engine.ReadLayout().ok);
  // Capacities of the four journals as the device reports them. The power period of 30 must
  // survive the write, which is checked in config[4].
  EXPECT_EQ(engine.Layout().capacity, (std::array<int, 4>{32, 12, 16, 48}));
  EXPECT_EQ(engine.Layout().powerPeriod, 30);
  ASSERT_TRUE(engine.Check(written).ok);
  const TEngineOutcome outcome = engine.Write(written, kTariffPassword, {});
  ASSERT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.messages.empty());

  const Bytes zones = Slots(kTariffs18, 7);
  // Seven zones of six bytes each. In the second zone, 0x88, 0x13, 0 is a three-byte limit, low
  // byte first: 0x001388 = 5000.
  ASSERT_EQ(zones.size(), 7u * 6);
  EXPECT_EQ(Bytes(zones.begin() + 6, zones.begin() + 12), (Bytes{22, 59, 2, 0x88, 0x13, 0}));
  sim().withTransducer(kTariffs18, [](auto& t) {
    EXPECT_EQ(t.config()[5], 2);   // the highest tariff
    EXPECT_EQ(t.config()[4], 30);  // the power period kept
  });

  ASSERT_TRUE(engine.Read().ok);
  std::vector<TTreeNode> expected = BuildTariffTree(written);
  // Exceptional days are shown as the device answers them: newest first.
  auto& days = expected[expected.size() - 2].children;
  std::reverse(days.begin(), days.end());
  EXPECT_EQ(TreeText(BuildTariffTree(engine.Schedule())), TreeText(expected));
}

// 70000 is 0x011170, so it needs the third byte of the limit (0x70, 0x11, 0x01). The tree shows
// limits in tenths, which gives 7000.0 W; the test name's 6553.5 W is 65535 tenths, the most two
// bytes hold.
TEST_F(TariffLine, APowerLimitAbove6553_5WattsKeepsItsValue) {
  TTariffEngine engine = Engine(kTariffs18);
  ASSERT_TRUE(engine.ReadLayout().ok);
  const TTariffSchedule s =
      ParseTariffSchedule("ZONE=07:00 01 70000\nZONE=23:59 02 0\nSCHEME=00 00 00\nSEASON=31-12 00\n");
  ASSERT_TRUE(engine.Write(s, kTariffPassword, {}).ok);
  EXPECT_EQ(Slots(kTariffs18, 7), (Bytes{7, 0, 1, 0x70, 0x11, 0x01, 23, 59, 2, 0, 0, 0}));
  ASSERT_TRUE(engine.Read().ok);
  ASSERT_EQ(engine.Schedule().zones.size(), 2u);
  EXPECT_EQ(engine.Schedule().zones[0].limit, 70000);
  EXPECT_NE(TreeText(BuildTariffTree(engine.Schedule())).find("Лимит мощности: 7000.0 Ватт"), std::string::npos);
}

TEST_F(TariffLine, RefusalsBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    int address;
    bool layout;  // ReadLayout, else Read
    QString message;
    TEngineMessageKind kind;
  };
  const auto error = TEngineMessageKind::Error;
  // layout chooses which call must fail first: ReadLayout for the write cases, Read for the read
  // cases. Each failure must give one message of the listed kind.
  const Case cases[] = {
      {"old 0x17 read", kOld17, false,
       QString::fromUtf8("Это старый 17 меньше 10 версии для него тарифы читайте в старом Morvell 2.6.1.1"), error},
      {"old 0x17 write", kOld17, true, QString::fromUtf8("Устройство не поддерживает тарифы"), error},
      {"variant 0x06 write", kNoTariffs06, true, QString::fromUtf8("Устройство не поддерживает тарифы"), error},
      {"silent read", 9, false, QString::fromUtf8("Не могу прочитать тип датчика"), error},
      {"silent write", 9, true, QString::fromUtf8("Тип датчика не читается"), error},
      {"scheme journal unreadable, write", kBrokenSchemes, true, TextJournalReadError(6), TEngineMessageKind::ErrorBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTariffEngine engine = Engine(c.address);
    // Only a journal that cannot be read gives an ErrorBox; the refusals that come before it give
    // plain errors.
    const TEngineOutcome outcome = c.layout ? engine.ReadLayout() : engine.Read();
    EXPECT_FALSE(outcome.ok);
    ASSERT_EQ(outcome.Texts(), std::vector<QString>{c.message});
    EXPECT_EQ(outcome.messages[0].kind, c.kind);
    // Without a layout nothing is written, whatever the schedule.
    EXPECT_EQ(engine.Write(Sample(), kTariffPassword, {}).Texts(), std::vector<QString>{QString::fromUtf8("Ошибка записи тарифов")});
    EXPECT_EQ(WritesTo(c.address), 0);
  }
}

// The scheme journal cannot be read, yet the schedule keeps the one season it got (month 12) while
// zones stay empty. A failed read does not clear what was already read.
TEST_F(TariffLine, AFailedReadKeepsWhatWasRead) {
  TTariffEngine engine = Engine(kBrokenSchemes);
  const TEngineOutcome outcome = engine.Read();
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{TextJournalReadError(6)});
  ASSERT_EQ(engine.Schedule().seasons.size(), 1u);
  EXPECT_EQ(engine.Schedule().seasons[0].month, 12);
  EXPECT_TRUE(engine.Schedule().zones.empty());
}

TEST_F(TariffLine, AScheduleLargerThanTheDeviceKeepsIsRefused) {
  TTariffEngine engine = Engine(kSmallZones);
  ASSERT_TRUE(engine.ReadLayout().ok);
  const TTariffSchedule three = ParseTariffSchedule(
      "ZONE=07:00 01 0\nZONE=08:00 02 0\nZONE=23:59 01 0\nSCHEME=00 00 00\nSEASON=31-12 00\n");
  // kSmallZones holds fewer than three zones. The refusal names the zone journal and comes before
  // any command 42; password 0 is accepted on this device, as OneTariffAllYear shows.
  const TEngineOutcome outcome = engine.Write(three, 0, {});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{QString::fromUtf8("Записей больше, чем вмещает журнал: Журнал тарифных зон")});
  EXPECT_EQ(WritesTo(kSmallZones), 0);
}

TEST_F(TariffLine, AWrongPasswordClearsNothingAndIsReported) {
  TTariffEngine engine = Engine(kTariffs18);
  ASSERT_TRUE(engine.ReadLayout().ok);
  const Bytes zonesBefore = Slots(kTariffs18, 7);
  const TEngineOutcome outcome = engine.Write(Sample(), kTariffPassword + 1, {});
  EXPECT_FALSE(outcome.ok);
  // The report lists what the device still keeps: 2 zones, 1 scheme, 1 season and 2 exceptional
  // days. The zone bytes are compared unchanged and no record was written.
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{QString::fromUtf8(
                                 "Ошибка записи тарифов\nУстройство хранит: зон 2, схем 1, сезонов 1, исключительных дней 2 "
                                 "(показаны в дереве)")});
  EXPECT_EQ(Slots(kTariffs18, 7), zonesBefore);
  EXPECT_EQ(WritesTo(kTariffs18), 0);
}

// After a write the engine holds what it read back, and a failure or a
// difference says what the device now keeps.
TEST_F(TariffLine, AWriteTheDeviceDoesNotKeepSaysWhatItHolds) {
  struct Case {
    const char* name;
    int address;
    const char* fault;
    bool oneTariff;
    const char* message;
    size_t zones, days;  // read back
  };
  const Case cases[] = {
      {"record writes ignored", kTariffs18, "ignore-writes always cmd=42", false,
       "Тарифы: Запись и чтение не адекватны\nУстройство не хранит тарифного расписания", 0, 0},
      {"silent half-way", kTariffs18b, "silence cmd=30 after=8 times=1", false,
       "Ошибка записи тарифов\nУстройство хранит: зон 2, схем 1, сезонов 1, исключительных дней 0 (показаны в дереве)",
       2, 0},
      {"one tariff, record writes ignored", kTariffs18c, "ignore-writes always cmd=42", true,
       "Тарифы: Запись и чтение не адекватны\nУстройство не хранит тарифного расписания", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTariffEngine engine = Engine(c.address);
    QStringList stages;
    // The second member of the context collects each stage text. Every case expects both stages,
    // so a failed write still reads back what was written.
    const TEngineContext steps{{}, [&stages](const QString& text) { stages << text; }};
    // The fault is injected before ReadLayout, so the layout read also runs under it. "times=1"
    // silences a single command 30 reply after eight; the device is left with 2 zones and no days.
    sim().injectFault(c.address, c.fault);
    TEngineOutcome outcome;
    if (c.oneTariff) {
      outcome = engine.SetOneTariff(kTariffPassword, steps);
    } else {
      ASSERT_TRUE(engine.ReadLayout().ok);
      outcome = engine.Write(Sample(), kTariffPassword, steps);
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.Texts(), std::vector<QString>{QString::fromUtf8(c.message)});
    EXPECT_EQ(engine.Schedule().zones.size(), c.zones);
    EXPECT_EQ(engine.Schedule().days.size(), c.days);
    // The engine's schedule and the device's zone journal agree in size, six bytes per zone.
    EXPECT_EQ(Slots(c.address, 7).size(), c.zones * 6);  // the engine shows the device's own records
    EXPECT_EQ(stages, (QStringList{QString::fromUtf8("Установка тарифов: запись в устройство..."),
                                   QString::fromUtf8("Установка тарифов: чтение записанного...")}));
  }
}

TEST_F(TariffLine, OneTariffAllYear) {
  TTariffEngine engine = Engine(kSmallZones);
  ASSERT_TRUE(engine.SetOneTariff(0, {}).ok);
  ASSERT_TRUE(engine.Read().ok);
  const TTariffSchedule& s = engine.Schedule();
  ASSERT_EQ(s.zones.size(), 1u);
  // A single zone ending at 23:59 with tariff 1 is shown in the tree as the whole day, 00:00 to
  // 24:00, with one season ending on day 31.
  EXPECT_EQ((std::array{s.zones[0].hour, s.zones[0].minute, s.zones[0].tariff}), (std::array{23, 59, 1}));
  EXPECT_EQ(TreeText(BuildTariffTree(s)).find("Тариф N01, Длительность: 00:00 - 24:00") != std::string::npos, true);
  ASSERT_EQ(s.seasons.size(), 1u);
  EXPECT_EQ(s.seasons[0].day, 31);
}

// The simulator's full-journals seed: two tariffs and a schedule that the
// program accepts, so its energy journals and its tariff tree can be read.
class FullJournalsSeed : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override {
    QFile file(QStringLiteral(MORVELL_SIM_SEEDS "/full-journals.seed"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
  }
};

TEST_F(FullJournalsSeed, HoldsTwoTariffsAndAScheduleTheProgramAccepts) {
  // The seed's device at address 1 reports two tariffs.
  EXPECT_EQ(ipcGetTaxCount(handle_, 1), 2);
  TTariffEngine engine;
  engine.SetDevice(handle_, 1);
  ASSERT_TRUE(engine.Read().ok);
  const TTariffSchedule& s = engine.Schedule();
  EXPECT_EQ(s.zones.size(), 48u);
  EXPECT_EQ(s.schemes.size(), 16u);
  EXPECT_EQ(s.seasons.size(), 12u);
  EXPECT_EQ(s.days.size(), 32u);
  // Each journal is read full, and the check finds no problem with the schedule (nullopt).
  EXPECT_EQ(CheckTariffSchedule(s), std::nullopt);
}

}  // namespace
}  // namespace morvell
