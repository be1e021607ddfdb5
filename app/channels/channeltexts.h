// The texts of channel management and the network service, as the program
// shows them.
#pragma once

namespace morvell::texts {

// Shown by RequireAnyChannel when both slots are empty.
inline constexpr const char kNoActiveChannels[] = "В системе нет активных каналов связи";
// The reason OpenFailureReason gives for operating system error 2.
inline constexpr const char kPortNotFound[] = "Рабочий порт не обнаружен";
// The reason for error 5 when the device file does not refuse this user, as for a port that
// another holder has open.
inline constexpr const char kPortLocked[] = "Нет доступа (порт блокирован)";
// The reason for every other error number.
inline constexpr const char kPortCannotOpen[] = "Порт открыть невозможно";
// A port the user may not open (Linux): the usual mend is the dialout group.
inline constexpr const char kPortNoPermission[] =
    "Нет прав на порт %1. Добавьте пользователя в группу dialout (sudo usermod -aG dialout $USER) "
    "и войдите в систему заново";
// A printf format: the error number as %d, then the port and the reason as %s.
inline constexpr const char kOpenErrorFormat[] = "Morvell ERROR N%d: %s: %s";
// Set as the status bar text with the failure flag after an open fails.
inline constexpr const char kPortNotOpen[] = "Порт не открыт";
inline constexpr const char kNoFreePortCyrillic[] = "В системе нет свободных СOM портов";
inline constexpr const char kCannotOpenCom[] = "Не удалось открыть COM";
inline constexpr const char kInvalidSpeed[] = "Inavalid Speed";
inline constexpr const char kAddressNotSet[] = "Адрес не установлен";
inline constexpr const char kDeviceNotFoundAtAddress[] = "Датчик с данным адресом не найден";
inline constexpr const char kClockNotSet[] = "Установка времени не выполнена";
inline constexpr const char kServerNameUndefined[] = "Имя сервера не определенно";
// The activity ConnectServerWaiting shows while the server is sought.
inline constexpr const char kSearchingServer[] = "Поиск сервера...";
inline constexpr const char kClientModeRunning[] = "Morvell работает в режиме клиента";
inline constexpr const char kPortNumCaption[] = "Установка номера порта";
inline constexpr const char kPortNumLabel[] = "Номер COM порта";
inline constexpr const char kAccept[] = "Принять";
inline constexpr const char kExit[] = "Выход";
inline constexpr const char kBothChannels[] = "Оба канала";
inline constexpr const char kSetPortSpeedCaption[] = "Установить скорость COM порта";
inline constexpr const char kSetDeviceSpeedCaption[] = "Изменить скрость в канале";
inline constexpr const char kDllConfigCaption[] = "Параметры IO";
inline constexpr const char kIoDelayLabel[] = "Задержка IO (ms)";
inline constexpr const char kEnableLogLabel[] = "Вести  лог  пакетов";
inline constexpr const char kEnableLogHint[] = "Файл io4710.log  содержит лог обмена.";
// Where the packet log and the program's other logs lie (the state folder).
inline constexpr const char kStateFolderLabel[] = "Папка журналов: ";
inline constexpr const char kBuildTypeLabel[] = "Тип подстройки";
inline constexpr const char kBuildTypeNominal[] = "Номинальные знач.";
inline constexpr const char kBuildTypeMars[] = "МарсЭнерго(115200)";
inline constexpr const char kBuildTypePc[] = "ПЦ4710(19200)";
inline constexpr const char kReferencePortLabel[] = "COM Эталонного Устр";
inline constexpr const char kUseKv31Label[] = "Использовать KV31";
inline constexpr const char kTemplateAddressLabel[] = "Эталонный дат. адрес";
inline constexpr const char kBestLimitLabel[] = "Авто Пределы KV";
inline constexpr const char kSave[] = "Сохранить";
inline constexpr const char kSet[] = "Установить";
inline constexpr const char kAddress[] = "Адрес";
// Shown by StartNetServer, unless quiet, when sysCheckNT returns 0.
inline constexpr const char kServerNotNt[] = "Сервер может быть активизирован только в среде Windows NT";
// Shown when the listener does not start; the test shows the start-up path adding the reason after
// ": ".
inline constexpr const char kServerStartFailed[] = "Сервер запустить не удалось";
// Shown after a start that was not quiet, before the status bar is refreshed.
inline constexpr const char kServerStarted[] = "Сервер Morvell активизирован";
inline constexpr const char kServerStopFailed[] = "Сервер остановить не удалось";
// Shown after StopNetServer stops a running server; a stop with none running shows
// kServerStopFailed instead.
inline constexpr const char kServerStopped[] = "Сервер Morvell остановлен";
// The name a client gives a server's registration service.
inline constexpr const char kClientName[] = "AAA";

}  // namespace morvell::texts
