// Texts of the coefficient block, the adjustment passes and their logs, and
// the coefficient window.
#pragma once

namespace morvell::coefficienttexts {

// File names of the adjustment log and the error log.
inline constexpr const char* kAdjustLog = "Подстройка.log";
inline constexpr const char* kErrorLog = "Ошибка.log";
inline constexpr const char* kStartTest = "Стартовый тест подстройки...";
inline constexpr const char* kStartTestFailed = "Хреново:Нулевые значения данных - подстройка отменяется";
inline constexpr const char* kInit = "Init:";
inline constexpr const char* kSetSpeed = "SetSpeed:";
// ComputeRange1 opens its adjustment log line with this, followed by the voltage, then kI, kPa,
// kFreq and kArc, each followed by a %.15g number. The test expects the text after this prefix to
// be "57.7 I:5 Pa:288.5 Freq:50 Arc:60".
inline constexpr const char* kRange1Values = "Подстройка1 эталоные значения  U:";
inline constexpr const char* kI = " I:";
inline constexpr const char* kPa = " Pa:";
inline constexpr const char* kFreq = " Freq:";
inline constexpr const char* kArc = " Arc:";
// kBuiltFreq and kDevFreq label the device frequency and the new K on the extra log line of the
// period-flag branch in ComputeRange1.
inline constexpr const char* kBuiltFreq = " BuiltFreq:";
inline constexpr const char* kDevFreq = " DevFreq:";
// kFreqZero through kIsPeriod make up the single error log line of a frequency failure. It carries
// the reference frequency, the device frequency, the frequency K and the period flag as "1" or
// "0".
inline constexpr const char* kFreqZero = "Ошибка значение K частоты 0";
inline constexpr const char* kFreqPlain = "Freq:";
inline constexpr const char* kBuildFreq = " Build.Freq";
inline constexpr const char* kKFreq = "K->KFrIm.KFreq";
inline constexpr const char* kIsPeriod = "IsPeriodK:";
// The range-2 adjustment line: kI, kPaa, kPab and kPac, followed by the current and the three
// phase powers.
inline constexpr const char* kRange2Values = "Подстройка2 эталоные значения ";
inline constexpr const char* kPaa = " Paa:";
inline constexpr const char* kPab = " Pab:";
inline constexpr const char* kPac = " Pac:";
// The phase-pass adjustment line: the reference kind after kKVVersion, then the angle and the
// reading count.
inline constexpr const char* kPhaseValues = "Фазная Подстройка эталоные значения ";
inline constexpr const char* kKVVersion = " KVVersion:";
inline constexpr const char* kAngle = " Угол:";
inline constexpr const char* kCount = " Count:";
// Message of the phase pass when a coefficient comes out negative or not a number; that pass then
// ends with code 6.
inline constexpr const char* kNegativePhase = "Ошибка фазный тест коофициент отрицательный ";
// Pushed by PhaseDelayCoefficient when the delay is 0.
inline constexpr const char* kDZero = "Ошибка D == 0";
inline constexpr const char* kCaption = "Коэффициенты ";
inline constexpr const char* kCurrentD1 = "Ток: Диапазон 1";
inline constexpr const char* kVoltageLabel = "Напряжение";
inline constexpr const char* kPowerD1 = "Мощность: Диапазон 1";
inline constexpr const char* kCurrentD2 = "Ток:  Диапазон 2";
inline constexpr const char* kPowerD2 = "Мощность: Диапазон 2";
inline constexpr const char* kFrequency = "Частота";
inline constexpr const char* kCountHint = "К определяющий количество импульсов на Квт";
inline constexpr const char* kRecalHint = "К пересчета импульсов в Квт";
inline constexpr const char* kFileName = "K.s";
inline constexpr const char* kSelectPath = "Альтернативный Путь";
inline constexpr const char* kRead = "Читать";
inline constexpr const char* kWrite = "Писать";
inline constexpr const char* kReadFile = "Читать из файла";
inline constexpr const char* kWriteFile = "Писать в файл";
inline constexpr const char* kReading = "Чтение коэффициентов...";
inline constexpr const char* kReadFailed = "Чтение коэффициентов не выполнено";
inline constexpr const char* kWriting = "Запись коэффициентов";
inline constexpr const char* kWriteFailed = "Запись коэффициентов -  не выполнено";
inline constexpr const char* kChecking = "Проверка записи";
// WriteAndVerifyCoefficients returns this when the read-back for verification fails, for example
// when command 10 gets no answer.
inline constexpr const char* kCheckReadFailed = "Чтение для проверки -  не выполнено";
// WriteAndVerifyCoefficients returns this when the block read back differs from the one written.
inline constexpr const char* kNotAdequate = "Нет адекватности чтения и записи";
inline constexpr const char* kFileNotFound = "Файл не найден";
inline constexpr const char* kFileNotWritten = "Файл не записан";

// Our text: a pass whose coefficient would not fit its word.
inline constexpr const char* kOutOfRange = "Коэффициент вне допустимых пределов";

}  // namespace morvell::coefficienttexts
