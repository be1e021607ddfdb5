/*
 * Defines the search functions with empty bodies; FindTwoDevices returns false.
 */
#include "main/fmmfinddevice.h"

namespace morvell {

void RegisterFindDeviceWindow(TWindowRegistry&) {}

void OpenFoundDevice(int32_t, int, uint32_t) {}

bool FindTwoDevices(TFoundDevice&, TFoundDevice&) { return false; }

}  // namespace morvell
