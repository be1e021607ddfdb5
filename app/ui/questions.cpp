/*
 * Asks the shared questions through the message service's text question and checks what comes
 * back. Addresses are hex in 0..FE, passwords and setting numbers are decimal within 32 bits, and
 * the data mask is hex. The address state lives in one static record, read from the settings on
 * first use; the Ask functions read and update it. AskDeviceAddress skips the dialog when
 * one-sensor mode is on and an address was already entered in this run. Each failed check shows or
 * signals its message and returns nothing, as a cancelled dialog does.
 */
#include "ui/questions.h"

#include "channels/channelslots.h"
#include "core/inputcheck.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "ui/questiontexts.h"

#include <atomic>
#include <limits>

namespace morvell {
namespace {

struct TAddressState {
  int lastAddress = 1;
  bool asked = false;
  bool oneSensor = false;
  bool loaded = false;
};

TAddressState& State() {
  static TAddressState state;
  // The settings are read only on the first call; LoadAddressState reads them again later.
  if (!state.loaded) {
    state.loaded = true;
    state.lastAddress = settings::LastAddress.Read();
    state.oneSensor = settings::OneSensor.Read() != 0;
  }
  return state;
}

// Uppercase hex without padding: 254 gives "FE".
QString HexAddress(int address) { return QString::number(address, 16).toUpper(); }

std::optional<QString> Ask(const char* caption, const char* label, const QString& initial, int kind,
                           bool password = false) {
  TTextQuestion q;
  q.caption = Utf8(caption);
  q.label = Utf8(label);
  q.initialText = initial;
  q.inputKind = kind;
  q.password = password;
  return Messages().AskText(q);
}

// An address typed into the dialog, or nothing after the range message.
std::optional<int> AskCheckedAddress(const char* caption) {
  const auto text = Ask(caption, questiontexts::kAddressLabel, HexAddress(LastAddress()), kInputHex);
  if (!text) return std::nullopt;
  const int address = ParseAddressText(*text);
  // Text that is not hex arrives here as 0xFFFF, so it gets the same range message as "FF" (255)
  // does.
  if (address < 0 || address > 0xFE) {
    MsgBadAddressInput();
    return std::nullopt;
  }
  return address;
}

std::optional<uint32_t> AskNumber(const char* caption, const char* label, const QString& initial,
                                  bool password = false) {
  const auto text = Ask(caption, label, initial, kInputUnsigned, password);
  if (!text) return std::nullopt;
  bool ok = false;
  // Decimal only, with surrounding spaces ignored. "4294967296" is over the 32-bit maximum and is
  // refused.
  const qulonglong value = text->trimmed().toULongLong(&ok, 10);
  if (!ok || value > std::numeric_limits<uint32_t>::max()) {
    SignalBadInput();
    return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

int LastAddress() { return State().lastAddress; }
void SetLastAddress(int address) { State().lastAddress = address; }
bool AddressAsked() { return State().asked; }
void SetAddressAsked(bool asked) { State().asked = asked; }
bool OneSensor() { return State().oneSensor; }
void SetOneSensor(bool on) { State().oneSensor = on; }

void LoadAddressState() {
  TAddressState& s = State();
  s.lastAddress = settings::LastAddress.Read();
  s.oneSensor = settings::OneSensor.Read() != 0;
  // Starting the state again also forgets that an address was entered, so the next device question
  // asks again.
  s.asked = false;
}

int ParseAddressText(const QString& text) {
  uint32_t value = 0;
  // A value over 0xFFFF is treated like text that is not hex.
  if (!ParseHexInput(text, value) || value > 0xFFFF) return 0xFFFF;
  return static_cast<int>(value);
}

std::optional<int> AskDeviceAddress() {
  if (!RequireAnyChannel()) return std::nullopt;
  // With one sensor and an address already entered, the stored address is returned without a
  // dialog.
  if (OneSensor() && AddressAsked()) return LastAddress();
  const auto address = AskCheckedAddress(questiontexts::kAddressCaption);
  if (!address) return std::nullopt;
  SetLastAddress(*address);
  SetAddressAsked(true);
  return address;
}

std::optional<int> AskNewAddress() {
  if (!RequireAnyChannel()) return std::nullopt;
  const auto address = AskCheckedAddress(questiontexts::kNewAddressCaption);
  // The new address becomes the offered one, but the address is not marked as entered.
  if (address) SetLastAddress(*address);
  return address;
}

std::optional<std::pair<int, int>> AskOldAndNewAddress() {
  if (!RequireAnyChannel()) return std::nullopt;
  const auto oldAddress = AskCheckedAddress(questiontexts::kOldAddressCaption);
  if (!oldAddress) return std::nullopt;
  const auto newAddress = AskCheckedAddress(questiontexts::kNewAddressCaption);
  if (!newAddress) return std::nullopt;
  // Only the new address is kept, and only after both answers have been given.
  SetLastAddress(*newAddress);
  return std::make_pair(*oldAddress, *newAddress);
}

std::optional<uint32_t> AskPassword() {
  return AskNumber(questiontexts::kPasswordCaption, questiontexts::kPasswordLabel, Utf8(questiontexts::kPasswordInitial), true);
}

std::optional<std::pair<uint32_t, uint32_t>> AskOldAndNewPassword() {
  const auto oldPassword = AskNumber(questiontexts::kOldPasswordCaption, questiontexts::kPasswordLabel,
                                     Utf8(questiontexts::kPasswordInitial), true);
  if (!oldPassword) return std::nullopt;
  const auto newPassword = AskNumber(questiontexts::kNewPasswordCaption, questiontexts::kPasswordLabel,
                                     Utf8(questiontexts::kPasswordInitial), true);
  if (!newPassword) return std::nullopt;
  return std::make_pair(*oldPassword, *newPassword);
}

std::optional<int32_t> AskSettingNumber(const char* caption, const char* label, const settings::TIntKey& key) {
  const auto value = AskNumber(caption, label, QString::number(key.Read()));
  if (!value) return std::nullopt;
  // Kept as a signed 32-bit value: a larger number would come back negative.
  if (*value > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
    SignalBadInput();
    return std::nullopt;
  }
  return static_cast<int32_t>(*value);
}

std::optional<uint32_t> AskDataMask() {
  const QString initial =
      QStringLiteral("%1").arg(static_cast<uint32_t>(settings::ReadDataMask.Read()), 5, 16, QLatin1Char('0')).toUpper();
  const auto text = Ask(questiontexts::kMaskCaption, questiontexts::kMaskLabel, initial, kInputHex);
  if (!text) return std::nullopt;
  uint32_t value = 0;
  // Text that cannot be parsed yields 255 rather than nothing; only a cancelled dialog returns
  // empty.
  if (!ParseHexInput(*text, value)) value = 255;
  return value;
}

}  // namespace morvell
