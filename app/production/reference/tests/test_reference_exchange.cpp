// The reference instruments' exchange, opening, kind query, readings and
// range selection, on a scripted port with a fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "energymonitor.h"
#include "referenceerror.h"
#include "referenceranges.h"
#include "referencereadings.h"
#include "referencetexts.h"
#include "scriptedreferenceport.h"
#include "xmodemcrc.h"

namespace morvell {
namespace {

using testing::AnswerFrame;
using testing::ScriptedPorts;
using testing::TScriptedPortState;
using Bytes = std::vector<uint8_t>;

// The limit fields start at -1 so a test can tell whether StoreLimits was called at all.
class TFakeSettings final : public TReferenceSettings {
 public:
  int port = 3, speed = 0;
  bool is33 = false, bestLimit = true;
  int voltageLimit = -1, currentLimit = -1;
  int Port() const override { return port; }
  int SpeedIndex() const override { return speed; }
  bool Is33() const override { return is33; }
  bool AllowBestLimit() const override { return bestLimit; }
  void StoreLimits(int voltageCode, int currentCode) override {
    voltageLimit = voltageCode;
    currentLimit = currentCode;
  }
};

std::string Name31() { return referencetexts::kName31; }
// The expected message shape for a 3.1 error: the error prefix, the instrument's name, then the
// detail text.
std::string ErrorOf31(const char* what) { return std::string(referencetexts::kError) + Name31() + what; }

class ReferenceExchange : public ::testing::Test {
 protected:
  // The message of the error an exchange of command 3 raises, or "" on success.
  std::string ExchangeError(const Bytes& stream, size_t maxData = 936) {
    // The queued stream becomes the answer to the next request written.
    state_->answers.push_back(stream);
    TEnergyMonitor31Device device(ScriptedPorts(state_));
    device.OpenFromSettings(settings_, nullptr);
    try {
      // Command 3 with no data, the default number of attempts, and `maxData` as the largest data
      // length accepted.
      device.Exchange(3, {}, TExchangeDiziDevice::kAttempts, maxData);
    } catch (const TReferenceError& e) {
      return e.what();
    }
    return "";
  }
  // The command codes of the requests written, in order.
  std::vector<int> Commands() const {
    std::vector<int> codes;
    // Byte 1 of each request, after the 0x02, is its command code.
    for (const auto& w : state_->written) codes.push_back(w.at(1));
    return codes;
  }

