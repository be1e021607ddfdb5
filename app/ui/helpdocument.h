// "Помощь": the user's manual in the program's help window.
#pragma once

#include <QString>
#include <QStringList>

namespace morvell {

// The manual folder found in ManualPlaces(); empty when there is none.
QString HelpDocumentPath();

// Opens the help window over the manual of the first of `places` holding
// one (the open window is raised again); with none, says where it looked and
// returns false.
bool OpenHelpDocument(const QStringList& places);
// The same over the program's own places (ManualPlaces()).
bool OpenHelpDocument();

}  // namespace morvell
