// Which journals a device keeps, their names in the viewer's list, and the
// header sections of their list lines (section 0, the record number, then
// six sections split at ";"). The profile journal has a grid of its own
// (TProfilesConfig's columns).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvell {

constexpr int kJournalListSections = 6;  // after the number section

// Header of section 0.
extern const char* const kJournalNumberHeader;

struct TJournalColumns {
  std::array<std::string, kJournalListSections> headers;  // "" is an empty header
  std::array<int, kJournalListSections> widths;           // 0 hides the section
};

// Journal codes of a device by its variant, in list order.
std::vector<int> JournalCodesFor(uint8_t variant);

// The journal's name in the viewer's list; empty for a code not offered.
std::string JournalListName(int code);

// Sections 1..6 of a journal shown as list lines; nothing for the profile
// journal and unknown codes. `listWidth` is the list's width in pixels (the
// date section of the time slices and the time section of the flash-access
// journal take what the others leave).
std::optional<TJournalColumns> JournalColumns(int code, uint8_t variant, uint8_t powerKind, int listWidth);

}  // namespace morvell
