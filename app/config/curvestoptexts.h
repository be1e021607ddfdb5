// The texts of the curve-stop window, as the program has always shown them.
#pragma once

namespace morvell::curvestoptexts {

inline constexpr const char kCaption[] = "Конфигурация  кривой";
inline constexpr const char kTitle[] = "Аварийный останов кривой";
// The ampersand marks the Qt keyboard mnemonic of the button.
inline constexpr const char kGet[] = "&Получить";
inline constexpr const char kGetHint[] = "Получить  конфигурацию останова";
inline constexpr const char kSet[] = "&Установить";
inline constexpr const char kSetHint[] = "Установить конфигурацию останова";
inline constexpr const char kClear[] = "Очистить";
inline constexpr const char kClearHint[] = "Отменить останов";
inline constexpr const char kBuffersGroup[] = "Количество буферов кривой";
inline constexpr const char kRecordsGroup[] = "Записей после аварии";
// Shown by ReadMask before its pause.
inline constexpr const char kReading[] = "Чтение конфигурации аварийной кривой";
// Returned by ReadMask, ClearMask and a failed read-back in WriteMask.
inline constexpr const char kMaskNotRead[] = "Конфигурация останова аварийной кривой не получена";
inline constexpr const char kWriting[] = "Запись конфигурации аварийной кривой";
inline constexpr const char kChecking[] = "Проверка записи..";
// Returned by WriteMask and WriteBuffers when the device holds other values than those written.
inline constexpr const char kReadDiffers[] = "Чтение не адекватно записи";
// Returned by ReadBuffers, including the read-back inside WriteBuffers.
inline constexpr const char kBuffersNotRead[] = "Ошибка чтения колличества буферов кривой";
// Returned when the count check rejects the buffer count.
inline constexpr const char kBadBufferCount[] = "Не правильное колличество буферов кривой";
// Returned with resetRecords set when the records do not fit one buffer.
inline constexpr const char kTooManyRecords[] = "Колличество записей до останова больше чем вмещает 1 буфер";
// Returned when command 45 does not return 1.
inline constexpr const char kBuffersNotWritten[] = "Ошибка записи колличества буферов кривой";
inline constexpr const char kUnused[] = "Не используется";

// Box labels 1..16: variant 0x18 (setpoints), then the other variants.
inline constexpr const char* kLabels18[16] = {
    "Активизация уставки 1",
    "Активизация уставки 2",
    "Активизация уставки 3",
    "Активизация уставки 4",
    "Активизация уставки 5",
    "Активизация уставки 6",
    "Активизация уставки 7",
    "Активизация уставки 8",
    "Активизация уставки 9",
    "Активизация уставки 10",
    "Активизация уставки 11",
    "Активизация уставки 12",
    "Активизация уставки 13",
    "Активизация уставки 14",
    "Активизация уставки 15",
    "Активизация уставки 16",
};
// Index i labels box i; entry 15 maps to no mask bit, hence its "unused" text.
inline constexpr const char* kLabelsOther[16] = {
    "Превышение максимального тока",
    "Превышение максимального напряжения",
    "Падение минимального напряжения",
    "Превышение активной мощности",
    "Превышение реактивной мощности",
    "Превышение макс/ тока ан/ входа N1",
    "Падение мин/тока ан/ входа N1",
    "Превышение макc/тока ан/входа N2",
    "Падение мин/ тока ан/входа N2",
    "Активизация входа  TC1",
    "Активизация входа TC2",
    "Активизация входа  TC3",
    "Активизация входа  TC4",
    "Активизация входа TC5",
    "Активизация входа  TC6",
    "Не используется",
};

}  // namespace morvell::curvestoptexts
