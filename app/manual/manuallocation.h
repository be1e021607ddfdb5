// Where the program looks for its manual: installed beside the program
// (share/doc/morvell/manual), then the source tree it was built from.
#pragma once

#include <QString>
#include <QStringList>

namespace morvell {

// The folders looked in, in order.
QStringList ManualPlaces();

// The first of `places` holding the manual's title page; empty when none does.
QString FindManualDirectory(const QStringList& places);

}  // namespace morvell
