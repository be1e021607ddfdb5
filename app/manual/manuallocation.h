// Where the program looks for its manual: share/morvell/manual beside the
// program (/usr/share/morvell/manual when installed; the build tree has a
// link of that name to the sources' docs/manual).
#pragma once

#include <QString>
#include <QStringList>

namespace morvell {

// The folders looked in, in order.
QStringList ManualPlaces();

// The first of `places` holding the manual's title page; empty when none does.
QString FindManualDirectory(const QStringList& places);

}  // namespace morvell
