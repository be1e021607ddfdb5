/*
 * Identifies devices and judges what they can do. It reads the type record through the library
 * calls and compares model, variant and version with fixed rules; a failed check shows a message
 * and returns that message call's result. Each capability has an ordered list of variant rules,
 * and CapabilityAccepts uses the first rule whose variant matches. AskDeviceFor chains the address
 * question, the identity read on channel A and the capability check.
 */
#include "main/devicecatalogue.h"

#include "core/channelslots.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/windowregistry.h"
#include "main/maintexts.h"
#include "main/questions.h"

#include <QWidget>

#include <cstdio>
#include <initializer_list>

namespace morvell {
namespace {

// One accepted variant and the lowest version accepted for it.
struct TVariantRule {
  int variant;
  int minVersion;
};

// Each list is static, so the arrays behind the returned copies last for the whole program.
// ClockCorrection, SecondSync and Journals share one list. A value no case covers gets an empty
// list, which accepts nothing.
std::initializer_list<TVariantRule> Rules(TCapability capability) {
  static const std::initializer_list<TVariantRule> clock{{0x17, 0}, {0x18, 0}, {0x05, 0}, {0x21, 0}};
  static const std::initializer_list<TVariantRule> tariffs{{0x17, 0}, {0x18, 0}};
  static const std::initializer_list<TVariantRule> config{{0x17, 0}, {0x18, 0}, {0x05, 0}, {0x06, 0}, {0x21, 0}};
  // Variant 0x05 qualifies only from version 20: version 19 is refused and 20 accepted.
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

// Fills the format with model and variant as unsigned numbers. Output longer than 159 bytes is cut
// off.
QString ModelText(const char* format, const TSensorType& identity) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, static_cast<unsigned>(identity.model),
                static_cast<unsigned>(identity.variant));
  return QString::fromUtf8(buffer);
}

}  // namespace

// A row with a negative code matches any model, so rows after it are never reached. No match gives
// an empty string.
QString DeviceTypeName(int modelCode) {
  for (const auto& row : maintexts::kDeviceTypeNames)
    if (row.code == modelCode || row.code < 0) return QString::fromUtf8(row.name);
  return {};
}

// A module is judged by its type code and a transducer by its model. onSuccess runs only when the
// code matches.
bool ExpectModuleType(int32_t channel, int address, int expectedCode,
                      const std::function<void(const TDeviceType&)>& onSuccess) {
  TDeviceType identity{};
  const int32_t result = kvGetType(channel, address, &identity);
  if (result == IO_MODEL_NONE) return MsgNoAnswer(address);
  // A module reports its own type code in the record; a transducer its model.
  const int found = result == IO_MODEL_MODULE ? identity.module.type : identity.sensor.model;
  if (found != expectedCode) return MsgWrongModel(address, found, expectedCode);
  if (onSuccess) onSuccess(identity);
  return true;
}

// Only variants 0x17, 0x18 and 0x05 pass, whatever the version.
bool CheckVariant(const TSensorType& identity) {
  if (identity.variant == 0x17 || identity.variant == 0x18 || identity.variant == 0x05) return true;
  return Messages().ShowError(ModelText(maintexts::kUnsupportedFormat, identity));
}

bool CheckCurveSupport(const TSensorType& identity) {
  if (identity.curveSupport == 1) return true;
  return Messages().ShowError(ModelText(maintexts::kNoCurveFormat, identity));
}

// out may be null and is written only after both checks pass.
bool ReadCheckedIdentity(int32_t channel, int address, TSensorType* out) {
  TSensorType identity{};
  if (ipcGetType(channel, address, &identity) != 1) return MsgNoAnswer(address);
  if (!CheckVariant(identity)) return false;
  if (out) *out = identity;
  return true;
}

bool CheckPresent(int32_t channel, int address) {
  if (ipcCheckPresent(channel, address) == 1) return true;
  return MsgNoAnswer(address);
}

// No message is shown here. out is filled whenever the device answers, even when the result is
// false. For example, a 4710 of variant 0x04 at version 5 gives false.
bool IsPasswordResettable(int32_t channel, int address, TSensorType* out) {
  TSensorType identity{};
  if (ipcGetType(channel, address, &identity) != 1) return false;
  if (out) *out = identity;
  return identity.model == IO_MODEL_4710 && identity.variant == 0x04 && identity.version >= 6;
}

bool CapabilityAccepts(TCapability capability, const TSensorType& identity) {
  // The first rule with the variant decides.
  for (const TVariantRule& rule : Rules(capability))
    if (rule.variant == identity.variant) return identity.version >= rule.minVersion;
  return false;
}

// The window is repainted after the address dialog, before the device is queried. No answer and a
// refused capability show different messages.
std::optional<TDeviceChoice> AskDeviceFor(TCapability capability) {
  const auto address = AskDeviceAddress();
  if (!address) return std::nullopt;
  if (QWidget* main = Windows().MainWindow()) main->repaint();
  TDeviceChoice choice;
  choice.address = *address;
  choice.channel = ChannelOf(ChannelA);
  if (ipcGetType(choice.channel, choice.address, &choice.identity) != 1) {
    Messages().ShowError(QString::fromUtf8(maintexts::kNoAnswerPlain));
    return std::nullopt;
  }
  if (!CapabilityAccepts(capability, choice.identity)) {
    Messages().ShowError(ModelText(maintexts::kUnsupportedFormat, choice.identity));
    return std::nullopt;
  }
  return choice;
}

}  // namespace morvell
