// The canned messages of the program, its journal error boxes and its
// confirmation questions. Each Msg… shows its text through the message
// service and returns the message's result (false for errors, true for
// information) so that a caller can pass it on as its own. The Text…
// functions build the texts alone.
#pragma once

#include <QString>

namespace morvell {

// Upper-case hexadecimal with at least `digits` digits (IntToHex).
QString HexText(int64_t value, int digits);

QString TextEnergyCountersCleared(int address);
QString TextPulseCountersCleared(int address);
QString TextCountersAlreadyZero(int address);
QString TextDataFixed();
QString TextNewAddressGiven(int address);
QString TextPasswordChanged(const QString& description);
QString TextNoAnswer(int address);
// By the operating system's error of the last open and the server's name.
QString TextNetworkChannelFailure(int osError, const QString& serverName);
QString TextNoOpenPort();
QString TextWrongPassword(int address);
QString TextPasswordRefused();
QString TextDeviceAlreadyListed(int address);
QString TextDeviceNotListed(int address);
QString TextAddressNotSet();
QString TextTransferFailed();
QString TextBadAddressInput();
QString TextNoFreePortCyrillic();  // "СOM" with a Cyrillic С
QString TextPortCannotBeOpened(int port);
QString TextNoFreePort();
QString TextPortSetupFailed();
QString TextDeviceNotFound();
QString TextReadFailed(const QString& text);
QString TextWriteCheckFailed(const QString& text);
QString TextWrongModel(int address, int modelFound, int modelNeeded);
QString TextConfigurationReadFailed(int deviceCode, int address);

bool MsgEnergyCountersCleared(int address);
bool MsgPulseCountersCleared(int address);
bool MsgCountersAlreadyZero(int address);
bool MsgDataFixed();
bool MsgNewAddressGiven(int address);
bool MsgPasswordChanged(const QString& description);
bool MsgNoAnswer(int address);
// Reads the library's last open error and the setting "ServerName".
bool MsgNetworkChannelFailure();
bool MsgNoOpenPort();
bool MsgWrongPassword(int address);
bool MsgPasswordRefused();
bool MsgDeviceAlreadyListed(int address);
bool MsgDeviceNotListed(int address);
bool MsgAddressNotSet();
bool MsgTransferFailed();
bool MsgBadAddressInput();
bool MsgNoFreePortCyrillic();
bool MsgPortCannotBeOpened(int port);
bool MsgNoFreePort();
bool MsgPortSetupFailed();
bool MsgDeviceNotFound();
bool MsgReadFailed(const QString& text);
bool MsgWriteCheckFailed(const QString& text);
bool MsgWrongModel(int address, int modelFound, int modelNeeded);
bool MsgConfigurationReadFailed(int deviceCode, int address);

// Journal errors in the system's box, the journal named by its code (a
// write's box may go on with `detail` on a line of its own); true once the
// box was shown.
bool JournalReadError(int journalCode);
bool JournalWriteError(int journalCode, const QString& detail = {});
bool JournalClearError(int journalCode);
// The texts of those boxes (caption "Ошибка"), for an engine's outcome.
QString TextJournalReadError(int journalCode);
QString TextJournalWriteError(int journalCode, const QString& detail = {});
QString TextJournalClearError(int journalCode);

// Confirmation questions; true for yes.
bool AskExitProgram();
bool AskClearJournal();
bool AskAdjustAnother();
bool AskDestroyAdjustment();

}  // namespace morvell
