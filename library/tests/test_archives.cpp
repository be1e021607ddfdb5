// Archives: information, chunked reading, callbacks, writing and clearing.
#include <gtest/gtest.h>

#include "archive_info.h"
#include "fake_line.h"
#include "io4710.h"

using namespace io4710;
using namespace io4710::testing;

namespace {

// Builds the 15-byte archive information answer. Bytes 0-1 hold the written count, little-endian.
// Bytes 2-3 hold the capacity, with bit 0x8000 marking a wrapped archive (capacity 40 wrapped
// gives 28 80). Byte 4 is the record size, bytes 5-12 a time and byte 14 the clear level. The
// first time byte, 26, reads back as year 2026.
Bytes infoAnswer(uint16_t written, uint16_t capacity, bool wrapped, uint8_t size, uint8_t clearLevel = 0) {
  Bytes b(15, 0);
  b[0] = static_cast<uint8_t>(written);
  b[1] = static_cast<uint8_t>(written >> 8);
  const uint16_t word = static_cast<uint16_t>(capacity | (wrapped ? 0x8000 : 0));
  b[2] = static_cast<uint8_t>(word);
  b[3] = static_cast<uint8_t>(word >> 8);
  b[4] = size;
  const uint8_t time[8] = {26, 12, 13, 1, 2, 3, 0, 7};
  std::copy(time, time + 8, b.begin() + 5);
  b[14] = clearLevel;
  return b;
}

// Fills `count` records of `size` bytes, each with the low byte of its own index counted from
// `first`. For example, records(0, 3, 6) is six 0s, six 1s, six 2s, so a test can identify a
// record by its first byte.
Bytes records(size_t first, size_t count, size_t size) {
  Bytes b(count * size);
  for (size_t i = 0; i < count; ++i)
    for (size_t k = 0; k < size; ++k) b[i * size + k] = static_cast<uint8_t>(first + i);
  return b;
}

class Archives : public FakeLineTest {
 protected:
  // Feeds the information and every chunk of an archive.
  void feedArchive(uint16_t written, uint16_t capacity, bool wrapped, uint8_t size, size_t chunksToAnswer = SIZE_MAX) {
    transport->feed(makeResponse(1, infoAnswer(written, capacity, wrapped, size)));
    const uint32_t n = wrapped ? capacity : written;
    size_t answered = 0;
    for (const archive::Chunk& c : archive::planChunks(n, size)) {
      if (answered++ == chunksToAnswer) break;
      transport->feed(makeResponse(1, records(c.first, c.count, size)));
    }
  }
  // Keeps the nine parameter bytes (offsets 7 to 15) of every write whose command byte is 31, the
  // chunk read.
  std::vector<Bytes> chunkRequests() {
    std::vector<Bytes> out;
    for (const Bytes& w : log.writes())
      if (w[6] == 31) out.emplace_back(w.begin() + 7, w.begin() + 16);
    return out;
  }
};

}  // namespace

// Every case fits floor(250 / size) records per chunk, with a shorter last chunk. For example,
// 1000 records of 7 bytes give 35 per chunk: 28 full chunks hold 980, and a 29th holds the
// remaining 20. No records, a zero size or a 251-byte record give no plan at all.
TEST(ArchivePlan, ChunksFitOneResponse) {
  struct Case {
    uint32_t records, size;
    size_t chunks;
    uint16_t perChunk, last;
  } cases[] = {{300, 16, 20, 15, 15}, {301, 16, 21, 15, 1}, {15, 16, 1, 15, 15}, {10, 250, 10, 1, 1},
               {0, 16, 0, 0, 0},      {5, 251, 0, 0, 0},    {5, 0, 0, 0, 0},     {1000, 7, 29, 35, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + "x" + std::to_string(c.size));
    const auto plan = archive::planChunks(c.records, c.size);
    ASSERT_EQ(plan.size(), c.chunks);
    if (plan.empty()) continue;
    EXPECT_EQ(plan.front().count, c.perChunk);
    EXPECT_EQ(plan.back().count, c.last);
    EXPECT_EQ(plan.back().first + plan.back().count, c.records);
  }
}

