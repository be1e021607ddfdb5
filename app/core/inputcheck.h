// Checks of numbers typed by the user.
#pragma once

#include <QString>

#include <functional>

namespace morvell {

// Input kinds.
inline constexpr int kInputAny = 0;      // anything
inline constexpr int kInputHex = 1;      // hexadecimal 32-bit value other than FFFFFFFF
inline constexpr int kInputDecimal = 2;  // digits and '.', empty accepted
inline constexpr int kInputUnsigned = 4; // digits only, 0 .. 4294967295

// Applies the rule of `kind` (an unknown kind refuses everything); a refused
// text runs `onError` when one is given.
bool CheckInput(const QString& text, int kind, const std::function<void()>& onError = {});

// The standard action on refused input: "Неверный ввод" in red in the main
// window's status bar for a moment, with a beep.
void SignalBadInput();

// The value of a text accepted by kind 1 (the text read as hexadecimal).
bool ParseHexInput(const QString& text, uint32_t& value);

}  // namespace morvell
