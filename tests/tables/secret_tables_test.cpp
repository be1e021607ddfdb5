// The library's trace and the simulator's log must hide the same parameter
// bytes of every command: each side keeps its own table, and this test walks
// both. The simulator's side of a code is the union over the code's forms.
#include <gtest/gtest.h>

#include <io4710/command_table.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "devices/device_kinds.h"

namespace {

using Masks = std::map<int, uint16_t>;  // code -> secret parameter bytes

std::string bytesOf(uint16_t mask) {
  std::string text;
  for (int i = 0; i < 9; ++i)
    if (mask & (1u << i)) text += (text.empty() ? "" : ",") + std::to_string(i);
  return "{" + text + "}";
}

// The library's family of a simulator kind: the transducer kinds, or the
// module type its name carries ("rk3743" -> 0x3743).
uint16_t familyOf(const std::string& kind) {
  if (kind.find("transducer") != std::string::npos) return IO_FAMILY_TRANSDUCER;
  return static_cast<uint16_t>(std::strtoul(kind.c_str() + 2, nullptr, 16));
}

// The library's rows for a family; a module type also has the rows every module knows.
Masks libraryMasks(uint16_t family) {
  Masks m;
  for (const TCommandInfo& row : io4710::commands::kTable) {
    const bool mine = row.family == family ||
                      (family != IO_FAMILY_TRANSDUCER && row.family == IO_FAMILY_ANY_MODULE);
    if (mine) m[row.code] |= row.secretParams;
  }
  return m;
}

Masks simulatorMasks(const std::string& kind) {
  Masks m;
  const auto device = morvell::sim::makeDevice(kind);
  for (const morvell::sim::CommandEntry* row : device->rows()) m[row->code] |= row->secret;
  return m;
}

// Every code both tables know for a device kind carries the same secrets.
TEST(SecretTables, EachKindAgreesWithTheLibraryOnEveryCodeBothKnow) {
  for (const std::string& kind : morvell::sim::deviceKinds()) {
    SCOPED_TRACE(kind);
    const Masks library = libraryMasks(familyOf(kind));
    const Masks simulator = simulatorMasks(kind);
    ASSERT_FALSE(simulator.empty());
    for (const auto& [code, mask] : simulator) {
      const auto it = library.find(code);
      if (it == library.end()) continue;
      EXPECT_EQ(bytesOf(it->second), bytesOf(mask)) << "command " << code << ": library vs simulator";
    }
  }
}

// On the line a request is masked by its code whoever it is for: the library
// takes the union over every family, the simulator over every kind on the line.
// The two unions agree for every code, those only one side knows included.
TEST(SecretTables, LineWideUnionAgreesForEveryCode) {
  std::array<uint16_t, 256> simulator{};
  for (const std::string& kind : morvell::sim::deviceKinds())
    for (const auto& [code, mask] : simulatorMasks(kind)) simulator[static_cast<size_t>(code)] |= mask;
  for (int code = 0; code < 256; ++code) {
    const uint16_t library = io4710::commands::secretParams(static_cast<uint8_t>(code));
    EXPECT_EQ(bytesOf(library), bytesOf(simulator[static_cast<size_t>(code)])) << "command " << code;
  }
}

}  // namespace