// 300 of 400 records of 16 bytes are read as 20 chunks of 15. archiveSize is capacity times size
// (6400), not written times size. The second chunk asks for kind 4, first record 15 (0F 00), count
// 15 (0F 00). The last record starts at 299 * 16 and holds 299 & 0xFF.
TEST_F(Archives, ReadsEveryRecordInChunks) {
  feedArchive(300, 400, false, 16);
  uint8_t* buffer = nullptr;
  TMagazineInfoEx ext{};
  ASSERT_EQ(ipcMRead(handle, 1, 4, &buffer, &ext), 1);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(+ext.readStatus, 0u);
  EXPECT_EQ(+ext.kind, 4u);
  EXPECT_EQ(+ext.archiveSize, 400u * 16);
  EXPECT_EQ(+ext.time.wYear, 2026);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[299 * 16], 299 & 0xFF);
  const auto chunks = chunkRequests();
  ASSERT_EQ(chunks.size(), 20u);
  EXPECT_EQ(chunks[1], (Bytes{4, 15, 0, 15, 0, 0, 0, 0, 0}));
  xFreeBuffer(buffer);
}

// The written count 3 is ignored once the wrap bit is set. All 40 records of 10 bytes are read: 25
// per chunk, so 25 + 15.
TEST_F(Archives, WrappedArchiveReadsItsCapacity) {
  feedArchive(3, 40, true, 10);
  uint8_t* buffer = nullptr;
  ASSERT_EQ(ipcMRead(handle, 1, 5, &buffer, nullptr), 1);
  EXPECT_EQ(buffer[39 * 10], 39);
  EXPECT_EQ(chunkRequests().size(), 2u);  // 25 + 15 records
  xFreeBuffer(buffer);
}

// The archive is not wrapped, so the written count 500 is what is read, even though it exceeds the
// capacity of 10. The buffer must then hold 500 * 8 bytes, and its last byte is at 3999.
TEST_F(Archives, CountBeyondTheCapacityStillFitsTheBuffer) {
  feedArchive(500, 10, false, 8);  // the device says more than it can hold
  uint8_t* buffer = nullptr;
  ASSERT_EQ(ipcMRead(handle, 1, 9, &buffer, nullptr), 1);
  EXPECT_EQ(buffer[499 * 8 + 7], 499 & 0xFF);  // within the allocation (ASan would say otherwise)
  xFreeBuffer(buffer);
}

// The buffer starts non-null so that each case shows the call resets it to null. Every case ends
// with status 1 and no chunk request. Oversized and sizeless records return 0, while an empty
// archive returns 1.
TEST_F(Archives, InvalidInformationOrNothingToRead) {
  struct Case {
    Bytes info;
    int32_t result;
  } cases[] = {
      {infoAnswer(5, 10, false, 251), 0},  // a record cannot exceed one response
      {infoAnswer(5, 10, false, 0), 0},    // records without a size
      {infoAnswer(0, 10, false, 16), 1},   // empty: nothing to read
  };
  for (const Case& c : cases) {
    log.clear();
    transport->feed(makeResponse(1, c.info));
    uint8_t* buffer = reinterpret_cast<uint8_t*>(1);
    TMagazineInfoEx ext{};
    EXPECT_EQ(ipcMRead(handle, 1, 4, &buffer, &ext), c.result);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(+ext.readStatus, 1u);
    EXPECT_TRUE(chunkRequests().empty());
  }
  TMagazineInfoEx ext{};
  uint8_t* buffer = nullptr;
  EXPECT_EQ(ipcMRead(handle, 1, 4, &buffer, &ext), 0);  // silent device
  EXPECT_EQ(+ext.readStatus, 1u);
}

// 100 records of 16 bytes plan 7 chunks (six of 15 and one of 10), but only three are answered.
// The read returns 0, frees the partial buffer, nulls the pointer and reports status 2.
TEST_F(Archives, FailedChunkReleasesTheBuffer) {
  feedArchive(100, 100, false, 16, 3);  // the fourth chunk never comes
  uint8_t* buffer = nullptr;
  TMagazineInfoEx ext{};
  EXPECT_EQ(ipcMRead(handle, 1, 4, &buffer, &ext), 0);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(+ext.readStatus, 2u);
}

namespace {
int handed = 0;
// Checks that each record's first byte equals the index the library reports. It returns 1 for the
// first two calls and 0 on the third; `handed` counts calls across the test.
uint8_t refuseThird(const uint8_t* record, TMagazineInfoEx* ext) {
  EXPECT_EQ(record[0], +ext->recordIndex);
  return ++handed < 3 ? 1 : 0;
}
}  // namespace

// The third record, index 2, is refused. Reading stops there with status 3, and recordIndex stays
// at the refused record.
TEST_F(Archives, CallbackMayStopTheReading) {
  feedArchive(10, 10, false, 6);
  handed = 0;
  TMagazineInfoEx ext{};
  EXPECT_EQ(ipcMReadWork(handle, 1, 15, refuseThird, &ext), 0);
  EXPECT_EQ(handed, 3);
  EXPECT_EQ(+ext.readStatus, 3u);
  EXPECT_EQ(+ext.recordIndex, 2);
}

