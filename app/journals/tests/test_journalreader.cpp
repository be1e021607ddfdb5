// The archive viewer's engine against the simulated line: every journal of
// a variant read and formatted, a stop within one chunk, the information
// panel's texts, clearing by the journal's clear method, the CSV text, and
// clearing all journals of a transducer.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "core/fixedpause.h"
#include "core/messages.h"
#include "core/scriptedmessageservice.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "journals/clearalljornal.h"
#include "journals/journalcsv.h"
#include "journals/journalinfo.h"
#include "journals/journalprogress.h"
#include "journals/journalreader.h"
#include "journals/journalviewtexts.h"
#include "devicelinetest.h"
#include "sim_line.h"

using namespace morvell;

namespace {

// Command codes counted in the simulator's log: archive read and archive clear.
constexpr uint8_t kReadArchive = 31, kClearArchive = 29;

// One transducer at address 5 with reset password 4321. extra() appends per-journal simulator
// settings for subclasses.
class JournalsOnLine : public morvell::testing::DeviceLineTest {
 protected:
  virtual std::string extra() const { return {}; }
  std::string seed() const override {
    return "[transducer]\naddress = 5\nvariant = 0x18\nversion = 12\npassword1 = 4321\nconfig = 00 00 00 00 00 02 00 00 00\n" + extra();
  }
  void SetUp() override {
    DeviceLineTest::SetUp();
    if (HasFatalFailure()) return;
    // ipcGetType must return 1, and the identity it fills is what the reader is opened with.
    ASSERT_EQ(ipcGetType(handle_, 5, &identity_), 1);
    reader_.Open(handle_, 5, identity_);
  }
  // Counts logged requests with this command since the simulator's log was last cleared.
  size_t Requests(uint8_t command) {
    size_t n = 0;
    for (const auto& r : sim().requests())
      if (r.command == command) ++n;
    return n;
  }

  TSensorType identity_{};
  TJournalReader reader_;
};

// Accumulates everything the reader hands to the batch callback across all chunks.
struct TCollected {
  std::vector<std::string> lines;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::pair<uint32_t, uint32_t>> progress;
};

// Each call receives one chunk's output, moved in, together with the records read so far and the
// total. c is captured by reference, so it must outlive the read.
TJournalReader::TBatch Collect(TCollected& c) {
  return [&c](TJournalOutput&& out, uint32_t read, uint32_t total) {
    c.lines.insert(c.lines.end(), out.lines.begin(), out.lines.end());
    c.rows.insert(c.rows.end(), out.rows.begin(), out.rows.end());
    c.progress.emplace_back(read, total);
  };
}

// Never asks to stop, so every chunk is read.
const std::function<bool()> kNeverStop = [] { return false; };

}  // namespace

TEST_F(JournalsOnLine, EveryListJournalOfVariant18IsReadAndFormatted) {
  // The journals the simulated firmware fills at start, with their line
  // counts (the energy journals: a line per tariff, two tariffs).
  const std::pair<int, size_t> journals[] = {{kJournalEvents, 20},      {kJournalFlashAccess, 5},
                                             {kJournalPowerOnOff, 3},   {kJournalEnergyDay, 60},
                                             {kJournalEnergyMonth, 24}, {kJournalTimeCorrection, 0}};
  for (const auto& [code, count] : journals) {
    SCOPED_TRACE(code);
    TCollected c;
    const TJournalReadResult r = reader_.Read(code, kNeverStop, Collect(c));
    EXPECT_TRUE(r.ok) << +r.info.readStatus;
    EXPECT_FALSE(r.problem) << (r.problem ? r.problem->text : "");
    // The energy journals from day to year-sum give two lines per record, one per tariff; every
    // other journal gives one.
    const size_t perRecord = code >= kJournalEnergyDay && code <= kJournalEnergyYearSum ? 2 : 1;
    ASSERT_EQ(c.lines.size(), count);
    // records counts records, not lines.
    EXPECT_EQ(r.records, count / perRecord);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const auto cells = JournalLineCells(c.lines[i]);
      ASSERT_GE(cells.size(), 2u);
      EXPECT_EQ(cells[0], std::to_string(i / perRecord + 1));
    }
    // The time-correction journal is empty here, so no progress is reported and none is checked.
    if (count) {
      // The last progress report equals the number of records read.
      EXPECT_EQ(c.progress.back().first, count / perRecord);
    }
  }
  TCollected events;
  reader_.Read(kJournalEvents, kNeverStop, Collect(events));
  EXPECT_EQ(JournalLineCells(events.lines.front())[1], "Сработала уставка 1");
  // A successful read shows no message box.
  EXPECT_TRUE(service_.Shown().empty());
}

