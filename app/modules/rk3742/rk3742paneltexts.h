// The texts of the RK3742 panel, its configuration and the counter test
// (UTF-8), as the system shows them.
#pragma once

namespace morvell::moduletexts {

// RK3742.
inline constexpr const char* k3742Counters = "Счетчики импульсов";
inline constexpr const char* k3742Direct = "Прямой";
inline constexpr const char* k3742Bounce = "Дребезг";
// Given as an error by TRk3742Engine::FirmwareOutcome when the module's firmware is not the new
// one.
inline constexpr const char* k3742FirmwareRequired = "Поддерживается для програмной версии USO >= 242";
inline constexpr const char* k3742NoiseGroup = "Время дребезга";
inline constexpr const char* k3742StabilityGroup = "Стабильность  входов";
inline constexpr const char* k3742Close = "Закрыть";
inline constexpr const char* k3742CounterResetHint = "Сброс счетчиков";
// ClearCounters' error when the clear command fails. A failed read-back of the counters gives
// TextNoAnswer instead.
inline constexpr const char* k3742TransferFailed = "Ошибка передачи";
// ClearCounters' info-level message when any counter read back is not zero.
inline constexpr const char* k3742CountersNotZero = "Состояние счетчиков не равно '0'";
inline constexpr const char* k3742Fix = "Фиксировать";
// Raised by TRk3742Engine::Fix when the fixation command fails.
inline constexpr const char* k3742FixFailed = "Ошибка фиксации данных";
inline constexpr const char* k3742Time = "Время";
inline constexpr const char* k3742Journal = "Журнал";
inline constexpr const char* k3742FixedData = "Фиксированные данные";
inline constexpr const char* k3742CountersLabel = "Счетчики";

// RK3742 configuration.
inline constexpr const char* k3742CfgCaption = "Конфигурация РК3742";
inline constexpr const char* k3742CfgTitle = "Конфигурация устройства RK3742";
inline constexpr const char* k3742CfgNoise = "Анализ дребезга";
// The name passed to TextWriteCheckFailed when WriteNoise's read-back differs from the block
// written, either in the times or in the method as on or off.
inline constexpr const char* k3742CfgCheckText = "Конфигурация RK3742";

// The counter test.
inline constexpr const char* kTestCaption = "fmm3742Test";
inline constexpr const char* kTestStart = "Старт";
inline constexpr const char* kTestState = "Состояние";
inline constexpr const char* kTestCounters = "Счетчики";
inline constexpr const char* kTestSeconds = "Время в секундах";
inline constexpr const char* kTestActive = "Активная";
inline constexpr const char* kTestReactive = "Реактивная";
inline constexpr const char* kTestLeft = "Время до окончания";
inline constexpr const char* kTestSensor = "Датчик";
inline constexpr const char* kTestReference = "Эталон";
inline constexpr const char* kTestStartFailed = "Ошибка СТАРТА";
inline constexpr const char* kTestStateFailed = "Ошибка Состояния";
inline constexpr const char* kTestCountersFailed = "Ошибка получения счетчиков";

}  // namespace morvell::moduletexts
