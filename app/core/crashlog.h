// The crash log: a fatal exception is recorded in "Err.log" in the user's
// state folder (statefolder.h) with the start-up stage, then shown.
#pragma once

#include <exception>

namespace morvell {

// Records and shows `exception`. A std::exception appends the start-up stage
// to the crash log and shows its message; anything else is shown with an
// empty message and not logged.
void ReportFatalException(std::exception_ptr exception);

}  // namespace morvell
