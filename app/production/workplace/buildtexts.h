// Texts of the adjustment workplace: captions, hints, busy texts, prompts
// and messages of its steps and passes.
#pragma once

namespace morvell::buildtexts {

// The workplace's window caption and its hint.
inline constexpr const char* kCaption = "Подстройка датчика";
inline constexpr const char* kHint = "Стендовая подстройка";
// The device address is written between this text and kNoAnswerEnd, which marks the address as
// hex.
inline constexpr const char* kNoAnswerStart = "Устройство c адресом ";
inline constexpr const char* kNoAnswerEnd = " (Hex) - не ответило";
inline constexpr const char* kSettingAddress = "Установка адреса датчика";
inline constexpr const char* kAddressNotSet = "Адрес не установлен";
inline constexpr const char* kStartCoefficients = "Установка стартовых коэффициентов";
inline constexpr const char* kCheckingWrite = "Проверка записи";
inline constexpr const char* kWriteFailed = "Запись не выполнена";
inline constexpr const char* kReadNotAsWritten = "Чтение не адекватно записи";
inline constexpr const char* kSettingPasswords = "Установка стартовых паролей";
inline constexpr const char* kSetFailed = "Установка не выполнена";
inline constexpr const char* kWritingSetpoints = "Запись стартовых значений уставок";
inline constexpr const char* kSetpointWrite = "Ошибка записи уставок";
inline constexpr const char* kTuWrite = "Ошибка записи TU";
inline constexpr const char* kSetpointsDiffer = "Ошибка Уставки не совпадают";
inline constexpr const char* kTuDiffer = "Ошибка TU не совпадают";
inline constexpr const char* kSetpointRead = "Ошибка чтения уставок";
inline constexpr const char* kTuRead = "Ошибка чтения TU";
inline constexpr const char* kSetpointSend = "Ошибка передачи уставок";
inline constexpr const char* kNotAdequate = "Нет адекватности чтения и записи";
inline constexpr const char* kTariffs = "Настройка тарифов";
// This text ends in a colon, ready for more text to follow it.
inline constexpr const char* kClearError = "Ошибка очистки:";
inline constexpr const char* kJournals = "Очистка журналов";
inline constexpr const char* kDefaultConfig = "Конфигурация по умолчанию";
// The caller shows this before ChooseRange2 when the divisor is 0. RangeCurrent would otherwise
// treat 0 as 1.
inline constexpr const char* kDivisorZero = "Делитель не может быть равен 0";
// printf-style texts: %d takes one integer.
inline constexpr const char* kSpeedCheck = "Проверка скорости:%d";
inline constexpr const char* kSpeedError = "Ошибка скорости:%d";
inline constexpr const char* kCannotReadK = "Не могу прочитать подстроечные коэфициенты";
inline constexpr const char* kZeroK = "Подстроичные коф. равны нулю";
// PromptTexts returns kAsk0, kHint0 and kButton0 for kPromptReady and for any prompt it does not
// list.
inline constexpr const char* kAsk0 = "Готов подстроить ?";
inline constexpr const char* kHint0 = "Да, я готов подстроить датчик";
inline constexpr const char* kButton0 = "Готов";
// Both range prompts return kAsk1, kHint1 and kButton1. The phase prompt returns kAsk4 together
// with these same kHint1 and kButton1.
inline constexpr const char* kAsk1 = "Установил ток ?";
inline constexpr const char* kHint1 = "Да, я все установил";
inline constexpr const char* kButton1 = "Cтоит";
inline constexpr const char* kAsk4 = "Фазный тест готов ?";
// %1.1f prints the current with one decimal, so 2.5 A appears as "2.5".
inline constexpr const char* kSetCurrent = "Установите ток %1.1f A";
inline constexpr const char* kWorking = "Работаем...";
// %s takes one string.
inline constexpr const char* kAdjusting = "Подстройка %s диапазона";
inline constexpr const char* kFirst = "первого";
inline constexpr const char* kSecond = "второго";
inline constexpr const char* kPhaseAdjusting = "Фазная подстройка";
// These two spellings differ only in the case of one letter. PassMessage picks the "1" form for
// code 1 on range 1, and the voltage pair below works the same way for code 2.
inline constexpr const char* kZeroTest = "Тест Zero не прошел";
inline constexpr const char* kZeroTest1 = "Тест zero не прошел";
inline constexpr const char* kVoltageTest = "Тест Напряжения не прошел";
inline constexpr const char* kVoltageTest1 = "Тест напряжения не прошел";
// PassMessage returns this for code 3 and kNoReference for code 4, the same on both ranges.
inline constexpr const char* kNoDevice = "Датчик ни разу не ответил";
inline constexpr const char* kNoReference = "Эталонные значения не получены от ЭнергоМонитора";
// Returned for code 5 only on range 1.
inline constexpr const char* kFrequencyZero = "Ошибка коф частоты равен 0";
// Returned for any code PassMessage does not list, and for code 5 outside range 1.
inline constexpr const char* kUnknown = "Неизвестная ошибка";
inline constexpr const char* kWriting = "Пишем...";
// %s takes one string.
inline constexpr const char* kWritingK = "Запись коэффициентов %s диапазона";
inline constexpr const char* kWritingPhaseK = "Запись коэффициентов фазной подстройки";
inline constexpr const char* kServerNotFound = "Сервер подстройки не найден(Перезапустите алтернатор!)";
inline constexpr const char* kServerSilent = "Сервер подстройки не отвечает(Перезапустите алтернатор!)";
inline constexpr const char* kRestoring = "Восстановление предыдущих значений";
inline constexpr const char* kRunAddressHint = "Автоматическая стендовая подстройка";
inline constexpr const char* kRunTypeHint = "Установить серийный номер и тип";
inline constexpr const char* kRunKHint = "Стартовые коэффициенты";
inline constexpr const char* kRunPasswordHint = "Стартовые значения паролей";
inline constexpr const char* kRunStatusHint = "Стартовые значения уставок";
inline constexpr const char* kRunConfigHint = "Установка конфигурации устройства по умолчанию";
inline constexpr const char* kAutoHint = "Автоматическая подстройка";
inline constexpr const char* kPassHint = "Подстройка";
// Captions of the range and phase buttons, matching the ChooseRange1, ChooseRange2 and ChoosePhase
// events.
inline constexpr const char* kD1 = "Диапазон 1";
inline constexpr const char* kD2 = "Диапазон 2";
inline constexpr const char* kD2Hint = "Отдельная подстройка диапазона N2";
inline constexpr const char* kPhase = "Фазовая";
inline constexpr const char* kView = "Просмотр";
inline constexpr const char* kViewHint = "Просмотр вычисленных коэффициентов";
inline constexpr const char* kRestore = "Вернуть";
inline constexpr const char* kRestoreHint = "Вернуть старые значения";
inline constexpr const char* kNext = "Следующий";
inline constexpr const char* kExit = "Выход";
inline constexpr const char* kOk = "Ok";
inline constexpr const char* kBridge = "Капитанский мостик";
inline constexpr const char* kChart = "Штурманская рубка";
inline constexpr const char* kStarter = "Мощный управляемый пускатель";
// PassMessage returns this for code 6 on either range.
inline constexpr const char* kOutOfRange = "Коэффициент вне допустимых пределов";  // our text for a coefficient that does not fit

}  // namespace morvell::buildtexts
