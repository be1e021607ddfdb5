/*
 * Gives the transducer command codes of the public command table short names in the io4710::cmd
 * namespace. The runner and the library's operations use these names instead of the table's
 * macros. Alongside the codes are the runner's pre-command flag bits and the two fixed 16-bit
 * device addresses. The commands.cpp runner pairs each pre-command flag with one of the codes here
 * and sends them in a fixed order before the main request.
 */
#pragma once
// Transducer command codes under the names the library's operations use,
// taken from the public command table. Module command codes live with the
// module operations.
#include <cstdint>

#include "io4710/command_table.h"

namespace io4710::cmd {

// The runner sends this code only from its pre-command list, when the caller sets PreWriteEnable.
// Its single parameter byte comes from a firmware constant.
inline constexpr uint8_t WriteEnable = IO_CMD_WRITE_ENABLE;         // pre-command only
inline constexpr uint8_t SetAddress = IO_CMD_SET_ADDRESS;
// When the runner gets an answer to this command with at least two data bytes, it overwrites those
// first two bytes with the responder's address, little-endian. For a broadcast request this
// reports which device actually answered.
inline constexpr uint8_t ReadAddress = IO_CMD_READ_ADDRESS;
inline constexpr uint8_t SetPassword = IO_CMD_SET_PASSWORD;
inline constexpr uint8_t SetTelecontrol = IO_CMD_SET_TELECONTROL;
// Both password pre-commands send this same code. Parameter bytes 0..3 carry the caller's
// preValue, and byte 4 is 0 or 1 depending on which flag asked for it.
inline constexpr uint8_t PresentPassword = IO_CMD_PRESENT_PASSWORD;
inline constexpr uint8_t ReadData = IO_CMD_READ_DATA;
inline constexpr uint8_t Identify = IO_CMD_IDENTIFY;
inline constexpr uint8_t FactoryUnlock = IO_CMD_FACTORY_UNLOCK;       // pre-command only
inline constexpr uint8_t ProductionRead10 = IO_CMD_PRODUCTION_READ_10;
inline constexpr uint8_t ProductionRead11 = IO_CMD_PRODUCTION_READ_11;
inline constexpr uint8_t ProductionRead12 = IO_CMD_PRODUCTION_READ_12;
inline constexpr uint8_t ProductionRead13 = IO_CMD_PRODUCTION_READ_13;
inline constexpr uint8_t ProductionWrite14 = IO_CMD_PRODUCTION_WRITE_14;
inline constexpr uint8_t ProductionWrite15 = IO_CMD_PRODUCTION_WRITE_15;
inline constexpr uint8_t ProductionWrite16 = IO_CMD_PRODUCTION_WRITE_16;
inline constexpr uint8_t ProductionWrite17 = IO_CMD_PRODUCTION_WRITE_17;
inline constexpr uint8_t WriteSetpoints = IO_CMD_WRITE_SETPOINTS;
inline constexpr uint8_t ResetEnergyCounters = IO_CMD_RESET_ENERGY;
inline constexpr uint8_t ResetImpulseCounters = IO_CMD_RESET_IMPULSES;
inline constexpr uint8_t SetLineSpeed = IO_CMD_SET_LINE_SPEED;
inline constexpr uint8_t FixData = IO_CMD_FIX_DATA;
inline constexpr uint8_t SetClock = IO_CMD_SET_CLOCK;
inline constexpr uint8_t ReadClock = IO_CMD_READ_CLOCK;
inline constexpr uint8_t SetSeason = IO_CMD_SET_SEASON;
inline constexpr uint8_t ReadSeason = IO_CMD_READ_SEASON;
inline constexpr uint8_t SetTariffZone = IO_CMD_SET_TARIFF_ZONE;
inline constexpr uint8_t ReadTariffZones = IO_CMD_READ_TARIFF_ZONES;
inline constexpr uint8_t ClearArchive = IO_CMD_CLEAR_ARCHIVE;
inline constexpr uint8_t ArchiveInfo = IO_CMD_ARCHIVE_INFO;
inline constexpr uint8_t ReadArchive = IO_CMD_READ_ARCHIVE;
inline constexpr uint8_t SetPowerSlices = IO_CMD_SET_POWER_SLICES;
inline constexpr uint8_t ReadPowerSlices = IO_CMD_READ_POWER_SLICES;
inline constexpr uint8_t ReadCurveSettings = IO_CMD_READ_CURVE_SETTINGS;
inline constexpr uint8_t ReadCurveForm = IO_CMD_READ_CURVE_FORM;
inline constexpr uint8_t RestoreCrashCurve = IO_CMD_RESTORE_CRASH_CURVE;
inline constexpr uint8_t ReadSensorState = IO_CMD_READ_SENSOR_STATE;
inline constexpr uint8_t SetFixTime = IO_CMD_SET_FIX_TIME;
inline constexpr uint8_t SetStopCurveMask = IO_CMD_SET_STOP_CURVE_MASK;
inline constexpr uint8_t ReadStopCurveMask = IO_CMD_READ_STOP_CURVE_MASK;
inline constexpr uint8_t Production41 = IO_CMD_PRODUCTION_41;
inline constexpr uint8_t WriteArchiveRecord = IO_CMD_WRITE_ARCHIVE_RECORD;
inline constexpr uint8_t WriteConfig = IO_CMD_WRITE_CONFIG;
inline constexpr uint8_t ReadConfig = IO_CMD_READ_CONFIG;
inline constexpr uint8_t WriteCurveSettings = IO_CMD_WRITE_CURVE_SETTINGS;
inline constexpr uint8_t WriteTelecontrol = IO_CMD_WRITE_TELECONTROL;
inline constexpr uint8_t ReadExtendedData = IO_CMD_READ_EXTENDED_DATA;
inline constexpr uint8_t WriteProfileConfig = IO_CMD_WRITE_PROFILE_CONFIG;
inline constexpr uint8_t ReadProfileConfig = IO_CMD_READ_PROFILE_CONFIG;
inline constexpr uint8_t ProfileCommand50 = IO_CMD_PROFILE_50;
inline constexpr uint8_t ProfileCommand51 = IO_CMD_PROFILE_51;
inline constexpr uint8_t WriteSettings = IO_CMD_WRITE_SETTINGS;
inline constexpr uint8_t ReadSettings = IO_CMD_READ_SETTINGS;
inline constexpr uint8_t SetProtocol = IO_CMD_SET_PROTOCOL;

// Pre-command flags of the runner, sent in this order.
inline constexpr uint8_t PreWriteEnable = IO_PRE_WRITE_ENABLE;
// The runner sends FactoryUnlock for this flag, with a firmware constant written little-endian in
// parameter bytes 0..3.
inline constexpr uint8_t PreFactoryUnlock = IO_PRE_FACTORY_UNLOCK;
// PrePassword0 and PrePassword1 send the same command with the same value. Only parameter byte 4
// differs: it is 0 here and 1 for PrePassword1.
inline constexpr uint8_t PrePassword0 = IO_PRE_PASSWORD0;
inline constexpr uint8_t PrePassword1 = IO_PRE_PASSWORD1;

// For a request to this address the runner takes the answer of whichever device responds, instead
// of dropping answers from other addresses.
inline constexpr uint16_t BroadcastAddress = 0x00FF;
inline constexpr uint16_t ConverterAddress = 0x0000;

}  // namespace io4710::cmd
