// Every journal a device offers, read and formatted by the viewer's engine
// against the simulated line: a variant 0x17 transducer before version 10
// (an energy record per tariff) and from version 10 (one record for every
// tariff), and the RK3743 module (variant 0xCB) with its packed-time records.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "journals/journalcsv.h"
#include "journals/journalreader.h"
#include "sim_line.h"

using namespace morvell;

namespace {

constexpr int kAddress = 5;
const std::function<bool()> kNeverStop = [] { return false; };

struct TJournalExpected {
  size_t records;  // records the simulated device holds
  size_t perRecord = 1;  // list lines a record gives
  // Cells of the first line, from the second (the first is the record number).
  std::vector<std::string> firstCells = {};
};

struct TVariantCase {
  const char* name;
  std::string seed;
  bool module;  // the identity is made as the module window makes it
  std::vector<int> codes;
  std::map<int, TJournalExpected> journals;
};

// The old slice layout of versions 4 to 9 holds the timestamp and the values
// of power kind 1: 4 + 2 bytes.
const char kTransducer17[] =
    "[transducer]\naddress = 5\nvariant = 0x17\nconfig = 00 00 00 00 00 02 00 00 00\n"
    "archive13_fill = 4\narchive15_fill = 2\n";

std::vector<TVariantCase> Cases() {
  const std::vector<int> all17 = {0x04, 0x05, 0x01, 0x0D, 0x0E, 0x0F, 0x09, 0x0A, 0x0B, 0x0C};
  return {
      {"variant 0x17 version 9", std::string(kTransducer17) + "version = 9\narchive1_shape = 6,1440\narchive1_fill = 7\n",
       false, all17,
       {{0x04, {20}},
        {0x05, {5}},
        {0x01, {7}},
        {0x0D, {4}},
        {0x0E, {3}},
        {0x0F, {2}},
        {0x09, {30, 1, {"01"}}},
        {0x0A, {12, 1, {"01"}}},
        {0x0B, {3, 1, {"01"}}},
        {0x0C, {3, 1, {"01"}}}}},
      {"variant 0x17 version 23", std::string(kTransducer17) + "version = 23\narchive1_fill = 7\n", false, all17,
       {{0x04, {20}},
        {0x05, {5}},
        {0x01, {7}},
        {0x0D, {4}},
        {0x0E, {3}},
        {0x0F, {2}},
        {0x09, {30, 2, {"01"}}},
        {0x0A, {12, 2, {"01"}}},
        {0x0B, {3, 2, {"01"}}},
        {0x0C, {3, 2, {"01"}}}}},
      {"module 3743", "[rk3743]\naddress = 5\n", true, {0x04, 0x0E, 0x12},
       {{0x04, {20, 1, {"Сработала уставка 1"}}}, {0x0E, {3}}, {0x12, {12, 1, {"", "1", "10"}}}}},
  };
}

class JournalVariants : public ::testing::TestWithParam<TVariantCase> {
 protected:
  void SetUp() override {
    sim_.emplace(GetParam().seed, morvell::sim::testing::SimLineOptions{.comPort = 3});
    handle_ = comOpenDevice(3, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    ASSERT_NE(handle_, IO4710_NO_CHANNEL);
    if (GetParam().module) {
      identity_.model = IO_MODEL_4710;  // as the module window opens the viewer
      identity_.variant = 0xCB;
    } else {
      ASSERT_EQ(ipcGetType(handle_, kAddress, &identity_), 1);
    }
    reader_.Open(handle_, kAddress, identity_);
  }
  void TearDown() override {
    if (handle_ != IO4710_NO_CHANNEL) comCloseDevice(handle_);
  }

  std::optional<morvell::sim::testing::SimLine> sim_;
  int32_t handle_ = IO4710_NO_CHANNEL;
  TSensorType identity_{};
  TJournalReader reader_;
  TScriptedMessageService service_;
  TMessageServiceScope scope_{service_};
};

TEST_P(JournalVariants, EveryJournalOfTheListIsReadAndFormatted) {
  const TVariantCase& c = GetParam();
  ASSERT_EQ(reader_.Codes(), c.codes);
  for (int code : c.codes) {
    SCOPED_TRACE(code);
    const TJournalExpected& expected = c.journals.at(code);
    std::vector<std::string> lines;
    sim_->clearRequests();
    const TJournalReadResult r = reader_.Read(code, kNeverStop, [&](TJournalOutput&& out, uint32_t, uint32_t) {
      lines.insert(lines.end(), out.lines.begin(), out.lines.end());
    });
    ASSERT_TRUE(r.ok) << "read status " << +r.info.readStatus << (r.problem ? ": " + r.problem->text : "");
    if (code >= 0x09 && code <= 0x0C) {  // the tariff count is asked only where the layout needs it
      const auto requests = sim_->requests();
      const auto configReads = std::count_if(requests.begin(), requests.end(),
                                             [](const auto& q) { return q.command == IO_CMD_READ_CONFIG; });
      EXPECT_EQ(configReads, expected.perRecord > 1 ? 1 : 0);
    }
    EXPECT_EQ(r.records, expected.records);
    ASSERT_EQ(lines.size(), expected.records * expected.perRecord);
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto cells = JournalLineCells(lines[i]);
      ASSERT_GE(cells.size(), 3u) << lines[i];
      EXPECT_EQ(cells[0], std::to_string(i / expected.perRecord + 1)) << lines[i];
      EXPECT_EQ(lines[i].find("Ошибка CRC"), std::string::npos) << lines[i];
      if (expected.perRecord > 1) {  // a line per tariff, numbered from 1
        EXPECT_EQ(cells[1], (i % expected.perRecord + 1 < 10 ? "0" : "") + std::to_string(i % expected.perRecord + 1));
      }
    }
    if (!lines.empty()) {
      const auto first = JournalLineCells(lines.front());
      for (size_t k = 0; k < expected.firstCells.size(); ++k)
        if (!expected.firstCells[k].empty()) {
          EXPECT_EQ(first.at(k + 1), expected.firstCells[k]) << lines.front();
        }
    }
  }
  EXPECT_TRUE(service_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Devices, JournalVariants, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TVariantCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// The module's event 131 is no event of its own, and a telesignal line
// carries the input number and the bounce time.
TEST(ModuleJournalLines, EventsAndTelechangesOfTheModule) {
  morvell::sim::testing::SimLine sim("[rk3743]\naddress = 5\n", {.comPort = 4});
  const int32_t h = comOpenDevice(4, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(h, IO4710_NO_CHANNEL);
  TSensorType identity{};
  identity.model = IO_MODEL_4710;
  identity.variant = 0xCB;
  TJournalReader reader;
  reader.Open(h, 5, identity);
  std::vector<std::string> events, changes;
  const auto into = [](std::vector<std::string>& v) {
    return [&v](TJournalOutput&& out, uint32_t, uint32_t) { v.insert(v.end(), out.lines.begin(), out.lines.end()); };
  };
  EXPECT_TRUE(reader.Read(0x04, kNeverStop, into(events)).ok);
  EXPECT_TRUE(reader.Read(0x12, kNeverStop, into(changes)).ok);
  comCloseDevice(h);
  ASSERT_EQ(events.size(), 20u);
  // The simulated module's codes: 1, 2, 128, 3, 129, 16, 130, 131, ...
  const char* names[] = {"Сработала уставка 1", "Сработала уставка 2", "Сработал ТС", "Сработала уставка 3",
                         "Сработал ТУ", "Сработала уставка 16", "Сработал ТУ и ТС", "Неизвестная ситуация"};
  for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(JournalLineCells(events[i]).at(1), names[i]) << events[i];
  ASSERT_EQ(changes.size(), 12u);
  for (size_t i = 0; i < changes.size(); ++i) {
    const auto cells = JournalLineCells(changes[i]);
    ASSERT_GE(cells.size(), 4u) << changes[i];
    EXPECT_EQ(cells[2], std::to_string(1 + i % 6));
    EXPECT_EQ(cells[3], std::to_string(10 * (1 + i % 5)));
  }
}

}  // namespace