  // Loops replace the state per case so bytes left from one stream cannot reach the next.
  std::shared_ptr<TScriptedPortState> state_ = std::make_shared<TScriptedPortState>();
  TFakeSettings settings_;
};

TEST(ReferenceFrame, XmodemCheckValueAndTheKindQueryFrame) {
  const std::string text = "123456789";
  // 0x31C3 is the standard CRC-16/XMODEM check value of "123456789".
  EXPECT_EQ(XmodemCrc(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0x31C3);

  auto state = std::make_shared<TScriptedPortState>();
  state->answers.push_back(AnswerFrame(Bytes(936)));
  TFakeSettings settings;
  TEnergyMonitor31Device device(ScriptedPorts(state));
  device.OpenFromSettings(settings, nullptr);
  EXPECT_EQ(device.QueryDataLength(), 936u);
  ASSERT_EQ(state->written.size(), 1u);
  // The kind query is command 4 with no data: 02 04, a zero length, then the CRC high byte first.
  EXPECT_EQ(state->written[0], (Bytes{0x02, 0x04, 0x00, 0x00, 0x31, 0xA8}));
}

TEST_F(ReferenceExchange, EachStreamEndsAsItShould) {
  Bytes good = AnswerFrame(Bytes(10, 0x11));
  Bytes badCrc = good;
  // Flipping the low bit of the last byte spoils the CRC's low byte.
  badCrc.back() ^= 0x01;
  Bytes shortData = good;
  // Dropping three bytes loses the last data byte and both CRC bytes.
  shortData.resize(good.size() - 3);
  const struct {
    const char* name;
    Bytes stream;
    std::string error;
  } cases[] = {
      {"good", good, ""},
      {"error answer", AnswerFrame({}, 0xFF), ErrorOf31(referencetexts::kErrorAnswer)},
      {"wrong sync", Bytes{0x03, 0x00, 0x00, 0x00, 0x00, 0x00}, ErrorOf31(referencetexts::kBadSync)},
      {"silence", {}, ErrorOf31(referencetexts::kSilent)},
      {"no length", Bytes{0x02, 0x00, 0x0A}, referencetexts::kNoLength},
      {"short data", shortData, ErrorOf31(referencetexts::kNoData)},
      {"bad CRC", badCrc, ErrorOf31(referencetexts::kBadCrc)},
      {"length above the buffer", Bytes{0x02, 0x00, 0xA9, 0x03}, ErrorOf31(referencetexts::kNoData)},
  };
  for (const auto& c : cases) {
    state_ = std::make_shared<TScriptedPortState>();
    // The "no length" stream stops inside the 16-bit length and is reported without prefix or
    // name. The last stream's length 0x03A9 = 937 exceeds the 936 allowed and is reported as a
    // data failure.
    EXPECT_EQ(ExchangeError(c.stream), c.error) << c.name;
  }
}

TEST_F(ReferenceExchange, ASilentInstrumentIsGivenUpAfterTwentyFiveTriesOf200Ms) {
  EXPECT_EQ(ExchangeError({}), ErrorOf31(referencetexts::kSilent));
  // Each silent try's read takes its whole 200 ms on the fake clock: 25 × 200 = 5000.
  EXPECT_EQ(state_->clockMs, 25 * 200);
}

TEST_F(ReferenceExchange, TheDataReadAllowsTheWireTimeOfTheWholeAnswer) {
  // 2364 data bytes and the CRC take 2.47 s at 9600 baud: a late tail is
  // still waited for within 500 ms plus that (2465 ms, rounded up).
  Bytes frame = AnswerFrame(Bytes(2364, 0x01));
  // Only the last CRC byte is missing, so the data read waits out its full allowance.
  frame.resize(frame.size() - 1);
  EXPECT_EQ(ExchangeError(frame, 2364), ErrorOf31(referencetexts::kNoData));
  EXPECT_EQ(state_->clockMs, 500 + 2465);
}

TEST_F(ReferenceExchange, OpeningTunesThePortAtTheSpeedOfTheIndex) {
  // Index 4 is 115200 baud, and the port is opened, sped and given its line state in that order.
  settings_.speed = 4;
  TEnergyMonitor31Device device(ScriptedPorts(state_));
  device.OpenFromSettings(settings_, nullptr);
  EXPECT_EQ(state_->calls, (std::vector<std::string>{"open 3 115200", "speed 115200", "rts"}));
}

TEST_F(ReferenceExchange, OpeningFailuresNameThePortAndTheStep) {
  // The port text is the port word followed by the fake settings' COM number 3.
  const std::string port = std::string(referencetexts::kPortWord) + "3";
  const struct {
    bool TScriptedPortState::*fault;
    int speed;
    const char* text;
  } cases[] = {
      {&TScriptedPortState::openFails, 0, referencetexts::kNotOpened},
      {&TScriptedPortState::speedFails, 0, referencetexts::kNoSpeed},
      {&TScriptedPortState::stateFails, 0, referencetexts::kNoSetState},
      {nullptr, 9, referencetexts::kNoSpeed},
  };
  for (const auto& c : cases) {
    state_ = std::make_shared<TScriptedPortState>();
    // The member pointer picks which port step fails. The null case instead fails through speed
    // index 9, for which ReferenceBaud gives 0.
    if (c.fault) (*state_).*(c.fault) = true;
    settings_.speed = c.speed;
    TEnergyMonitor31Device device(ScriptedPorts(state_));
    try {
      device.OpenFromSettings(settings_, nullptr);
      ADD_FAILURE() << c.text << ": opened";
    } catch (const TReferenceError& e) {
      EXPECT_EQ(e.what(), ErrorOf31((port + c.text).c_str()));
    }
    // After any opening failure the device reports itself closed.
    EXPECT_FALSE(device.IsOpen());
  }
}

TEST_F(ReferenceExchange, SendFailuresAndTheStopFlag) {
  state_->purgeFails = true;
  EXPECT_EQ(ExchangeError({}), ErrorOf31(referencetexts::kNotPurged));

  state_ = std::make_shared<TScriptedPortState>();
  state_->writeFails = true;
  // A write failure puts the write word between the prefix and the name.
  EXPECT_EQ(ExchangeError({}), std::string(referencetexts::kError) + referencetexts::kWriteWord + Name31());

  state_ = std::make_shared<TScriptedPortState>();
  std::atomic<bool> stop{false};
  TEnergyMonitor31Device device(ScriptedPorts(state_));
  device.OpenFromSettings(settings_, &stop);
  // The flag is set after opening but before the exchange, which must raise ExitMessage without
  // writing.
  stop = true;
  try {
    device.Exchange(3, {}, TExchangeDiziDevice::kAttempts, 936);
    ADD_FAILURE() << "exchanged after the stop";
  } catch (const TReferenceError& e) {
    EXPECT_STREQ(e.what(), referencetexts::kExitMessage);
  }
  EXPECT_TRUE(state_->written.empty());
}

TEST(ReferenceRanges, CodesOfTheInstrumentsRanges) {
  const struct {
    TRangeTable table;
    double value;
    int code;
  } cases[] = {
      {TRangeTable::Current31, 1, 4},     {TRangeTable::Current31, 0.04, 8}, {TRangeTable::Current31, 60, 0},
      {TRangeTable::Current31, 5, 2},     {TRangeTable::Current31, 5.01, 1}, {TRangeTable::Voltage31, 57.7, 2},
      {TRangeTable::Voltage31, 220, 0},   {TRangeTable::Voltage31, 221, 0},  {TRangeTable::Voltage33, 57.7, 0},
      {TRangeTable::Voltage33, 400, 2},   {TRangeTable::Voltage33, 500, 2},  {TRangeTable::Voltage33, 101, 1},
  };
  // Edges: 5 A is exactly a range, giving code 2, while 5.01 A moves up to code 1. Values above
  // the largest range keep its code, and 101 V on a 3.3 passes 100 and lands on 250 (code 1).
  for (const auto& c : cases) EXPECT_EQ(ReferenceRangeCode(c.table, c.value), c.code) << c.value;
  EXPECT_EQ(ReferenceBaud(4), 115200u);
  EXPECT_EQ(ReferenceBaud(0), 9600u);
  // Index 5 is one past the table.
  EXPECT_EQ(ReferenceBaud(5), 0u);
}

TEST_F(ReferenceExchange, TheKindIsToldByTheQueryAnswersLength) {
  // No pause or box functions, so the calls here need neither.
  TReferenceContext context{settings_, ScriptedPorts(state_), nullptr, {}, {}};
  state_->answers.push_back(AnswerFrame(Bytes(2364)));
  EXPECT_EQ(QueryReferenceKind(context), 1);
  state_->answers.push_back(AnswerFrame(Bytes(936)));
  EXPECT_EQ(QueryReferenceKind(context), 2);
  // Two tries: the first silent, the second answers.
  state_->answers.push_back({});
  state_->answers.push_back(AnswerFrame(Bytes(936)));
  // The empty stream makes the first try fail silently; its error is passed over and the second
  // try's 936-byte answer gives kind 2.
  EXPECT_EQ(QueryReferenceKind(context, 2), 2);
  // No answers are left, so both tries stay silent and the result is 0.
  EXPECT_EQ(QueryReferenceKind(context, 2), 0);
  settings_.is33 = true;
  // A 3.3 is told from the settings, with no exchange.
  EXPECT_EQ(QueryReferenceKind(context), 3);
  // Every port opened across these queries was also closed.
  EXPECT_EQ(state_->opens, state_->closes);
}

TEST_F(ReferenceExchange, ReadingsByKindAndMode) {
  TReferenceContext context{settings_, ScriptedPorts(state_), nullptr, {}, {}};
  const Bytes shortLayout(936), longLayout(2364), secondLayout(1036);
  const struct {
    int kind, mode;
    std::vector<Bytes> answers;
    std::vector<int> commands;
  } cases[] = {
      {1, 1, {longLayout}, {3}},
      {2, 1, {shortLayout, shortLayout, shortLayout}, {4, 3, 3}},
      {2, 2, {shortLayout, shortLayout}, {3, 3}},
      {2, 3, {shortLayout}, {3}},
      {2, 4, {}, {}},
      {0, 3, {longLayout, longLayout}, {4, 3}},
  };
  for (const auto& c : cases) {
    state_->written.clear();
    for (const auto& a : c.answers) state_->answers.push_back(AnswerFrame(a));
    // Kind 0 first queries (command 4) and then reads as kind 1. Mode 1's extra command 4 is the
    // read with a parameter, and mode 4 sends nothing.
    ReadReferenceValues(context, c.kind, c.mode);
    EXPECT_EQ(Commands(), c.commands) << c.kind << "/" << c.mode;
  }
  // Mode 1 reads the short layout with the parameter 0.
  state_->written.clear();
  for (int i = 0; i < 3; ++i) state_->answers.push_back(AnswerFrame(shortLayout));
  ReadReferenceValues(context, 2, 1);
  // Mode 1's first request is command 4 with two data bytes 00 00. The CRC bytes are taken from
  // what was written, so only the head and data are checked.
  EXPECT_EQ(state_->written[0], (Bytes{0x02, 0x04, 0x02, 0x00, 0x00, 0x00, state_->written[0][6], state_->written[0][7]}));
  try {
    // A kind other than 0, 1 or 2 on a 3.1 raises the unknown-kind error.
    ReadReferenceValues(context, 7, 1);
    ADD_FAILURE() << "kind 7 read";
  } catch (const TReferenceError& e) {
    EXPECT_STREQ(e.what(), referencetexts::kUnknownKind);
  }
  settings_.is33 = true;
  state_->written.clear();
  state_->answers.push_back(AnswerFrame(shortLayout));
  // A 3.3 ignores kind and mode and sends one command 3.
  ReadReferenceValues(context, 1, 1);
  EXPECT_EQ(Commands(), std::vector<int>{3});
}

TEST_F(ReferenceExchange, RangesAreSentStoredAndWaitedFor) {
  std::vector<int> pauses;
  std::vector<std::string> boxes;
  TReferenceContext context{settings_, ScriptedPorts(state_), nullptr, [&](int ms) { pauses.push_back(ms); },
                            [&](const std::string& text, const std::string& caption) { boxes.push_back(caption + ": " + text); }};
  // A 3.1 of kind 2: the kind query, then command 2 with current 4 (1 A) and voltage 2 (57.7 V).
  state_->answers.push_back(AnswerFrame(Bytes(936)));
  state_->answers.push_back(AnswerFrame({}));
  SetReferenceRanges(context, 1.0, 57.7);
  EXPECT_EQ(Commands(), (std::vector<int>{4, 2}));
  // Stripping the 0x02, the command, and the CRC leaves length 4, current 4 and voltage 2, each
  // little-endian.
  EXPECT_EQ(Bytes(state_->written[1].begin() + 2, state_->written[1].end() - 2), (Bytes{0x04, 0x00, 0x04, 0x00, 0x02, 0x00}));
  EXPECT_EQ(settings_.currentLimit, 4);
  EXPECT_EQ(settings_.voltageLimit, 2);
  // One 300 ms wait after the range request.
  EXPECT_EQ(pauses, std::vector<int>{300});

  // A 3.3: no kind query, current code 0.
  settings_.is33 = true;
  state_->written.clear();
  state_->answers.push_back(AnswerFrame({}));
  // 400 V is the 3.3's code 2; a 3.3 stores current code 0 whatever the current.
  SetReferenceRanges(context, 1.0, 400);
  EXPECT_EQ(Commands(), std::vector<int>{2});
  EXPECT_EQ(settings_.voltageLimit, 2);
  EXPECT_EQ(settings_.currentLimit, 0);

  // A 3.1 that cannot tell its kind: the box, nothing stored or sent.
  settings_.is33 = false;
  settings_.voltageLimit = settings_.currentLimit = -1;
  state_->written.clear();
  // No answers are queued, so both kind tries fail. That gives the box ending in "0" and two
  // command 4 requests, with nothing stored or sent.
  SetReferenceRanges(context, 1.0, 57.7);
  EXPECT_EQ(boxes, std::vector<std::string>{std::string(referencetexts::kKindBoxCaption) + ": " + referencetexts::kKindBox + "0"});
  EXPECT_EQ(settings_.voltageLimit, -1);
  EXPECT_EQ(Commands(), (std::vector<int>{4, 4}));

  // Ranges left alone.
  settings_.bestLimit = false;
  state_->written.clear();
  // With ranges forbidden in the settings, nothing is written to the port.
  SetReferenceRanges(context, 1.0, 57.7);
  EXPECT_TRUE(state_->written.empty());
}

}  // namespace
}  // namespace morvell
