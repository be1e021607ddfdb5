// Texts of the device information window.
#pragma once

namespace morvell::sentypetexts {

// These texts are UTF-8 bytes; the window turns them into QStrings with Utf8.
inline constexpr const char* kCaption = "Тип устройства";
inline constexpr const char* kPanelHint = "Информация об устройстве";
inline constexpr const char* kHeaderParameter = "Параметр";
inline constexpr const char* kHeaderData = "Данные";
// This prefix goes before the transducer's model code in four hex digits on the Model row, and
// kModulePrefix plays the same role for the module type.
inline constexpr const char* kSensorPrefix = "ПЦ";
inline constexpr const char* kModulePrefix = "RK";
// The choice between kYes and kNo depends only on whether curveSupport equals 1.
inline constexpr const char* kYes = "Да";
inline constexpr const char* kNo = "Нет";
// The model's hex digits are appended straight after this text.
inline constexpr const char* kUnknownType = "Неизвестный тип устройства:";

// Label and value control of each row, in panel order.
struct TInfoRow {
  const char* label;
  // Becomes the value label's object name and its key in the window's hash, and Fill and
  // FillChecksums look labels up by it.
  const char* control;
};

// The first 19 rows must follow the order of SensorInfoValues. The last two must be the controls
// FillChecksums writes the checksums into.
inline constexpr TInfoRow kSensorRows[] = {
    {"Тип", "Model"},
    {"Версия", "ModelNumber"},
    {"Ревизия", "ModelRevision"},
    {"Модификация", "SubModType"},
    {"Серийный номер", "SerialNumber"},
    {"Напряжение питания", "PowerVoltage"},
    {"Входное напряжение", "InputVoltage"},
    {"Входной ток", "InputCurrent"},
    {"Количество фаз", "CountPhase"},
    {"Количество ТУ", "CountTU"},
    {"Количество ТС", "CountTC"},
    {"Количество ан/входов", "CountAI"},
    {"Ток ан/.вх (mA) ", "AnalogCurrent"},
    {"Ипульсов на KWh", "ImpKWh"},
    {"Кол-во уставок", "StatusCount"},
    {"Поддержка кривой", "CurveIsYes"},
    {"Версия программы", "SoftVersion"},
    {"Процессоров", "CountProc"},
    {"Суб Модель", "HardSubModel"},
    {"КС всей программы", "CRCAllMemoryLabel"},
    {"КС метрологической ч.", "CRCDimentionLabel"},
};
// The first 10 rows follow ModuleInfoValues, and the last two receive the checksums.
inline constexpr TInfoRow kModuleRows[] = {
    {"Тип", "rkModel"},
    {"Аппаратная версия", "rkHardVersion"},
    {"Версия программы", "rkSoftVersion"},
    {"Серийный номер", "rkSerialNumber"},
    {"Дискретных входов", "rkAmountDIn"},
    {"Аналоговых входов", "rkAmountAIn"},
    {"Дискретных выходов", "rkAmountDOut"},
    {"Аналоговых выходов", "rkAmountAOut"},
    {"Cчетчиков импульсов", "rkAmountDCount"},
    {"Порты RS232/RS485", "rkPort"},
    {"КС всей программы", "CRCAllMemoryUSO"},
    {"КС метрологической", "CRCDimentionUSO"},
};

}  // namespace morvell::sentypetexts
