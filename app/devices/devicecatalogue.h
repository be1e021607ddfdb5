// The device vocabulary and the checks made before a window works with a
// device: type names, the expected module type, the variants that support
// a function, curve support and presence.
#pragma once

#include "io4710.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace morvell {

QString DeviceTypeName(int modelCode);

// kvGetType at the address; true (after running `onSuccess`) when the
// module's type code is the expected one. Shows its own messages.
bool ExpectModuleType(int32_t channel, int address, int expectedCode,
                      const std::function<void(const TDeviceType&)>& onSuccess = {});

// "Устройство модели ... данную функцию не поддерживает" for the identity.
QString UnsupportedText(const TSensorType& identity);

bool CheckVariant(const TSensorType& identity);
bool CheckCurveSupport(const TSensorType& identity);
bool ReadCheckedIdentity(int32_t channel, int address, TSensorType* out);
// The no-answer message when the device does not answer the presence check
// (made on a worker when called from the main thread, which waits drawing).
bool CheckPresent(int32_t channel, int address);
// The identity of the device at `address`, read as CheckPresent reads; none
// when it did not answer (no message).
std::optional<TSensorType> IdentifyWaiting(int32_t channel, int address);
// Silent: a model 4710-04 of version 6 or later.
bool IsPasswordResettable(int32_t channel, int address, TSensorType* out);

// The commands that open a transducer window only for certain variants.
enum class TCapability { ClockCorrection, SecondSync, Journals, Tariffs, SensorConfig, ProfilesConfig, Curve };

// True when the row accepts the variant at the identity's program version.
bool CapabilityAccepts(TCapability capability, const TSensorType& identity);

}  // namespace morvell
