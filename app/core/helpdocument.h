// The help document "morvell.pdf", opened by the desktop's handler.
#pragma once

#include <QString>

namespace morvell {

// The document beside the program, else in the current directory; empty
// when there is none.
QString HelpDocumentPath();

// Opens it; false (and nothing shown) when it is not there.
bool OpenHelpDocument();

}  // namespace morvell