namespace {
// What a journal window keeps while it reads.
struct Watcher {
  int32_t cancel = 0;
  int stopAfterChunks = -1;
  std::vector<std::pair<uint32_t, uint32_t>> progress;
  uint32_t records = 0;
  bool inOrder = true;

  // inOrder stays true only while each record's index and first byte match the number of records
  // handed so far. Returning 1 lets the reading go on.
  static uint8_t record(void* user, const uint8_t* r, TMagazineInfoEx* ext) {
    auto* w = static_cast<Watcher*>(user);
    w->inOrder = w->inOrder && ext->recordIndex == w->records && r[0] == static_cast<uint8_t>(w->records);
    ++w->records;
    return 1;
  }
  // Logs each (read, total) progress call. Once the number of calls reaches stopAfterChunks, it
  // sets the cancel flag with a release store; the reader sees that flag through the pointer that
  // control() passes.
  static void step(void* user, uint32_t read, uint32_t total) {
    auto* w = static_cast<Watcher*>(user);
    w->progress.emplace_back(read, total);
    if (static_cast<int>(w->progress.size()) == w->stopAfterChunks) __atomic_store_n(&w->cancel, 1, __ATOMIC_RELEASE);
  }
  // Brace-initialises TMagazineReadControl in its member order: this watcher as user pointer, both
  // callbacks, then the cancel flag's address.
  TMagazineReadControl control() { return {this, record, step, &cancel}; }
};
}  // namespace

// A full journal of 65 535 records is stopped within one chunk of the
// request; progress comes after every chunk.
TEST_F(Archives, ControlledReadShowsProgressAndStopsWithinOneChunk) {
  // 65535 written over a capacity of 32767, unwrapped, so all 65535 are planned. At 4 bytes that
  // is 62 per chunk. After the third progress call, 3 * 62 = 186 records, the cancel stops the
  // reading before a fourth chunk request.
  feedArchive(65535, 32767, false, 4, 5);  // more written than the capacity: every one is read
  Watcher w;
  w.stopAfterChunks = 3;
  const TMagazineReadControl control = w.control();
  TMagazineInfoEx ext{};
  EXPECT_EQ(ipcMReadControlled(handle, 1, 3, &control, &ext), 0);
  EXPECT_EQ(+ext.readStatus, static_cast<uint32_t>(IO_READ_STOPPED));
  EXPECT_EQ(chunkRequests().size(), 3u);
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{62, 65535}, {124, 65535}, {186, 65535}};
  EXPECT_EQ(w.progress, expected);
  EXPECT_EQ(w.records, 186u);
  EXPECT_TRUE(w.inOrder);
}

// Progress comes once per chunk of 15 records. The whole read gives 300 / 15 = 20 progress calls.
// The failed read hands the 45 records of three chunks and reports 3 calls.
TEST_F(Archives, ControlledReadToTheEndOrItsFailure) {
  struct Case {
    const char* what;
    size_t chunksAnswered;
    int32_t result;
    uint32_t status;
    uint32_t records;
  } cases[] = {{"whole", SIZE_MAX, 1, IO_READ_OK, 300}, {"fourth chunk missing", 3, 0, IO_READ_FAILED, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    feedArchive(300, 400, false, 16, c.chunksAnswered);
    Watcher w;
    const TMagazineReadControl control = w.control();
    TMagazineInfoEx ext{};
    EXPECT_EQ(ipcMReadControlled(handle, 1, 4, &control, &ext), c.result);
    EXPECT_EQ(+ext.readStatus, c.status);
    EXPECT_EQ(w.records, c.records);
    EXPECT_TRUE(w.inOrder);
    EXPECT_EQ(w.progress.size(), c.records / 15);
  }
  // Set before the start: nothing but the information is asked for.
  log.clear();
  // Only the information is queued, and no chunk is fed. The preset cancel makes the call return 0
  // before any command 31.
  feedArchive(300, 400, false, 16, 0);
  Watcher w;
  w.cancel = 1;
  const TMagazineReadControl control = w.control();
  EXPECT_EQ(ipcMReadControlled(handle, 1, 4, &control, nullptr), 0);
  EXPECT_TRUE(chunkRequests().empty());
}

// The information gives 6-byte records. Each record goes out as its own command 42: kind 7, a byte
// 1, the six record bytes and a trailing 0. Each write is followed by a 200 ms pause.
TEST_F(Archives, WritingRecordByRecord) {
  transport->feed(makeResponse(1, infoAnswer(0, 20, false, 6)));
  const Bytes data = records(0, 3, 6);
  ASSERT_EQ(ipcMWrite(handle, 1, 7, data.data(), 3), 1);
  std::vector<Bytes> writes;
  for (const Bytes& w : log.writes())
    if (w[6] == 42) writes.emplace_back(w.begin() + 7, w.begin() + 16);
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[2], (Bytes{7, 1, 2, 2, 2, 2, 2, 2, 0}));
  int pauses = 0;
  for (const LineEvent& e : log.events()) pauses += e.kind == LineEvent::Sleep && e.ms == 200;
  EXPECT_EQ(pauses, 3);
  // A record that does not fit the request is refused.
  log.clear();
  // With the kind and the byte after it, an 8-byte record would need 10 of the 9 parameter bytes,
  // so no command 42 is sent.
  transport->feed(makeResponse(1, infoAnswer(0, 20, false, 8)));
  EXPECT_EQ(ipcMWrite(handle, 1, 7, data.data(), 1), 0);
  for (const Bytes& w : log.writes()) EXPECT_NE(w[6], 42);
}

