/*
 * Validates user-typed numbers by input kind. Hexadecimal and unsigned text are parsed digit by
 * digit in 64 bits, and parsing stops as soon as the value passes 32 bits.
 */
#include "core/inputcheck.h"

#include "core/messageservice.h"

namespace morvell {

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Gives -1 for any character that is not a hexadecimal digit, in either case.
int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// Kind 4: only digits, and the value fits 32 bits unsigned.
bool IsUnsigned32(const QString& text) {
  if (text.isEmpty()) return false;
  uint64_t value = 0;
  for (const QChar c : text) {
    if (!IsDigit(c)) return false;
    // The limit is checked after each digit, so the 64-bit value never overflows. Leading zeros
    // pass, so "0004294967295" is accepted.
    value = value * 10 + static_cast<uint64_t>(c.unicode() - '0');
    if (value > 0xFFFFFFFFull) return false;
  }
  return true;
}

bool IsDecimalText(const QString& text) {
  for (const QChar c : text) {
    // Empty text and text with several dots, such as "1.2.3", are accepted.
    if (!IsDigit(c) && c != QLatin1Char('.')) return false;
  }
  return true;
}

}  // namespace

bool ParseHexInput(const QString& text, uint32_t& value) {
  // As the text would convert with "$" put in front: leading blanks, then
  // at least one hexadecimal digit, nothing after them.
  qsizetype i = 0;
  while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
  // Empty or all-blank text is refused. Trailing blanks are refused too, since a blank is not a
  // hex digit.
  if (i == text.size()) return false;
  uint64_t v = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text.at(i));
    if (digit < 0) return false;
    v = v * 16 + static_cast<uint64_t>(digit);
    // Nine significant digits such as "100000000" exceed 32 bits and are refused.
    if (v > 0xFFFFFFFFull) return false;
  }
  value = static_cast<uint32_t>(v);
  return true;
}

bool CheckInput(const QString& text, int kind, const std::function<void()>& onError) {
  bool accepted = false;
  switch (kind) {
    case kInputAny:
      accepted = true;
      break;
    case kInputHex: {
      uint32_t value = 0;
      // FFFFFFFF parses, but this kind refuses it.
      accepted = ParseHexInput(text, value) && value != 0xFFFFFFFFu;
      break;
    }
    case kInputDecimal:
      accepted = IsDecimalText(text);
      break;
    case kInputUnsigned:
      accepted = IsUnsigned32(text);
      break;
    default:
      accepted = false;
      break;
  }
  if (!accepted && onError) onError();
  return accepted;
}

void SignalBadInput() { Messages().SignalBadInput(); }

}  // namespace morvell
