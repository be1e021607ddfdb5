// Frame rows: their text and JSON, the ring's bound, the queue's grouping of
// answers with their request, and the filters.
#include <gtest/gtest.h>

#include "frames/framering.h"
#include "frames/framerow.h"

using namespace morvell::frames;

namespace {

// Four bytes 05 64 A5 00 on channel 256, with address 5 and command 8 unless given.
TFrameRow Row(int32_t direction, int32_t verdict, uint32_t sequence, int64_t timeUs, int32_t address = 5,
              int32_t command = 8) {
  TFrameRow r;
  r.direction = direction;
  r.verdict = verdict;
  r.sequence = sequence;
  r.timeUs = timeUs;
  r.address = address;
  r.command = command;
  r.channel = 256;
  r.bytes = {0x05, 0x64, 0xA5, 0x00};
  return r;
}

}  // namespace

TEST(FrameRows, TextAndJsonShowSecretsMaskedAndTheVerdict) {
  TFrameRow r = Row(IO_FRAME_OUT, IO_FRAME_GOOD, 1, 2500000);
  // Masks byte 2, the A5.
  r.hidden = 0x4;
  EXPECT_EQ(FrameHex(r), "05 64 ** 00");
  const std::string text = FrameTextLine(r, 1000000);
  // 2500000 minus the 1000000 start is 1.5 s, right-aligned in twelve characters.
  EXPECT_NE(text.find("    1.500000"), std::string::npos) << text;
  EXPECT_NE(text.find("-> "), std::string::npos);
  EXPECT_NE(text.find("0x05"), std::string::npos);
  EXPECT_NE(text.find("good"), std::string::npos);
  // The masked byte's value must not leak into the text.
  EXPECT_EQ(text.find("a5"), std::string::npos);
  const std::string json = FrameJsonLine(r, 1000000);
  EXPECT_EQ(json.rfind("{\"t_s\":1.500000,", 0), 0u) << json;
  EXPECT_NE(json.find("\"dir\":\"out\""), std::string::npos);
  EXPECT_NE(json.find("\"address\":5,\"command\":8,"), std::string::npos);
  EXPECT_NE(json.find("\"bytes\":\"05 64 ** 00\"}"), std::string::npos);
  // Round-trips every verdict, so the names must be unique and in IO_FRAME_* order.
  for (int32_t v = IO_FRAME_GOOD; v <= IO_FRAME_SEND_FAILED; ++v) EXPECT_EQ(VerdictFromName(VerdictName(v)), v);
  EXPECT_EQ(VerdictFromName("melted"), -1);
}

TEST(FrameRows, QueueGivesAnswersTheirTimeSinceTheRequest) {
  // Capacity 3, so the fourth push drops the oldest row.
  TFrameQueue queue(3);
  queue.Push(Row(IO_FRAME_OUT, IO_FRAME_GOOD, 7, 1000));
  queue.Push(Row(IO_FRAME_IN, IO_FRAME_ADDRESS, 7, 1400));
  queue.Push(Row(IO_FRAME_IN, IO_FRAME_DISCARDED, 0, 1500));
  // The dropped row is the request, but the answers already got their delay when they were pushed.
  queue.Push(Row(IO_FRAME_IN, IO_FRAME_GOOD, 7, 2000));  // the oldest goes: the queue holds three
  const auto rows = queue.TakeAll();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(queue.Dropped(), 1u);
  // 1400 - 1000.
  EXPECT_EQ(rows[0].sinceRequestUs, 400);
  // Sequence 0 is never matched to a request.
  EXPECT_EQ(rows[1].sinceRequestUs, -1) << "bytes waited out answer no request";
  // 2000 - 1000: this is still measured from the request at 1000.
  EXPECT_EQ(rows[2].sinceRequestUs, 1000);
  EXPECT_TRUE(queue.TakeAll().empty());
}

TEST(FrameRows, RingKeepsTheNewestAndFiltersSelect) {
  // Six rows into capacity 4 leave sequences 3..6.
  TFrameRing ring(4);
  std::vector<TFrameRow> rows;
  // Row i has address i % 2, command i, and the CRC verdict when i is 3 or 6.
  for (uint32_t i = 1; i <= 6; ++i) rows.push_back(Row(IO_FRAME_IN, i % 3 == 0 ? IO_FRAME_CRC : IO_FRAME_GOOD, i, i,
                                                       static_cast<int32_t>(i % 2), static_cast<int32_t>(i)));
  EXPECT_EQ(ring.Add(rows), 2u);
  ASSERT_EQ(ring.Size(), 4u);
  EXPECT_EQ(ring.At(0).sequence, 3u);
  EXPECT_EQ(ring.At(3).sequence, 6u);
  struct Case {
    TFrameFilter filter;
    int matches;
  };
  TFrameFilter byAddress, byCommand, errors, byVerdict;
  byAddress.address = 1;
  byCommand.command = 4;
  errors.errorsOnly = true;
  byVerdict.verdict = IO_FRAME_GOOD;
  // Over rows 3..6: address 1 matches 3 and 5, command 4 matches one, errors match 3 and 6, good
  // matches 4 and 5, and the empty filter matches all four.
  for (const Case& c : {Case{byAddress, 2}, Case{byCommand, 1}, Case{errors, 2}, Case{byVerdict, 2}, Case{{}, 4}}) {
    int n = 0;
    for (size_t i = 0; i < ring.Size(); ++i) n += c.filter.Matches(ring.At(i)) ? 1 : 0;
    EXPECT_EQ(n, c.matches);
  }
}
