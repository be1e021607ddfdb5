// (Re)opening the working channel from the settings: serial, or as a client
// through a server PC with the registration service as the fallback.
#pragma once

namespace morvell {

bool ReopenWorkingChannel();

}  // namespace morvell
