// The values a reference instrument reports, and how they are taken out of
// its answer frames. Pure functions: bytes in, numbers out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace morvell {

#pragma pack(push, 1)
struct TReferencePhase {
  double voltage;      // V
  double current;      // A
  double third;        // a further value of the voltage half
  double activePower;  // W
  double powers[4];    // further power values
  double factor;       // sign-magnitude factor
  double angle;        // degrees, voltage to current
  double spare;        // set by no reading
};

// The values record, 316 bytes as it is copied out.
struct TReferenceValues {
  TReferencePhase phase[3];
  double totals[5];
  double frequency;  // Hz
  uint16_t words[2];
};
#pragma pack(pop)
static_assert(sizeof(TReferencePhase) == 88);
static_assert(sizeof(TReferenceValues) == 316);

// The answer layouts: A and B of the 3.3 (command 4 with a parameter, command
// 3), C and E of the 3.1's command 4 (second and first layout), D and F of
// the 3.1's command 3 (kind 1, kind 2).
enum class TReferenceLayout { A, B, C, D, E, F };

// Frame bytes (from the 0x02 on) a layout's fields reach: the data length
// L + 4 must cover them.
size_t ReferenceLayoutEnd(TReferenceLayout layout);
// The largest data length an answer in this layout may carry.
size_t ReferenceLayoutMaxData(TReferenceLayout layout);

// The field encodings; `p` points at the field.
double DecodeW16(const uint8_t* p);
double DecodeW20(const uint8_t* p);
double DecodeP8(const uint8_t* p);
double DecodeF12(const uint8_t* p);
double DecodeA7(const uint8_t* p);

// Takes the layout's fields out of an answer frame (`frame` from the 0x02,
// `length` bytes of it received) into `values`; fields the layout does not
// set keep what they held. False, and nothing changed, when the frame does
// not reach the layout's last field.
bool DecodeReferenceAnswer(const uint8_t* frame, size_t length, TReferenceLayout layout, TReferenceValues& values);

}  // namespace morvell
