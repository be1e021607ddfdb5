// The columns of `journal`: the archive viewer's sections of a list line
// (split at ";", hidden sections left out), or the profile grid's columns.
#pragma once

#include <string>
#include <vector>

#include "row.h"

namespace morvell::cli {

struct JournalLayout {
  std::vector<std::string> names;  // column names, the record number first
  std::vector<int> sections;       // list journals: the section of each column (0: the number)
  bool grid = false;               // the profile journal: cells as they come
};

// The layout of journal `code` for a device of `variant`; `gridColumns` are
// the profile configuration's column names (journal 0x10). False for a
// journal the viewer does not show as a list or a grid.
bool JournalLayoutFor(int code, uint8_t variant, uint8_t powerKind, const std::vector<std::string>& gridColumns,
                      JournalLayout& layout);

// One row of a list line ("    1; a; b; ...") or of a grid row (cell 0 the number).
Row JournalListRow(const JournalLayout& layout, const std::string& line);
Row JournalGridRow(const JournalLayout& layout, const std::vector<std::string>& cells);

}  // namespace morvell::cli