class LongJournal : public JournalsOnLine {
  // Fills the events journal with 512 records.
  std::string extra() const override { return "archive4_fill = 512\n"; }
};

TEST_F(LongJournal, StopTakesEffectWithinOneChunk) {
  // Stop is asked for as the first chunk's records arrive: the second
  // chunk's records are not formatted, and no third chunk is asked for.
  std::atomic<bool> stop{false};
  TCollected c;
  auto batch = Collect(c);
  const TJournalReadResult r = reader_.Read(
      kJournalEvents, [&] { return stop.load(); },
      [&](TJournalOutput&& out, uint32_t read, uint32_t total) {
        batch(std::move(out), read, total);
        stop = true;
      });
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.stopped);
  EXPECT_FALSE(r.problem);
  const uint32_t status = r.info.readStatus;
  EXPECT_EQ(status, uint32_t{IO_READ_STOPPED});
  // With 250 bytes a request and 16-byte records, a chunk holds 15 records.
  EXPECT_EQ(c.lines.size(), 15u);  // 250 div 16 records a chunk
  // Two read requests went out, but only the first chunk's lines were formatted.
  EXPECT_EQ(Requests(kReadArchive), 2u);
  ASSERT_EQ(c.progress.size(), 1u);
  EXPECT_EQ(c.progress.front().first, 15u);
  EXPECT_EQ(c.progress.front().second, 512u);

  // Unstopped, the whole journal in 35 chunks.
  sim().clearRequests();
  TCollected all;
  EXPECT_TRUE(reader_.Read(kJournalEvents, kNeverStop, Collect(all)).ok);
  EXPECT_EQ(all.lines.size(), 512u);
  // 512 records in chunks of 15 take 35 requests: 34 × 15 = 510, plus one for the last 2.
  EXPECT_EQ(Requests(kReadArchive), 35u);
}

class DamagedJournal : public JournalsOnLine {
  // The third event record's size is wrong for the layout: the journal's records are 13 bytes.
  std::string extra() const override { return "archive4_shape = 13,50\narchive4_fill = 5\n"; }
};

// None of the five records reaches the batch, and records stays 0. The outcome holds two messages:
// the formatter's problem text, then the read-stage text.
TEST_F(DamagedJournal, AFormatterProblemStopsTheReadAndIsReportedOnce) {
  TCollected c;
  const TJournalReadResult r = reader_.Read(kJournalEvents, kNeverStop, Collect(c));
  EXPECT_FALSE(r.ok);
  ASSERT_TRUE(r.problem);
  EXPECT_FALSE(r.problem->text.empty());
  const uint32_t stage = r.info.readStatus;  // the stage named after the formatter's box
  EXPECT_EQ(stage, uint32_t{IO_READ_STOPPED});
  EXPECT_FALSE(r.outcome.ok);
  ASSERT_EQ(r.outcome.messages.size(), size_t{2});
  EXPECT_EQ(r.outcome.messages[0].text, Utf8(r.problem->text));
  EXPECT_EQ(r.outcome.messages[1].text, Utf8(kTextReadStage3));
  EXPECT_TRUE(c.lines.empty());
  EXPECT_EQ(r.records, 0u);
}

class ClearMethods : public JournalsOnLine {
  // Archive 4 clears by password, archive 5 never, archive 14 always.
  std::string extra() const override {
    return "archive4_clear_method = password\narchive5_clear_method = forbidden\narchive14_clear_method = full\n";
  }
};

TEST_F(ClearMethods, ClearFollowsTheJournalsClearMethod) {
  struct TCase {
    int code;
    uint32_t password;
    bool cleared;
    const char* method;
  } cases[] = {
      {kJournalEvents, 1234, false, "Пароль"},      // a wrong password leaves the journal
      {kJournalEvents, 4321, true, "Пароль"},       // the reset password clears it
      {kJournalFlashAccess, 4321, false, "Запрет"},  // never
      {kJournalPowerOnOff, 0, true, "Полный"},       // always
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.password));
    TMagazineInfoEx before{};
    ASSERT_TRUE(reader_.ReadInfo(c.code, before));
    // The panel names the clear method, and clearing is allowed for every method but the forbidden
    // one.
    EXPECT_EQ(JournalInfoTexts(c.code, before, 0).clearMethod, c.method);
    EXPECT_EQ(JournalClearAllowed(before), std::string(c.method) != "Запрет");
    const TEngineOutcome cleared = reader_.Clear(c.code, c.password);
    EXPECT_EQ(cleared.ok, c.cleared);
    // A refused clear gives one text naming the journal; a cleared one gives none.
    EXPECT_EQ(cleared.Texts(), c.cleared ? std::vector<QString>{} : std::vector<QString>{TextJournalClearError(c.code)});
    int32_t count = -1, bytes = 0;
    // The record count read back is 0 after a clear and more than one when the journal was kept.
    ASSERT_EQ(ipcMGetInfoSize(handle_, 5, c.code, &count, &bytes), 1);
    if (c.cleared) {
      EXPECT_EQ(count, 0);
    } else {
      EXPECT_GT(count, 1);
    }
  }
}

