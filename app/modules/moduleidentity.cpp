/*
 * Asks a device for its type with kvGetType and turns the answer into a TModuleCheck: no answer,
 * wrong model when a sensor or another module type replies, or ok with the module's identity.
 * CheckOutcome turns a failed check into a failing outcome with its message. IdentityStripTexts
 * formats the identity, and ResetModuleStatus wraps usoResetStatus.
 */
#include "modules/moduleidentity.h"

#include "core/messages.h"

namespace morvell {

TModuleCheck CheckModuleType(int32_t channel, int address, int expectedType) {
  TModuleCheck check;
  TDeviceType identity{};
  const int32_t result = kvGetType(channel, address, &identity);
  if (result == IO_MODEL_NONE) return check;
  // A sensor reply reports its model code, so the wrong-model message can name what answered.
  check.found = result == IO_MODEL_MODULE ? identity.module.type : identity.sensor.model;
  if (result != IO_MODEL_MODULE || check.found != expectedType) {
    check.result = TModuleCheck::TResult::WrongModel;
    return check;
  }
  check.result = TModuleCheck::TResult::Ok;
  check.identity = identity.module;
  return check;
}

TEngineOutcome CheckOutcome(const TModuleCheck& check, int address, int expectedType) {
  TEngineOutcome outcome;
  switch (check.result) {
    case TModuleCheck::TResult::Ok: break;
    case TModuleCheck::TResult::NoAnswer: outcome.Fail().Error(TextNoAnswer(address)); break;
    case TModuleCheck::TResult::WrongModel:
      outcome.Fail().Error(TextWrongModel(address, check.found, expectedType));
      break;
  }
  return outcome;
}

std::array<QString, 4> IdentityStripTexts(const TModuleType& identity) {
  // The type is shown as four upper-case hex digits, e.g. 0x2a shows as 002A.
  return {QStringLiteral("RK"), QStringLiteral("%1").arg(identity.type, 4, 16, QLatin1Char('0')).toUpper(),
          QStringLiteral("%1.%2").arg(identity.hardwareVersion).arg(identity.softwareVersion),
          QString::number(identity.serial)};
}

TEngineOutcome ResetModuleStatus(int32_t channel, int address, int type) {
  TEngineOutcome outcome;
  if (usoResetStatus(channel, address, type, nullptr) != 1) outcome.Fail().Error(TextNoAnswer(address));
  return outcome;
}

}  // namespace morvell