// Each clear is judged by the information read right after it. A count of 0 passes both clears. A
// count of 1 passes ipcMClear but not ipcMTClear, and 2 passes neither. No answer to the check
// fails both, and so does a wrapped archive, even with a count of 0.
TEST_F(Archives, ClearIsCheckedAfterwards) {
  struct Case {
    uint16_t left;
    bool answerCheck;
    int32_t clear, tariffClear;
    bool wrapped = false;  // every slot still holds a record, whatever the count says
  } cases[] = {{0, true, 1, 1}, {1, true, 1, 0}, {2, true, 0, 0}, {0, false, 0, 0}, {0, true, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    if (c.answerCheck) transport->feed(makeResponse(1, infoAnswer(c.left, 100, c.wrapped, 16)));
    EXPECT_EQ(ipcMClear(handle, 1, 9, 5), c.clear);
    if (c.answerCheck) transport->feed(makeResponse(1, infoAnswer(c.left, 100, c.wrapped, 16)));
    EXPECT_EQ(ipcMTClear(handle, 1, 7), c.tariffClear);
  }
}

// Kinds are cleared and checked in order. Kinds 1 and 4 come back with 0 and 1 left, but kind 9
// keeps 7 records, so the call returns 0 and reports 9 before kind 10 is tried.
TEST_F(Archives, ClearAllStopsAtTheKindThatRefuses) {
  transport->feed(makeResponse(1, infoAnswer(0, 10, false, 16)));  // kind 1
  transport->feed(makeResponse(1, infoAnswer(1, 10, false, 16)));  // kind 4
  transport->feed(makeResponse(1, infoAnswer(7, 10, false, 16)));  // kind 9 keeps its records
  int32_t stopped = -1;
  EXPECT_EQ(ipcMClearAll(handle, 1, 3, &stopped), 0);
  EXPECT_EQ(stopped, 9);
  std::vector<int> cleared;
  for (const Bytes& w : log.writes())
    if (w[6] == 29) cleared.push_back(w[7]);
  EXPECT_EQ(cleared, (std::vector<int>{1, 4, 9}));
  for (int kind = 0; kind < 20; ++kind)
    EXPECT_EQ(xCheckClearMagazine(kind), kind == 1 || kind == 4 || (kind >= 9 && kind <= 13)) << kind;
  // A channel that is not the library's: nothing cleared, stopped at the first kind.
  stopped = -1;
  // A handle the library never opened clears nothing and reports the first kind, 1.
  EXPECT_EQ(ipcMClearAll(987654, 1, 3, &stopped), 0);
  EXPECT_EQ(stopped, 1);
}

TEST_F(Archives, PartialReadsAreBounded) {
  // Each call is refused before anything is written. 513 crash records set error 6; 201 access
  // records and a zero count are also refused.
  errClear();
  uint8_t buffer[16];
  EXPECT_EQ(ipcMGetCrash(handle, 1, 0, 513, buffer), 0);
  EXPECT_EQ(errGetLastError(), 6);
  EXPECT_EQ(ipcMGetAccessFlesh(handle, 1, 0, 201, buffer), 0);
  EXPECT_EQ(ipcMGetCrash(handle, 1, 0, 0, buffer), 0);
  EXPECT_TRUE(log.writes().empty());
}
