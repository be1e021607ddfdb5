// Every formatter against random bytes of every size a journal can have: no
// read beyond the record (each record sits in a buffer of exactly its size,
// which the address sanitizer watches), and every answer either adds output
// or names its problem.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "journalrecord.h"

namespace {

using morvell::TJournalContext;
using morvell::TJournalOutput;
using morvell::TJournalStep;

struct Device {
  uint8_t variant;
  uint8_t version;
};

TEST(RandomRecords, NoFormatterReadsBeyondItsRecordOrFailsSilently) {
  // Variant 0x17 appears on both sides of versions 4 and 10, where the slice tests show its slice
  // layout changing, so each layout meets random bytes.
  const Device devices[] = {{0xCB, 1}, {0x05, 20}, {0x21, 1},  {0x18, 20}, {0x17, 2},
                            {0x17, 5}, {0x17, 11}, {0x17, 25}, {0x06, 9}};
  // The contract checked below holds for every code in this list, whether or not a formatter
  // exists for it.
  const int codes[] = {0x00, 0x01, 0x02, 0x04, 0x05, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0xFF};
  // A fixed seed returns the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(4710);
  for (const Device& device : devices) {
    TSensorType identity{};
    identity.model = 0x4710;
    identity.variant = device.variant;
    identity.version = device.version;
    identity.inputType = static_cast<uint8_t>(random() % 8);
    for (int code : codes) {
      // Size 0 is included, so an empty record must be refused with a problem rather than read.
      for (size_t size = 0; size <= 250; ++size) {
        // The context is rebuilt for every record, so random settings never carry from one
        // iteration to the next.
        TJournalContext context = morvell::JournalContextFor(identity);
        context.powerKind = static_cast<uint8_t>(random() % 5);
        context.slicePeriodSeconds = static_cast<uint32_t>(random());
        context.summerTimeCorrection = random() % 2;
        // The tariff count ranges from -1 to 14, so a negative count is also tried.
        const int32_t tariffs = static_cast<int32_t>(random() % 16) - 1;
        // The lambda captures tariffs by value, so the callable does not depend on the loop
        // variable's lifetime.
        context.tariffCount = [tariffs] { return tariffs; };
        morvell::TProfilesConfig profiles;
        profiles.SetValues(
            {.typeMask = static_cast<uint32_t>(random()), .intervalType = static_cast<uint32_t>(random() % 3)});
        // profiles lives in the loop body and context holds its address; both end together at the
        // close of each iteration.
        context.profiles = &profiles;

        // Exactly size bytes are allocated, so one byte past the record lies outside the
        // allocation. Size 0 gets a one-byte buffer that is never filled, and the record still
        // reports size 0.
        const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(random());
        // count is below 70000 and the index is drawn below count. When count is 0 the index is
        // also 0.
        const uint32_t count = static_cast<uint32_t>(random() % 70000);
        const morvell::TJournalRecord record{bytes.get(), size, count ? static_cast<uint32_t>(random() % count) : 0,
                                             count};
        TJournalOutput out;
        const TJournalStep step = morvell::FormatJournalRecord(code, record, context, out);
        // kGoOn must come with some output and no problem. Any other step must name a problem and
        // leave no partial lines or rows.
        if (step == TJournalStep::kGoOn) {
          ASSERT_FALSE(out.problem.has_value()) << code << " " << size;
          ASSERT_TRUE(!out.lines.empty() || !out.rows.empty()) << code << " " << size;
        } else {
          ASSERT_TRUE(out.problem.has_value()) << code << " " << size;
          ASSERT_TRUE(out.lines.empty() && out.rows.empty()) << code << " " << size;
        }
      }
    }
  }
}

}  // namespace
