// The texts of the archive viewer, its information panel, the older
// journal window and the clearing of all journals (UTF-8).
#pragma once

namespace morvell {

inline constexpr char kTextJournalsCaption[] = "Журналы";
inline constexpr char kTextJournalChoice[] = "Выбор журнала";
inline constexpr char kTextGet[] = "Получить";
inline constexpr char kHintGet[] = "Обновить данные";
inline constexpr char kTextSave[] = "Записать";
inline constexpr char kHintSave[] = "Запись журнала в файл";
inline constexpr char kTextPrint[] = "Печать";
inline constexpr char kHintPrint[] = "Печать журнала";
inline constexpr char kTextClear[] = "Очистить";
inline constexpr char kHintClear[] = "Очистить журнал";
inline constexpr char kTextInfo[] = "  Инфо";
inline constexpr char kHintInfo[] = "Информация о журнале";
inline constexpr char kTextClose[] = "Закрыть";
inline constexpr char kTextExit[] = "Выход";
inline constexpr char kHintExit[] = "Завершить операции с  журналом";
inline constexpr char kTextDevice[] = "Устройство ";
inline constexpr char kTextSerialNumber[] = ". Серийный номер: ";
inline constexpr char kTextCrashJournal[] = "Журнал аварийных ситуаций";
inline constexpr char kTextView[] = "Просмотр";
// Shown by ReadOutcome and by ReadInformation when the power-slice block of journal 0x01 cannot be
// read.
inline constexpr char kTextSlicesConfigReadFailed[] = "Ошибка чтения конфигурации временных срезов";
// The caption of every box made through ErrorBox and of the box a failed clear gives.
inline constexpr char kTextErrorCaption[] = "Ошибка";
// A printf-style %s placeholder, unlike the progress texts below, whose %1 and %2 are filled by
// QString::arg.
inline constexpr char kTextReading[] = "Чтение:%s";
// ReadFailureText picks this text for IO_READ_NOTHING, the next for IO_READ_FAILED and the third
// for IO_READ_STOPPED; ReadInformation also uses this one when command 30 fails.
inline constexpr char kTextReadStage1[] = "Ошибка чтения конфигурации журнала";
inline constexpr char kTextReadStage2[] = "Ошибка чтения данных журнала";
inline constexpr char kTextReadStage3[] = "Ошибка видеовывода записи журнала";
// The text for any read status other than those three.
inline constexpr char kTextReadOther[] = "Ошибка чтения журнала";
inline constexpr char kTextClearForbidden[] = "Запрет";
inline constexpr char kTextClearPassword[] = "Пароль";
inline constexpr char kTextClearFull[] = "Полный";
inline constexpr char kTextCapacityCaption[] = "Емкость (Д,Ч,М)";
inline constexpr char kTextPeriodCaption[] = "Периодичность (мин)";
inline constexpr char kTextReserve[] = "Резерв";
inline constexpr char kTextMakingReport[] = "Формирование отчета";
inline constexpr char kTextReportAddress[] = " датчика с адресом ";
inline constexpr char kTextAskPassword[] = "Введите цифровой пароль";
inline constexpr char kTextProfilesMismatch[] = "Нет совпадения записаного и прочитаного журнал Профилей";
inline constexpr char kTextIdentityUnread[] = "Немогу считать тип устройства";
inline constexpr char kTextUnknownError[] = "Неизвестная ошибка";
inline constexpr char kTextNumberHeader[] = "№";
inline constexpr char kTextSaveCsv[] = "CSV";
inline constexpr char kHintSaveCsv[] = "Сохранить журнал в CSV";
inline constexpr char kTextStop[] = "Стоп";


// Our own texts: the read's progress and how it ended.
inline constexpr char kTextProgressOf[] = "%1 из %2";
// The rate and time-left parts are appended after the counts, each with its own separator; %1
// takes the rate or the time left.
inline constexpr char kTextProgressRate[] = " · %1 зап./с";
inline constexpr char kTextProgressLeft[] = " · осталось %1";
// These two endings follow the counts of a stopped read and of a read ended by a failure.
inline constexpr char kTextProgressStopped[] = " · чтение остановлено";
inline constexpr char kTextProgressFailed[] = " · чтение прервано ошибкой";

// Our own captions of the information panel's rows.
inline constexpr char kCaptionRecordCount[] = "Записей";
// The information panel's row captions; the record size and journal size rows are given in bytes.
inline constexpr char kCaptionRecordMax[] = "Наибольшее число записей";
inline constexpr char kCaptionRecordSize[] = "Размер записи, байт";
inline constexpr char kCaptionSize[] = "Размер журнала, байт";
inline constexpr char kCaptionCode[] = "Код журнала";
inline constexpr char kCaptionClear[] = "Очистка";
inline constexpr char kCaptionTime[] = "Последняя регистрация";

}  // namespace morvell
