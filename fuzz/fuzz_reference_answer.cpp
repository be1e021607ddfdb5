// A reference instrument's answer frame through the decoder of each layout:
// a frame short of a layout changes nothing; a long enough one fills the
// record without reading past the frame.
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "referencevalues.h"

using morvell::fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using morvell::TReferenceLayout;
  // An exact-size copy, so that a read past the frame is caught.
  std::vector<uint8_t> frame(data, data + size);
  for (auto layout : {TReferenceLayout::A, TReferenceLayout::B, TReferenceLayout::C, TReferenceLayout::D,
                      TReferenceLayout::E, TReferenceLayout::F}) {
    morvell::TReferenceValues values;
    std::memset(&values, 0x5A, sizeof values);
    const morvell::TReferenceValues before = values;
    const bool decoded = morvell::DecodeReferenceAnswer(frame.data(), frame.size(), layout, values);
    check(decoded == (size >= morvell::ReferenceLayoutEnd(layout)));
    if (!decoded) check(std::memcmp(&values, &before, sizeof values) == 0);
  }
  return 0;
}