// ---- information panel -------------------------------------------------------

TEST(JournalInfo, PanelTexts) {
  // The panel is built from the raw info bytes plus the size, clear level and time set below.
  TMagazineInfoEx info{};
  const uint8_t raw[15] = {3, 0, 0xE8, 0x83, 20, 26, 12, 13, 1, 2, 3, 0, 7, 0, 2};  // 1000 | full
  std::copy(std::begin(raw), std::end(raw), info.raw);
  info.archiveSize = 20000;
  info.clearLevel = 2;
  info.time.wDay = 3;
  info.time.wMonth = 4;
  info.time.wYear = 2026;
  info.time.wHour = 5;
  info.time.wMinute = 6;
  info.time.wSecond = 7;
  info.time.wMilliseconds = 8;
  const TJournalInfoTexts events = JournalInfoTexts(kJournalEvents, info, 30);
  EXPECT_EQ(events.recordCount, "3");
  EXPECT_EQ(events.recordMax, "1000 full");
  EXPECT_EQ(events.recordSize, "20");
  EXPECT_EQ(events.size, "20000");
  EXPECT_EQ(events.code, "04");
  EXPECT_EQ(events.clearMethod, "Полный");
  EXPECT_EQ(events.time, "03/04/2026 05:06:07:008");
  // A journal other than slices gets the reserve caption with empty capacity and period.
  EXPECT_EQ(events.capacityCaption, "Резерв");
  EXPECT_EQ(events.capacity, "");
  EXPECT_EQ(events.period, "");

  info.raw[3] = 0x03;  // 1000, not full
  // Clear level 7 shows no clear-method text.
  info.clearLevel = 7;
  const TJournalInfoTexts slices = JournalInfoTexts(kJournalSlices, info, 30);
  EXPECT_EQ(slices.recordMax, "1000");
  EXPECT_EQ(slices.clearMethod, "");
  EXPECT_EQ(slices.capacityCaption, "Емкость (Д,Ч,М)");
  // Capacity is the record maximum times the period: 1000 × 30 = 30000 minutes, which is 20 days
  // (28800) and 20 hours (1200), shown as 20,20,00.
  EXPECT_EQ(slices.capacity, "20,20,00");  // 30000 minutes
  EXPECT_EQ(slices.periodCaption, "Периодичность (мин)");
  EXPECT_EQ(slices.period, "30");
}

// ---- CSV ------------------------------------------------------------------------

TEST(JournalCsv, QuotesOnlyWhatNeedsItAndSplitsListLines) {
  // A cell is quoted only when it holds a comma or a quote, with quotes doubled; "50.00" stays
  // bare.
  EXPECT_EQ(JournalCsv({"№", "Событие"}, {{"1", "a,b"}, {"2", "say \"hi\""}, {"3", "50.00"}}, {false, true}),
            "№,Событие\r\n1,\"a,b\"\r\n2,\"say \"\"hi\"\"\"\r\n3,50.00\r\n");
  // Cells split on ';' with their spaces trimmed. A trailing empty cell after the last ';' is
  // dropped, while an empty cell in the middle is kept.
  EXPECT_EQ(JournalLineCells("    7; Сработал ТС; 01/02/2026 10:00:00   ; 5;"),
            (std::vector<std::string>{"7", "Сработал ТС", "01/02/2026 10:00:00", "5"}));
  EXPECT_EQ(JournalLineCells("  1; ; x"), (std::vector<std::string>{"1", "", "x"}));
}

