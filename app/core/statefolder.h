// The folder of the files the program writes for itself (the packet log, the
// crash log, the telecontrol log, the coefficient file): the user's state
// folder $XDG_STATE_HOME/morvell, ~/.local/state/morvell when the variable is
// unset or not an absolute path. Never the program's own folder.
#pragma once

#include <QString>

namespace morvell {

// The folder's path (nothing is made: a window may show it at any time).
QString StateFolder();

// `name` in StateFolder(), the folder made when missing (one that cannot be
// made is still named: writing there then fails as any unwritable file does).
QString StateFilePath(const QString& name);

}  // namespace morvell
