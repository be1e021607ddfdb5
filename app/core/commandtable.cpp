/*
 * Serves the included bar-button and command row tables, by index or by command. A static check
 * makes the command table's length equal TCommand::Count.
 */
#include "core/commandtable.h"

#include <iterator>

namespace morvell {
namespace {

#include "core/commandrows.inc"

static_assert(std::size(kCommandRows) == static_cast<size_t>(TCommand::Count), "one row per command");

}  // namespace

int BarButtonCount() { return static_cast<int>(std::size(kBarButtonRows)); }
// There is no range check, so index must be from 0 to BarButtonCount() - 1.
const TBarButtonRow& BarButton(int index) { return kBarButtonRows[index]; }
int CommandCount() { return static_cast<int>(std::size(kCommandRows)); }
const TCommandRow& CommandRowAt(int index) { return kCommandRows[index]; }

const TCommandRow& CommandRowOf(TCommand command) {
  for (const TCommandRow& row : kCommandRows)
    if (row.command == command) return row;
  // A command with no row falls back to the first row.
  return kCommandRows[0];
}

QString CommandName(TCommand command) { return QString::fromLatin1(CommandRowOf(command).name); }

}  // namespace morvell
