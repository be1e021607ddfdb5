// The type check every module window makes before it is shown, done on the
// worker without messages, and the identity strip it fills.
#pragma once

#include "io4710.h"
#include "modules/moduleoutcome.h"

#include <QString>

#include <array>

namespace morvell {

struct TModuleCheck {
  enum class TResult { Ok, NoAnswer, WrongModel } result = TResult::NoAnswer;
  int found = 0;          // the type or model code that answered
  TModuleType identity{};
  bool ok() const { return result == TResult::Ok; }
};

// kvGetType at the address, compared with the expected module type.
TModuleCheck CheckModuleType(int32_t channel, int address, int expectedType);
// The no-answer or wrong-model message of a failed check; nothing when it passed.
TEngineOutcome CheckOutcome(const TModuleCheck& check, int address, int expectedType);

// "Серия", "Тип", "Версия", "Номер": "RK", the type in four upper-case hex
// digits, "hardware.software", the serial number.
std::array<QString, 4> IdentityStripTexts(const TModuleType& identity);

// The status reset: usoResetStatus by type; the no-answer message on failure.
TEngineOutcome ResetModuleStatus(int32_t channel, int address, int type);

}  // namespace morvell
