/*
 * Builds the program's fixed message texts and shows them through the message service. Each Text…
 * function puts an address or code, formatted by HexText, into a fixed Russian sentence. Each Msg…
 * function passes its text to the Error or Info helper, so it returns whatever ShowMessage
 * returns. Journal errors go instead to the service's system box, with the journal named by
 * JournalName, and the Ask… questions go to Confirm. Nothing here keeps state, so these functions
 * can be called in any order from any thread the message service accepts.
 */
#include "core/messages.h"

#include "core/displayformat.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "io4710/channels.h"

namespace morvell {

namespace {

// Device addresses are shown with at least two hex digits, e.g. 10 → "0A". Wider values are not
// cut, because rightJustified pads only, so 0x1A3 stays "1A3".
QString Address2(int address) { return HexText(address, 2); }

// ShowMessage returns kind == Information, so Error always yields false and Info always yields
// true, whatever the dialog did.
bool Error(const QString& text) { return Messages().ShowError(text); }
bool Info(const QString& text) { return Messages().ShowInfo(text); }

// The journal's name comes straight after the prefix; a non-empty detail goes on a second line,
// e.g. "Ошибка записи:<name>\n<detail>", and an empty detail adds nothing.
QString JournalText(const QString& prefix, int journalCode, const QString& detail = {}) {
  QString text = prefix + JournalName(journalCode);
  if (!detail.isEmpty()) text += QLatin1Char('\n') + detail;
  return text;
}

// The box has a single OK button and the error icon; its answer is dropped and true is returned,
// so journal errors never turn into a false result.
bool JournalBox(const QString& text) {
  Messages().SystemBox(QStringLiteral("Ошибка"), text, TBoxButtons::Ok, TBoxIcon::Error);
  return true;
}

}  // namespace

// The cast to uint32_t keeps only the low 32 bits, so -1 gives "FFFFFFFF". `digits` is a minimum
// width: HexText(255, 4) gives "00FF", and HexText(0x12345, 2) gives "12345".
QString HexText(int64_t value, int digits) {
  return QString::number(static_cast<uint32_t>(value), 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// Texts that carry an address show it through Address2 and follow it with "(Hex)", so 26 reads "1A
// (Hex)".
QString TextEnergyCountersCleared(int address) {
  return QStringLiteral("Счетчики энергии для датчика c адресом ") + Address2(address) + QStringLiteral(" (Hex) - установлены в '0'");
}
QString TextPulseCountersCleared(int address) {
  return QStringLiteral("Счетчики импульсов для датчика c адресом ") + Address2(address) + QStringLiteral(" (Hex) - установлены в '0'");
}
QString TextCountersAlreadyZero(int address) {
  return QStringLiteral("Показания счетчиков для датчика c адресом ") + Address2(address) + QStringLiteral(" (Hex) - равны '0'");
}
QString TextDataFixed() { return QStringLiteral("Данные зафиксированны для всех датчиков в канале"); }
QString TextNewAddressGiven(int address) { return QStringLiteral("Датчик ответивший на адрес FF получил новый адрес ") + Address2(address); }
QString TextPasswordChanged(const QString& description) { return QStringLiteral("Выполнена операция смены пароля ") + description; }
QString TextNoAnswer(int address) {
  return QStringLiteral("Устройство c адресом ") + Address2(address) + QStringLiteral(" (Hex) - не ответило");
}

// Only codes 2 and 53 have texts of their own, and both name the server. Any other code, 0
// included, gets a general text that leaves the server out.
QString TextNetworkChannelFailure(int osError, const QString& serverName) {
  switch (osError) {
    case 2: return QStringLiteral("На компьютере (") + serverName + QStringLiteral(") отсутствует поддержка сервера");
    case 53: return QStringLiteral("Компьютер с именем (") + serverName + QStringLiteral(") не найден");
    default: return QStringLiteral("Сетевой канал не активизирован");
  }
}

QString TextNoOpenPort() { return QStringLiteral("Нет открытого COM порта"); }
QString TextWrongPassword(int address) {
  return QStringLiteral("Неверный пароль доступа к датчику с адресом ") + Address2(address) + QStringLiteral(" (Hex)");
}
QString TextPasswordRefused() { return QStringLiteral("Пароль не принят"); }
QString TextDeviceAlreadyListed(int address) {
  return QStringLiteral("Датчик с адресом ") + Address2(address) + QStringLiteral(" (Hex) уже существует");
}
QString TextDeviceNotListed(int address) {
  return QStringLiteral("Датчик с адресом ") + Address2(address) + QStringLiteral(" (Hex) не существует");
}
QString TextAddressNotSet() { return QStringLiteral("Адрес не установлен"); }
QString TextTransferFailed() { return QStringLiteral("Передача данных окончилась неуспешно"); }
QString TextBadAddressInput() { return QStringLiteral("Адрес введен неверно. Возможный диапазон 0-FE (нех)"); }
QString TextNoFreePortCyrillic() { return QStringLiteral("В системе нет свободных СOM портов"); }
QString TextPortCannotBeOpened(int port) {
  return QStringLiteral("COM порт N") + QString::number(port) + QStringLiteral(" открыть невозможно");
}
QString TextNoFreePort() { return QStringLiteral("В системе нет свободных COM портов"); }
QString TextPortSetupFailed() { return QStringLiteral("Инициализация порта не выполнена"); }
QString TextDeviceNotFound() { return QStringLiteral("Устройство не обнаружено"); }
QString TextReadFailed(const QString& text) { return QStringLiteral("Ошибка операции чтения: ") + text; }
// The caller's text leads and is followed by ": " and the fixed complaint, e.g. "Коэф.: Запись и
// чтение не адекватны".
QString TextWriteCheckFailed(const QString& text) {
  return text + QStringLiteral(": ") + QStringLiteral("Запись и чтение не адекватны");
}
// The address gets two digits and the model codes four: address 5, found 0x12, needed 0x34 gives
// "05", "0012" and "0034".
QString TextWrongModel(int address, int modelFound, int modelNeeded) {
  return QStringLiteral("Устройство c адресом ") + Address2(address) + QStringLiteral(" модель серии ") + HexText(modelFound, 4) +
         QStringLiteral(", необходимо ") + HexText(modelNeeded, 4);
}
// Unlike the other texts, the address here is padded to four digits, so 5 shows as "0005".
QString TextConfigurationReadFailed(int deviceCode, int address) {
  return QStringLiteral("Ошибка чтения конфигурации:Устройство ") + HexText(deviceCode, 4) + QStringLiteral(", Адрес:") + HexText(address, 4);
}

// The Msg… wrappers that go through Info return true and those that go through Error return false.
// A caller can therefore write `return MsgNoAnswer(a);` to fail with a message.
bool MsgEnergyCountersCleared(int address) { return Info(TextEnergyCountersCleared(address)); }
bool MsgPulseCountersCleared(int address) { return Info(TextPulseCountersCleared(address)); }
bool MsgCountersAlreadyZero(int address) { return Info(TextCountersAlreadyZero(address)); }
bool MsgDataFixed() { return Info(TextDataFixed()); }
bool MsgNewAddressGiven(int address) { return Info(TextNewAddressGiven(address)); }
bool MsgPasswordChanged(const QString& description) { return Info(TextPasswordChanged(description)); }
bool MsgNoAnswer(int address) { return Error(TextNoAnswer(address)); }
bool MsgNetworkChannelFailure() {
  // The error first: reading the setting must not disturb it.
  const int osError = comGetLastOpenError();
  // The server name is read on every call, even though only codes 2 and 53 put it into the text.
  return Error(TextNetworkChannelFailure(osError, settings::ServerName.Read()));
}
bool MsgNoOpenPort() { return Error(TextNoOpenPort()); }
bool MsgWrongPassword(int address) { return Error(TextWrongPassword(address)); }
bool MsgPasswordRefused() { return Error(TextPasswordRefused()); }
bool MsgDeviceAlreadyListed(int address) { return Error(TextDeviceAlreadyListed(address)); }
bool MsgDeviceNotListed(int address) { return Error(TextDeviceNotListed(address)); }
bool MsgAddressNotSet() { return Error(TextAddressNotSet()); }
bool MsgTransferFailed() { return Error(TextTransferFailed()); }
bool MsgBadAddressInput() { return Error(TextBadAddressInput()); }
bool MsgNoFreePortCyrillic() { return Error(TextNoFreePortCyrillic()); }
bool MsgPortCannotBeOpened(int port) { return Error(TextPortCannotBeOpened(port)); }
bool MsgNoFreePort() { return Error(TextNoFreePort()); }
bool MsgPortSetupFailed() { return Error(TextPortSetupFailed()); }
bool MsgDeviceNotFound() { return Error(TextDeviceNotFound()); }
bool MsgReadFailed(const QString& text) { return Error(TextReadFailed(text)); }
bool MsgWriteCheckFailed(const QString& text) { return Error(TextWriteCheckFailed(text)); }
bool MsgWrongModel(int address, int modelFound, int modelNeeded) {
  return Error(TextWrongModel(address, modelFound, modelNeeded));
}
bool MsgConfigurationReadFailed(int deviceCode, int address) {
  return Error(TextConfigurationReadFailed(deviceCode, address));
}

// The Text… journal builders are kept apart from the boxes so that an engine can report the same
// wording without showing anything.
QString TextJournalReadError(int journalCode) { return JournalText(QStringLiteral("Ошибка чтения:"), journalCode); }
QString TextJournalWriteError(int journalCode, const QString& detail) {
  return JournalText(QStringLiteral("Ошибка записи:"), journalCode, detail);
}
// These return true, as JournalBox does, which is the opposite of the Msg… error functions.
bool JournalReadError(int journalCode) { return JournalBox(TextJournalReadError(journalCode)); }
bool JournalWriteError(int journalCode, const QString& detail) {
  return JournalBox(TextJournalWriteError(journalCode, detail));
}
QString TextJournalClearError(int journalCode) { return JournalText(QStringLiteral("Ошибка очистки:"), journalCode); }
bool JournalClearError(int journalCode) { return JournalBox(TextJournalClearError(journalCode)); }

// Confirm takes the question first and the caption second; each Ask… returns Confirm's answer
// unchanged.
bool AskExitProgram() { return Messages().Confirm(QStringLiteral("Завершить работу?"), QStringLiteral("Выход из программы")); }
bool AskClearJournal() { return Messages().Confirm(QStringLiteral("Очистить журнал?"), QStringLiteral("Очистка журнала")); }
bool AskAdjustAnother() { return Messages().Confirm(QStringLiteral("Подстроить еще один"), QStringLiteral("Продолжить подстройку")); }
// Here the caption carries the warning and the question is the short line.
bool AskDestroyAdjustment() {
  return Messages().Confirm(QStringLiteral("Действительно необходимо ?"), QStringLiteral("Уничтожит настройку прибора !"));
}

}  // namespace morvell