// The file begins with the UTF-8 mark (unless asked not to), and every time
// column is followed by its times in ISO 8601.
TEST(JournalCsv, MarkedUtf8WithIsoTimesBesideTheShownOnes) {
  const std::vector<std::vector<std::string>> rows = {
      {"1", "28/11/2026 21:44:32:984,00", "5 Март 2008 : 14.5.3"}, {"2", "", "01 Января 2027 года, Пятница 00:00:00"}};
  // With default options each time column gains an ISO twin. The twin's header is quoted because
  // it holds a comma, and an empty time cell gives an empty ISO cell.
  const std::string csv = JournalCsv({"№", "Дата", "Время"}, rows);
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  // The word-form time has no milliseconds, so its ISO text ends in .000.
  EXPECT_EQ(csv.substr(3),
            "№,Дата,\"Дата, ISO 8601\",Время,\"Время, ISO 8601\"\r\n"
            "1,\"28/11/2026 21:44:32:984,00\",2026-11-28 21:44:32.984,5 Март 2008 : 14.5.3,2008-03-05 14:05:03.000\r\n"
            "2,,,\"01 Января 2027 года, Пятница 00:00:00\",2027-01-01 00:00:00.000\r\n");
  // Both flag sets show that a false first flag drops the UTF-8 mark. With the second flag false,
  // a date column gets no ISO twin.
  EXPECT_EQ(JournalCsv({"№"}, {{"1"}}, {false, true}), "№\r\n1\r\n");
  EXPECT_EQ(JournalCsv({"Дата"}, {{"28/11/2026 21:44:32"}}, {false, false}), "Дата\r\n28/11/2026 21:44:32\r\n");
}

// ---- clearing all journals -----------------------------------------------------

TEST(ClearAllJornal, JournalsByIdentity) {
  const struct {
    uint16_t model;
    uint8_t variant, version;
    std::vector<uint32_t> codes;
  } cases[] = {
      {IO_MODEL_4710, 0x18, 12, {}},
      {IO_MODEL_4710, 0x05, 19, {4}},
      {IO_MODEL_4710, 0x05, 20, {4, 4, 16}},
      {IO_MODEL_4710, 0x17, 23, {1, 4, 9, 10, 11, 12, 13}},
  };
  // Variant 0x18 clears nothing. Variant 0x05 gains journals at version 20, and a code may repeat
  // in order.
  for (const auto& c : cases) {
    TSensorType t{};
    t.model = c.model;
    t.variant = c.variant;
    t.version = c.version;
    EXPECT_EQ(TClearAllJornal::JournalsFor(t), c.codes) << int(c.variant) << "/" << int(c.version);
  }
}

class ClearAllOnLine : public JournalsOnLine {
 protected:
  // Two transducers: variant 0x18 at 5, and variant 0x17 version 23 at 6.
  std::string seed() const override {
    return "[transducer]\naddress = 5\nvariant = 0x18\n[transducer]\naddress = 6\nvariant = 0x17\nversion = 23\n" +
           extra();
  }
};

// With the fixture's identity, read from address 5, Run returns true without sending a single
// clear, and Report shows nothing.
TEST_F(ClearAllOnLine, Variant18SendsNothingAndReportsNothing) {
  TClearAllJornal clear;
  clear.SetChannel(handle_);
  clear.SetAddress(5);
  clear.SetIdentity(&identity_);
  sim().clearRequests();
  EXPECT_TRUE(clear.Run());
  EXPECT_EQ(Requests(kClearArchive), 0u);
  clear.Report();
  EXPECT_TRUE(service_.Shown().empty());
}

// With no identity given and nobody at 9, the result is kIdentityUnread before Run and stays so
// after it.
TEST_F(ClearAllOnLine, AnUnreadableIdentityIsAFailure) {
  TClearAllJornal clear;
  clear.SetChannel(handle_);
  clear.SetAddress(9);  // nobody there
  clear.SetIdentity(nullptr);
  EXPECT_EQ(clear.ResultCode(), TClearAllJornal::kIdentityUnread);
  EXPECT_FALSE(clear.Run());
  EXPECT_EQ(clear.ResultCode(), TClearAllJornal::kIdentityUnread);
  clear.Report();
  EXPECT_EQ(service_.MessageTexts(), QStringList{QStringLiteral("Немогу считать тип устройства")});
}

class ClearAllRefused : public ClearAllOnLine {
  // Clearing archive 9 leaves 30 records, which makes its clear count as refused.
  std::string extra() const override { return "archive9_clear_keeps = 30\n"; }
};

