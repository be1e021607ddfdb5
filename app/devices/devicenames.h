// The device types by model code: their names as UTF-8 text and the module
// window a found device opens. Plain C++, usable by tools without Qt.
#pragma once

#include <optional>

#include "core/commandid.h"

namespace morvell {

// The name shown for a model or module type code; codes the catalogue does
// not know share the name of an unknown device.
const char* DeviceTypeNameUtf8(int modelCode);
const char* UnknownDeviceTypeNameUtf8();
// The module window a double-click on a found device of this type opens.
std::optional<TCommand> FoundDeviceCommand(int modelCode);

}  // namespace morvell
