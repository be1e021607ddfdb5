// Identity operations over a scripted line: what is sent, what is decoded,
// and what is left in the caller's record.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "fake_line.h"
#include "io4710.h"

using namespace io4710::testing;

namespace {

// The same worked answer used in the decode tests: model 0x4710, variant 0x17, serial 12345.
const Bytes kExample = {0x47, 0x10, 0x17, 0x53, 0x19, 0x0B, 0x00, 0x00, 0x39, 0x30};
// A module answer of type 0x3742, which ipcGetType does not take as a transducer.
const Bytes kModule = {0x37, 0x42, 0x02, 0xF2, 0x00, 0x00, 0x00, 0x01, 0x34, 0x12};
// The worked answer with its model code changed to 0x1234, a code none of the identity calls
// accept as a transducer.
const Bytes kForeign = {0x12, 0x34, 0x17, 0x53, 0x19, 0x0B, 0x00, 0x00, 0x39, 0x30};

// A record with room behind it, to see that nothing past 39 bytes is touched.
struct Guarded {
  TDeviceType record;
  std::array<uint8_t, 8> tail;
};

// memset covers the tail too, so any byte a call leaves alone still reads as the fill value
// afterwards.
Guarded filledWith(uint8_t value) {
  Guarded g;
  std::memset(&g, value, sizeof g);
  return g;
}

class IdentityDevice : public FakeLineTest {};

// The identify exchange is a single request built with 8 for the given address. Unary plus turns
// each record field into a plain number before it reaches EXPECT_EQ.
TEST_F(IdentityDevice, GetTypeSendsIdentifyAndDecodes) {
  transport->feed(makeResponse(0x21, kExample));
  TSensorType r{};
  ASSERT_EQ(ipcGetType(handle, 0x21, &r), 1);
  EXPECT_EQ(log.writes().at(0), makeRequest(0x21, 8));
  EXPECT_EQ(+r.model, 0x4710);
  EXPECT_EQ(+r.variant, 0x17);
  EXPECT_EQ(+r.serial, 12345u);
  EXPECT_EQ(+r.impulsesPerKWh, 10000);
  EXPECT_EQ(+r.setpointSize, 46);
}

// Filling the record with 0xAB first proves that each failure path (no answer, a module, a wrong
// model code, a damaged frame) returns 0 without writing a single byte of the caller's record.
TEST_F(IdentityDevice, GetTypeKeepsTheRecordWithoutATransducerAnswer) {
  struct Case {
    const char* name;
    Bytes input;
  };
  const Case cases[] = {
      {"silent line", {}},
      {"module", makeResponse(1, kModule)},
      {"foreign model code", makeResponse(1, kForeign)},
      {"bad CRC", makeResponse(1, kExample, -1, 'h')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transport->feed(c.input);
    TSensorType r;
    std::memset(&r, 0xAB, sizeof r);
    EXPECT_EQ(ipcGetType(handle, 1, &r), 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
    for (size_t i = 0; i < sizeof r; ++i) ASSERT_EQ(bytes[i], 0xAB) << i;
  }
}

// ipcGetVersion returns the variant byte of a transducer answer, and 0 when the line is silent or
// a module answers. ipcCheckPresent accepts any model code, so one answer counts once; the second
// call finds the line empty.
TEST_F(IdentityDevice, VersionAndPresence) {
  transport->feed(makeResponse(3, kExample));
  EXPECT_EQ(ipcGetVersion(handle, 3), 0x17);
  EXPECT_EQ(ipcGetVersion(handle, 3), 0);  // nothing more on the line
  transport->feed(makeResponse(3, kModule));
  EXPECT_EQ(ipcGetVersion(handle, 3), 0);
  transport->feed(makeResponse(3, kForeign));
  EXPECT_EQ(ipcCheckPresent(handle, 3), 1);  // any model answers
  EXPECT_EQ(ipcCheckPresent(handle, 3), 0);
}

// kvGetInfo returns the model for 0x4710 and 0x0517 devices, only the high type byte (0x3700) for
// a module, and 0xFFFF for a wrong code or silence. It copies the raw ten answer bytes whenever
// something answered, and zeros on silence.
TEST_F(IdentityDevice, GetInfoResults) {
  struct Case {
    const char* name;
    Bytes input;
    int32_t result;
    Bytes answer;
  };
  const Bytes zeros(10, 0);
  const Bytes model0517 = {0x05, 0x17, 0x21, 0x52, 0x08, 0x07, 0x00, 0x04, 0x06, 0x00};
  const Case cases[] = {
      {"4710", makeResponse(1, kExample), 0x4710, kExample},
      {"0517", makeResponse(1, model0517), 0x0517, model0517},
      {"module", makeResponse(1, kModule), 0x3700, kModule},
      {"foreign", makeResponse(1, kForeign), 0xFFFF, kForeign},
      {"silent", {}, 0xFFFF, zeros},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transport->feed(c.input);
    Bytes answer(10, 0xEE);
    EXPECT_EQ(kvGetInfo(handle, 1, answer.data()), c.result);
    EXPECT_EQ(answer, c.answer);
  }
  // A null answer buffer is accepted; only the return value is produced.
  transport->feed(makeResponse(1, kExample));
  EXPECT_EQ(kvGetInfo(handle, 1, nullptr), 0x4710);
}

// For a transducer, the sensor view must match byte for byte what ipcGetType writes. For a module,
// the module view is filled with its reserved bytes zeroed. In both cases the guard tail stays
// 0xCC.
TEST_F(IdentityDevice, KvGetTypeFillsTheFormOfTheDevice) {
  transport->feed(makeResponse(1, kExample));
  Guarded g = filledWith(0xCC);
  ASSERT_EQ(kvGetType(handle, 1, &g.record), 0x4710);
  TSensorType expected{};
  transport->feed(makeResponse(1, kExample));
  ASSERT_EQ(ipcGetType(handle, 1, &expected), 1);
  EXPECT_EQ(0, std::memcmp(&g.record.sensor, &expected, sizeof expected));
  for (uint8_t b : g.tail) EXPECT_EQ(b, 0xCC);

  transport->feed(makeResponse(1, kModule));
  g = filledWith(0xCC);
  ASSERT_EQ(kvGetType(handle, 1, &g.record), 0x3700);
  const TModuleType& m = g.record.module;
  EXPECT_EQ(+m.type, 0x3742);
  EXPECT_EQ(+m.hardwareVersion, 2);
  EXPECT_EQ(+m.softwareVersion, 0xF2);
  EXPECT_EQ(+m.discreteInputCount, 8);
  EXPECT_EQ(+m.counterCount, 4);
  EXPECT_EQ(+m.rs232Count, 1);
  EXPECT_EQ(+m.rs485Count, 1);
  EXPECT_EQ(+m.serial, 0x011234u);
  for (uint8_t b : m.reserved) EXPECT_EQ(b, 0);
  for (uint8_t b : g.tail) EXPECT_EQ(b, 0xCC);
}

// On failure the call returns 0xFFFF and writes the model code it saw, 0 when silent or 0x1234 for
// the wrong code. It zeros bytes 2 up to IO_IDENTITY_SIZE and does not write past the record.
TEST_F(IdentityDevice, KvGetTypeWithoutAValidAnswerSetsOnlyTheModelCode) {
  struct Case {
    const char* name;
    Bytes input;
    uint16_t model;
  };
  const Case cases[] = {{"silent", {}, 0}, {"foreign", makeResponse(1, kForeign), 0x1234}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transport->feed(c.input);
    Guarded g = filledWith(0xCC);
    EXPECT_EQ(kvGetType(handle, 1, &g.record), 0xFFFF);
    EXPECT_EQ(+g.record.sensor.model, c.model);
    for (int i = 2; i < IO_IDENTITY_SIZE; ++i) ASSERT_EQ(g.record.bytes[i], 0) << i;
    for (uint8_t b : g.tail) EXPECT_EQ(b, 0xCC);
  }
}

}  // namespace
