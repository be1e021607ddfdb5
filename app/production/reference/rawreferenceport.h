// The reference instrument's port through the library's raw port: opened
// exclusively (a port a channel holds is busy), raw 8N1 with RTS raised.
// RTS stays raised rather than handing the line to RTS/CTS flow control,
// which would hold every request of an instrument that never drives CTS.
#pragma once

#include "referenceport.h"

namespace morvell {

TReferencePortFactory RawReferencePorts();

}  // namespace morvell
