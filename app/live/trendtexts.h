// Texts of the trend window and the recording.
#pragma once

namespace morvell::trendtexts {

inline constexpr const char kWindowCaption[] = "Тренды";
inline constexpr const char kRecord[] = "Запись";
inline constexpr const char kRecordHint[] = "Записывать все прочитанные данные в файлы CSV";
inline constexpr const char kTrends[] = "Тренды";
inline constexpr const char kTrendsHint[] = "Графики прочитанных величин во времени";
inline constexpr const char kQuantities[] = "Величины";
// The %1 is filled with the device address by QString::arg, both for the device nodes of the tree
// and at the head of every series name.
inline constexpr const char kDeviceFormat[] = "Адрес %1";
inline constexpr const char kGroupPhases[] = "Фазы";
inline constexpr const char kGroupIntegrated[] = "Фазы (интегральные)";
inline constexpr const char kGroupEnergy[] = "Энергия";
inline constexpr const char kGroupStatus[] = "Датчик";
inline constexpr const char kGroupFixed[] = "Фиксация";
inline constexpr const char kGroupOther[] = "Другое";
inline constexpr const char kGroupNetwork[] = "Сеть";
inline constexpr const char kGroupLineVoltages[] = "Линейные напряжения";
inline constexpr const char kPeriod[] = "Период:";
inline constexpr const char kPause[] = "Пауза";
inline constexpr const char kPauseHint[] = "Остановить прокрутку, чтобы рассмотреть прошлые данные";
inline constexpr const char kMarker[] = "Отметка...";
inline constexpr const char kMarkerHint[] = "Поставить отметку с примечанием на текущее время";
inline constexpr const char kMarkerQuestion[] = "Примечание к отметке:";
inline constexpr const char kSavePicture[] = "Рисунок...";
inline constexpr const char kSavePictureHint[] = "Сохранить график в файл PNG";
inline constexpr const char kSaveData[] = "Данные...";
inline constexpr const char kSaveDataHint[] = "Сохранить данные видимого участка в файл CSV";
inline constexpr const char kFolder[] = "Папка...";
inline constexpr const char kFolderHint[] = "Папка для файлов записи";
inline constexpr const char kFileSize[] = "Размер файла, МБ:";
inline constexpr const char kPictureFilter[] = "Рисунок PNG (*.png)";
inline constexpr const char kDataFilter[] = "Файлы CSV (*.csv)";
inline constexpr const char kTime[] = "Время";
// The cursor label shows this text until the mouse first moves inside the plot area.
inline constexpr const char kNoData[] = "Нет данных: запустите чтение кнопкой \"Данные\"";
inline constexpr const char kReadFailed[] = "Данные не прочитаны";
inline constexpr const char kRecordStopped[] = "Запись остановлена: ";
inline constexpr const char kRecordBehind[] = "Запись остановлена: диск не успевает записывать данные";
inline constexpr const char kRecordNoFolder[] = "Не задана папка для записи";
// Ends in a space because SavePicture and SaveData append the path of the file that could not be
// saved.
inline constexpr const char kSaveFailed[] = "Не удалось сохранить файл ";

// The periods of the time axis: caption and length in seconds.
struct TPeriod {
  // Shown as the combo box entry, while the seconds go into that entry's item data.
  const char* caption;
  // SetPeriod multiplies this by 1000 and clamps it to 1 s..24 h, so 86400 is the longest value
  // that still takes effect unchanged.
  int seconds;
};
// The array order is the combo box order; the window's default span of 60 s matches the first
// entry, which the combo box selects initially.
inline constexpr TPeriod kPeriods[] = {{"1 мин", 60},       {"5 мин", 300},      {"15 мин", 900},
                                       {"1 час", 3600},     {"6 часов", 21600}, {"24 часа", 86400}};

}  // namespace morvell::trendtexts
