// The device type names by model code, as UTF-8 text: plain C++, usable
// by tools without Qt.
#pragma once

namespace morvell {

// The name shown for a model or module type code; codes the catalogue does
// not know share the name of an unknown device.
const char* DeviceTypeNameUtf8(int modelCode);
const char* UnknownDeviceTypeNameUtf8();

}  // namespace morvell