// Clearing goes through the identity's journals in order and stops at the first refusal, journal
// 9, so the clears sent are 1, 4 and 9. The result code is the journal's code.
TEST_F(ClearAllRefused, StopsAtTheFirstJournalThatKeepsRecords) {
  TRecordedPauses pauses;
  TClearAllJornal clear;
  clear.SetChannel(handle_);
  clear.SetAddress(6);
  clear.SetIdentity(nullptr);  // read from the device
  sim().clearRequests();
  EXPECT_FALSE(clear.Run());
  EXPECT_EQ(clear.ResultCode(), 9);
  std::vector<uint8_t> cleared;
  for (const auto& r : sim().requests())
    if (r.command == kClearArchive) cleared.push_back(r.params[0]);
  EXPECT_EQ(cleared, (std::vector<uint8_t>{1, 4, 9}));
  int after = 0;
  for (int ms : pauses.Pauses()) after += ms == 300;
  // A 300 ms pause follows each clear that succeeded.
  EXPECT_EQ(after, 2);  // after journals 1 and 4
  clear.Report();
  ASSERT_EQ(service_.Count(TShownKind::SystemBox), 1);
  EXPECT_TRUE(service_.Shown().back().text.startsWith(QStringLiteral("Ошибка очистки:")));
}

// ---- variant 0x05: stamped records with checksums --------------------------

class Variant05 : public JournalsOnLine {
 protected:
  std::string seed() const override {
    // Record 3 of archive 4, the events journal, is always sent corrupted.
    return "[transducer]\naddress = 5\nvariant = 0x05\nversion = 25\n"
           "fault = corrupt-record 3 archive=4 always\n";
  }
};

TEST_F(Variant05, EventsAndSwitchesAreReadAndADamagedRecordShowsItsChecksumError) {
  // Variant 0x05 offers the events, power on/off and profile journals.
  EXPECT_EQ(reader_.Codes(), (std::vector<int>{kJournalEvents, kJournalPowerOnOff, kJournalProfiles}));
  TCollected events;
  const TJournalReadResult r = reader_.Read(kJournalEvents, kNeverStop, Collect(events));
  ASSERT_TRUE(r.ok) << (r.problem ? r.problem->text : "");
  ASSERT_EQ(events.lines.size(), 20u);
  for (size_t i = 0; i < events.lines.size(); ++i) {
    const auto cells = JournalLineCells(events.lines[i]);
    ASSERT_GE(cells.size(), 2u);
    EXPECT_EQ(cells[1] == "Ошибка CRC", i == 3) << i << ": " << events.lines[i];
  }
  EXPECT_EQ(JournalLineCells(events.lines[0])[1], "Сработала уставка 1");

  TCollected switches;
  ASSERT_TRUE(reader_.Read(kJournalPowerOnOff, kNeverStop, Collect(switches)).ok);
  ASSERT_EQ(switches.lines.size(), 3u);
  // The corruption is limited to archive 4, so the power on/off lines are clean.
  for (const auto& line : switches.lines) EXPECT_EQ(line.find("Ошибка CRC"), std::string::npos) << line;
}

// The viewer's progress text while reading and at the end.
TEST(JournalProgress, SaysWhatWasReadOfHowMany) {
  // Rate is records read divided by seconds, and the time left is the records still to read
  // divided by that rate. For 100 of 65535 in 10 s: 10 records a second, and 65435 / 10 = 6543.5
  // s, shown as 1:49:04. For 30 of 90 in 12 s: 2.5 a second, and 60 left takes 24 s.
  struct Case {
    uint32_t read, total;
    double seconds;
    std::optional<TReadEnd> end;
    const char* text;
  };
  // At one second only the counts are shown. End texts keep the counts and add the reason only for
  // a stop or a failure.
  const Case cases[] = {
      {450, 512, 1.0, std::nullopt, "450 из 512"},
      {100, 65535, 10.0, std::nullopt, "100 из 65535 · 10 зап./с · осталось 1:49:04"},
      {30, 90, 12.0, std::nullopt, "30 из 90 · 2.5 зап./с · осталось 0:24"},
      {512, 512, 30.0, TReadEnd::Whole, "512 из 512"},
      {450, 512, 30.0, TReadEnd::Stopped, "450 из 512 · чтение остановлено"},
      {249, 1000, 30.0, TReadEnd::Failed, "249 из 1000 · чтение прервано ошибкой"},
  };
  for (const Case& c : cases) {
    const QString text = c.end ? ReadEndText(c.read, c.total, *c.end) : ReadProgressText(c.read, c.total, c.seconds);
    EXPECT_EQ(text.toStdString(), c.text);
  }
}
