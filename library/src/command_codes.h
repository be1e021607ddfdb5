#pragma once
// Transducer command codes: the one table every operation of the library uses.
// Module command codes live with the module operations.
#include <cstdint>

namespace io4710::cmd {

inline constexpr uint8_t WriteEnable = 1;         // pre-command only
inline constexpr uint8_t SetAddress = 2;
inline constexpr uint8_t ReadAddress = 3;
inline constexpr uint8_t SetPassword = 4;
inline constexpr uint8_t SetTelecontrol = 5;
inline constexpr uint8_t PresentPassword = 6;
inline constexpr uint8_t ReadData = 7;
inline constexpr uint8_t Identify = 8;
inline constexpr uint8_t FactoryUnlock = 9;       // pre-command only
inline constexpr uint8_t ProductionRead10 = 10;
inline constexpr uint8_t ProductionRead11 = 11;
inline constexpr uint8_t ProductionRead12 = 12;
inline constexpr uint8_t ProductionRead13 = 13;
inline constexpr uint8_t ProductionWrite14 = 14;
inline constexpr uint8_t ProductionWrite15 = 15;
inline constexpr uint8_t ProductionWrite16 = 16;
inline constexpr uint8_t ProductionWrite17 = 17;
inline constexpr uint8_t WriteSetpoints = 18;
inline constexpr uint8_t ResetEnergyCounters = 19;
inline constexpr uint8_t ResetImpulseCounters = 20;
inline constexpr uint8_t SetLineSpeed = 21;
inline constexpr uint8_t FixData = 22;
inline constexpr uint8_t SetClock = 23;
inline constexpr uint8_t ReadClock = 24;
inline constexpr uint8_t SetSeason = 25;
inline constexpr uint8_t ReadSeason = 26;
inline constexpr uint8_t SetTariffZone = 27;
inline constexpr uint8_t ReadTariffZones = 28;
inline constexpr uint8_t ClearArchive = 29;
inline constexpr uint8_t ArchiveInfo = 30;
inline constexpr uint8_t ReadArchive = 31;
inline constexpr uint8_t SetPowerSlices = 32;
inline constexpr uint8_t ReadPowerSlices = 33;
inline constexpr uint8_t ReadCurveSettings = 34;
inline constexpr uint8_t ReadCurveForm = 35;
inline constexpr uint8_t RestoreCrashCurve = 36;
inline constexpr uint8_t ReadSensorState = 37;
inline constexpr uint8_t SetFixTime = 38;
inline constexpr uint8_t SetStopCurveMask = 39;
inline constexpr uint8_t ReadStopCurveMask = 40;
inline constexpr uint8_t Production41 = 41;
inline constexpr uint8_t WriteArchiveRecord = 42;
inline constexpr uint8_t WriteConfig = 43;
inline constexpr uint8_t ReadConfig = 44;
inline constexpr uint8_t WriteCurveSettings = 45;
inline constexpr uint8_t WriteTelecontrol = 46;
inline constexpr uint8_t ReadExtendedData = 47;
inline constexpr uint8_t WriteProfileConfig = 48;
inline constexpr uint8_t ReadProfileConfig = 49;
inline constexpr uint8_t ProfileCommand50 = 50;
inline constexpr uint8_t ProfileCommand51 = 51;
inline constexpr uint8_t WriteSettings = 130;
inline constexpr uint8_t ReadSettings = 133;
inline constexpr uint8_t SetProtocol = 255;

// Pre-command flags of the runner, sent in this order.
inline constexpr uint8_t PreWriteEnable = 0x01;
inline constexpr uint8_t PreFactoryUnlock = 0x02;
inline constexpr uint8_t PrePassword0 = 0x04;
inline constexpr uint8_t PrePassword1 = 0x10;

inline constexpr uint16_t BroadcastAddress = 0x00FF;
inline constexpr uint16_t ConverterAddress = 0x0000;

}  // namespace io4710::cmd
