// Texts of the live data cycle and the measurement pages.
#pragma once

namespace morvell::livetexts {

inline constexpr const char kActivityRead[] = "Чтение данных";
inline constexpr const char kActivityFixed[] = "Чтение фиксированных данных";
inline constexpr const char kHintStopRead[] = "Остановить чтение данных";
inline constexpr const char kHintStopFixed[] = "Остановить чтение фиксированных данных";
inline constexpr const char kCaptionStop[] = "Остановить";
inline constexpr const char kCaptionData[] = "Данные";
inline constexpr const char kHintRead[] = "Чтение данных";
inline constexpr const char kTrendsItem[] = "Тренды...";
inline constexpr const char kTutcFile[] = "TUTC.txt";
// printf-style: five fields padded to two digits and a third field with no padding, e.g. 1, 2, 3,
// 4, 5, 6 gives "01/02/3 04:05:06".
inline constexpr const char kCreatedFormat[] = "%.2d/%.2d/%.d %.2d:%.2d:%.2d";
// Three two-digit fields, e.g. 1, 2, 3 gives "01:02:03".
inline constexpr const char kRunningFormat[] = "%.2d:%.2d:%.2d";
inline constexpr const char kPagePhase[] = "Фазы ";
inline constexpr const char kHintPhase[] = "Показания по фазам";
inline constexpr const char kPageEnergy[] = "Энергия";
inline constexpr const char kHintEnergy[] = "Энергия и ток аналоговых входов ";
inline constexpr const char kPageFix[] = "Фиксация";
inline constexpr const char kHintFix[] = "Фиксированные данные";
inline constexpr const char kPageTU[] = "Индикаторы";
inline constexpr const char kHintTU[] = "Индикаторы ТС иТУ";
inline constexpr const char kPageSetpoints[] = "Уставки";
inline constexpr const char kHintSetpoints[] = "Состояние уставок датчика";
inline constexpr const char kPageStatus[] = "Датчик";
inline constexpr const char kHintStatus[] = "Состояние процессоров датчика";
inline constexpr const char kPageNet[] = "Сеть";
inline constexpr const char kHintNet[] = "Параметры сети";
inline constexpr const char kPageOther[] = "Другое";
inline constexpr const char kPagePrecise[] = "Точные данные";
// Kept exactly as written, double space included; it is the tooltip of each calculated cosine
// cell.
inline constexpr const char kCosCalculated[] = "Рассчитанный  COS Ф";
inline constexpr const char kTimeStamp[] = "Метка времени ";
inline constexpr const char kTimeStampHint[] = "Метка времени  на момент появления данных";
inline constexpr const char kEnergyAP[] = "Энергия активная потребленная";
inline constexpr const char kEnergyAV[] = "Энергия активная возвращенная";
inline constexpr const char kEnergyRP[] = "Энергия реактивная индуктивная";
inline constexpr const char kEnergyRO[] = "Энергия реактивная емкостная";
// Right-aligned in ten characters with one decimal: 12.34 gives "      12.3".
inline constexpr const char kEnergyFormat[] = "%10.1f";
inline constexpr const char kFrequency[] = "Частота";
inline constexpr const char kTemperature[] = "Температура в корпусе";
inline constexpr const char kUnitC[] = "C";
inline constexpr const char kNotUsed[] = "Не используется";
inline constexpr const char kAnalog1[] = "Ток аналогового входа N1";
// One decimal place less precise than the value, two decimals: 4.567 gives "4.57".
inline constexpr const char kAnalogFormat[] = "%1.2f";
inline constexpr const char kUnitmA[] = "mA";
inline constexpr const char kAnalog2[] = "Ток аналогового входа N2";
inline constexpr const char kPreviousTS[] = "Предыдущие ТС";
inline constexpr const char kFixTime[] = "Время фиксации данных: ";
inline constexpr const char kCurrentTime[] = "Текущее время: ";
inline constexpr const char kCounterTS1[] = "Состояние счетчика импульсов ТС1";
inline constexpr const char kCounterTS2[] = "Состояние счетчика импульсов ТС2";
inline constexpr const char kFreqOut[] = "Частота сети вышла за пределы 49.5 - 50.5 Hz";
inline constexpr const char kCounterTS5[] = "Состояние счетчика импульсов ТС5";
inline constexpr const char kCounterTS6[] = "Состояние счетчика импульсов ТС6";
// Two decimals, at least four characters wide: 50 gives "50.00".
inline constexpr const char kNetFormat[] = "%4.2f";
// Five decimals: 0.5 gives "0.50000".
inline constexpr const char kPreciseFormat[] = "%4.5f";
// Stands in a cell that has no value to show.
inline constexpr const char kDash[] = "-";
// Setpoint captions, one per kind of setpoint the device reports.
inline constexpr const char kSpCurrent[] = "Ток";
inline constexpr const char kSpMaxU[] = "Напряжение максимальное";
inline constexpr const char kSpMinU[] = "Напряжение минимальное";
inline constexpr const char kSpP[] = "Мощность активная";
inline constexpr const char kSpQ[] = "Мощность реактивная";
inline constexpr const char kSpAnMax[] = "Ан/вход максимальный ток";
inline constexpr const char kSpAnMin[] = "Ан/вход минимальный ток";
inline constexpr const char kSpTS1[] = "Вход телесигнализации ТС1";
inline constexpr const char kSpTS6[] = "Вход телесигнализации ТС6";
inline constexpr const char kSpAn2Min[] = "Ан/вход 2  минимальный ток";
inline constexpr const char kSpAn2Max[] = "Ан/вход 2  максимальный ток";
inline constexpr const char kSetpoint1[] = "Уставка 1";
// printf-style, three string fields, and the line ends with a newline so lines can be written one
// after another.
inline constexpr const char kTutcLine[] = "ТУ-%s TC-%s %s \n";
inline constexpr const char kTS[] = "ТС";
// Texts of the error bits shown beside the status lamps.
inline constexpr const char kEReset1[] = "Сброс процессора 1";
inline constexpr const char kEPowerOn[] = "Сброс по включению питания";
inline constexpr const char kEAddrWrite[] = "Ошибка записи адреса блока";
inline constexpr const char kEAddrEeprom[] = "Ошибка КС адреса, скорости в EEPROM";
inline constexpr const char kEIndicator[] = "Ошибка индикатора";
inline constexpr const char kEDataWrite[] = "Ошибка записи данных";
inline constexpr const char kETypeEeprom[] = "Ошибка КС типа в EEPROM";
inline constexpr const char kECoef[] = "Ошибка КС коэффициентов";
inline constexpr const char kECoefEeprom[] = "Ошибка КС коэф. в EEPROM";
inline constexpr const char kESetp[] = "Ошибка КС уставок";
inline constexpr const char kESetpEeprom[] = "Ошибка КС уставок в EEPROM";
inline constexpr const char kECounters[] = "Ошибка КС счетчиков";
inline constexpr const char kEFlashData[] = "Ошибка КС данных во флэш";
inline constexpr const char kEFrameSync[] = "Ошибка кадровой синхронизации";
inline constexpr const char kECrc[] = "Ошибка CRC";
inline constexpr const char kECrcPacket[] = "Ошибка CRC пакета";
inline constexpr const char kEReset2[] = "Сброс процессора 2";
inline constexpr const char kEWatchdog[] = "Cброс по сторожевому таймеру";
inline constexpr const char kESetpSum[] = "Ошибка контрольной суммы уставок";
inline constexpr const char kEIndicatorWork[] = "Ошибка в работе индикатора";
inline constexpr const char kEIndicatorBad[] = "Индикатор не исправен";
inline constexpr const char kEInterproc[] = "Ошибка межпроцессорного обмена";
inline constexpr const char kEFlashRw[] = "Ошибка записи/чтения данных флэш";
inline constexpr const char kEClockStarted[] = "Часы были запущены";
inline constexpr const char kEInternalTx[] = "Ошибка внутренней передачи данных";
inline constexpr const char kEClockBad[] = "Часы неисправны";
inline constexpr const char kENoAnswer[] = "Ошибка - процессор не отвечает";
inline constexpr const char kESetpTrip[] = "Срабатывание уставки или ТС, ТУ";
inline constexpr const char kEOverflow[] = "Ошибка - переполнение буфера";
inline constexpr const char kETempSensor[] = "Ошибка датчика температуры";
inline constexpr const char kETuEeprom[] = "Ошибка КС ТУ в EEPROM";
inline constexpr const char kECurveRead[] = "Чтение кривой активно";
inline constexpr const char kEConfig[] = "Ошибка КС конфигурации";
inline constexpr const char kECurveStopped[] = "Запись кривой остановлена";
inline constexpr const char kEProfileJournal[] = "Запись в журнал профилей";
// Texts with the kE03 prefix form a smaller set of their own.
inline constexpr const char kE03Reset[] = "Сброс процессора";
inline constexpr const char kE03SetpCrc[] = "Ошибка CRC уставок";
inline constexpr const char kE03DataCrc[] = "Ощибка СRC данных";
inline constexpr const char kE03Overflow[] = "Переполнение буфера";

// A register clear that cannot go with a read (our own texts: the device it
// was asked for is no longer read).
inline constexpr const char kPendingNoDevice[] = "Сброс регистра не отправлен: в опросе нет устройств";
// Qt-style placeholders: %1 and %2 are filled with QString::arg, not printf, and the two literal
// pieces are joined into one string by the compiler.
inline constexpr const char kPortWentAway[] =
    "Порт COM%1 (%2) пропал: USB-адаптер отключён? Чтение остановлено, порт закрыт. "
    "Подключите адаптер и откройте порт снова.";
// Goes with kPendingNoDevice: that one is for a clear asked with no device listed, this one for a
// clear whose devices have all left the list.
inline constexpr const char kPendingDropped[] = "Сброс регистра не отправлен: устройство убрано из опроса";

}  // namespace morvell::livetexts
