#pragma once
// What the system queries look at, apart from the calls that fetch it.
#include <ifaddrs.h>

namespace io4710 {

// True when the list holds an interface that is up and is not a loopback.
bool anyNetworkInterfaceUp(const ifaddrs* list);

}  // namespace io4710
