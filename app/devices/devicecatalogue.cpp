/*
 * Makes the checks before a window works with a device at an address: it reads the identity,
 * compares its model or variant with what a function needs, and shows the refusal. Each capability
 * maps to a static table of variant rules, and the first rule with the variant decides. A failing
 * check returns what its message call returns, so a caller can return that result as it is.
 */
#include "devices/devicecatalogue.h"

#include "channels/channelslots.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/waitingcall.h"
#include "devices/cataloguetexts.h"
#include "devices/devicenames.h"

#include <cstdio>
#include <initializer_list>

namespace morvell {
namespace {

struct TVariantRule {
  int variant;
  int minVersion;
};

// The tables are static, so the returned lists refer to arrays that outlive the call.
// ClockCorrection, SecondSync and Journals share one table, and a capability outside the switch
// gets an empty list, which CapabilityAccepts refuses.
std::initializer_list<TVariantRule> Rules(TCapability capability) {
  static const std::initializer_list<TVariantRule> clock{{0x17, 0}, {0x18, 0}, {0x05, 0}, {0x21, 0}};
  static const std::initializer_list<TVariantRule> tariffs{{0x17, 0}, {0x18, 0}};
  static const std::initializer_list<TVariantRule> config{{0x17, 0}, {0x18, 0}, {0x05, 0}, {0x06, 0}, {0x21, 0}};
  // Only this table has a version floor: variant 0x05 needs version 20 or later, and the other
  // variants accept any version.
  static const std::initializer_list<TVariantRule> profiles{{0x05, 20}, {0x18, 0}, {0x21, 0}};
  static const std::initializer_list<TVariantRule> curve{{0x17, 0}, {0x18, 0}, {0x05, 0}};
  switch (capability) {
    case TCapability::ClockCorrection:
    case TCapability::SecondSync:
    case TCapability::Journals:
      return clock;
    case TCapability::Tariffs:
      return tariffs;
    case TCapability::SensorConfig:
      return config;
    case TCapability::ProfilesConfig:
      return profiles;
    case TCapability::Curve:
      return curve;
  }
  return {};
}

QString ModelText(const char* format, const TSensorType& identity) {
  char buffer[160];
  // Model and variant are passed as unsigned for the %X fields; e.g. model 0x4710 and variant 0x05
  // give 4710-05. The output is cut at the 160-byte buffer.
  std::snprintf(buffer, sizeof buffer, format, static_cast<unsigned>(identity.model),
                static_cast<unsigned>(identity.variant));
  return QString::fromUtf8(buffer);
}

}  // namespace

QString UnsupportedText(const TSensorType& identity) { return ModelText(cataloguetexts::kUnsupportedFormat, identity); }

QString DeviceTypeName(int modelCode) {
  return QString::fromUtf8(DeviceTypeNameUtf8(modelCode));
}

bool ExpectModuleType(int32_t channel, int address, int expectedCode,
                      const std::function<void(const TDeviceType&)>& onSuccess) {
  TDeviceType identity{};
  const int32_t result = kvGetType(channel, address, &identity);
  if (result == IO_MODEL_NONE) return MsgNoAnswer(address);
  // A module reports its own type code in the record; a transducer its model.
  const int found = result == IO_MODEL_MODULE ? identity.module.type : identity.sensor.model;
  // Any result other than IO_MODEL_NONE counts as an answer, and only the code it carries is
  // compared.
  if (found != expectedCode) return MsgWrongModel(address, found, expectedCode);
  if (onSuccess) onSuccess(identity);
  return true;
}

bool CheckVariant(const TSensorType& identity) {
  // The same three variants as the curve table, with no version check.
  if (identity.variant == 0x17 || identity.variant == 0x18 || identity.variant == 0x05) return true;
  return Messages().ShowError(UnsupportedText(identity));
}

bool CheckCurveSupport(const TSensorType& identity) {
  if (identity.curveSupport == 1) return true;
  return Messages().ShowError(ModelText(cataloguetexts::kNoCurveFormat, identity));
}

bool ReadCheckedIdentity(int32_t channel, int address, TSensorType* out) {
  TSensorType identity{};
  // Only a result of 1 counts as an answer here; any other result gives the no-answer message.
  if (ipcGetType(channel, address, &identity) != 1) return MsgNoAnswer(address);
  if (!CheckVariant(identity)) return false;
  if (out) *out = identity;
  return true;
}

bool CheckPresent(int32_t channel, int address) {
  // Only 1 counts as present; any other result shows the no-answer message.
  if (CallWaiting<int32_t>([channel, address] { return ipcCheckPresent(channel, address); }) == 1) return true;
  return MsgNoAnswer(address);
}

std::optional<TSensorType> IdentifyWaiting(int32_t channel, int address) {
  return CallWaiting<std::optional<TSensorType>>([channel, address]() -> std::optional<TSensorType> {
    TSensorType identity{};
    // Any result but 1 gives nothing and shows no message; the caller chooses its own text.
    if (ipcGetType(channel, address, &identity) != 1) return std::nullopt;
    return identity;
  });
}

bool IsPasswordResettable(int32_t channel, int address, TSensorType* out) {
  TSensorType identity{};
  if (ipcGetType(channel, address, &identity) != 1) return false;
  // The identity is stored before the model check, so the caller gets it even on false, as long as
  // the device answered.
  if (out) *out = identity;
  return identity.model == IO_MODEL_4710 && identity.variant == 0x04 && identity.version >= 6;
}

bool CapabilityAccepts(TCapability capability, const TSensorType& identity) {
  // The first rule with the variant decides.
  for (const TVariantRule& rule : Rules(capability))
    if (rule.variant == identity.variant) return identity.version >= rule.minVersion;
  return false;
}

}  // namespace morvell
