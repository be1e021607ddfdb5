/* io4710 — transducer operations: passwords, counters, line speed, data
 * fixation, telecontrol, setpoints, configuration, power slices, load curve,
 * clock and season. Each returns 1 on success, 0 on failure. */
#ifndef IO4710_OPERATIONS_H
#define IO4710_OPERATIONS_H

#include "api.h"
#include "identity.h"
#include "timeconv.h"

#define IO_SETPOINT_BLOCK_SIZE 46 /* the setpoint block as the program sees it */
#define IO_CONFIG_SIZE 9          /* configuration block, commands 43/44 */
#define IO_FRAMES_SIZE 3          /* power slice block, commands 32/33 */
#define IO_CURVE_SAMPLES 20       /* curve samples in one answer of command 35 */
#define IO_CURVE_SAMPLE_SIZE 12

#pragma pack(push, 1)
/* A curve sample decoded: amperes and volts. */
typedef struct {
  double currentA, currentB, currentC;
  double voltageA, voltageB, voltageC;
} TRealCurve;
#pragma pack(pop)

/* Passwords. */
IO4710_API int32_t ipcSetPasswordStatus(io_handle_t h, int32_t address, uint32_t oldPassword, uint32_t newPassword);
IO4710_API int32_t ipcSetPasswordDrop(io_handle_t h, int32_t address, uint32_t oldPassword, uint32_t newPassword);
IO4710_API int32_t kvSetPassword(io_handle_t h, int32_t address, int32_t kind, uint32_t oldPassword,
                                 uint32_t newPassword);
IO4710_API int32_t ipcPresetTimePassword(io_handle_t h, int32_t address, uint32_t password);
IO4710_API int32_t ipcXClearPassword(io_handle_t h, int32_t address);
IO4710_API int32_t ipcXGetInsideData(io_handle_t h, int32_t address, int32_t b, int32_t c, uint8_t* out8);

/* Counters, line speed, data fixation. */
IO4710_API int32_t ipcDropCountEnergy(io_handle_t h, int32_t address, uint32_t value);
IO4710_API int32_t ipcDropCountImpuls(io_handle_t h, int32_t address, uint32_t value);
IO4710_API int32_t xCOMSpeedSensorSpeed(uint32_t baud); /* speed code, 0 for an unknown rate */
IO4710_API int32_t ipcSetSpeed(io_handle_t h, int32_t address, uint32_t baud, int32_t flag);
IO4710_API int32_t ipcSetCanalSpeed(io_handle_t h, uint32_t baud, int32_t flag);
IO4710_API int32_t ipcSetSpeedForAll(io_handle_t h, uint32_t baud);
IO4710_API int32_t ipcFixData(io_handle_t h, int32_t address, uint32_t value);
IO4710_API int32_t ipcFixDataTM(io_handle_t h, int32_t address, int32_t seconds);
IO4710_API int32_t ipcGetFixData(io_handle_t h, int32_t address, uint8_t* buffer44);
IO4710_API int32_t ipcGetFixDataTM(io_handle_t h, int32_t address, uint8_t* buffer44, TSystemTime* time);
IO4710_API int32_t ipcSetTimeForFixData(io_handle_t h, int32_t address, int32_t value);
IO4710_API int32_t ipcBreakTimeForFixData(io_handle_t h, int32_t address);
IO4710_API int32_t ipcGetEnergy(io_handle_t h, int32_t address, uint8_t* buffer24);

/* Error byte and telecontrol. */
IO4710_API int32_t ipcGetError(io_handle_t h, int32_t address, uint8_t* out);
IO4710_API int32_t ipcClearError(io_handle_t h, int32_t address);
IO4710_API int32_t ipcClearRegTU(io_handle_t h, int32_t address);
IO4710_API int32_t ipcGetTU(io_handle_t h, int32_t address, uint32_t* out4);
IO4710_API int32_t ipcSetTU(io_handle_t h, int32_t address, const uint8_t* states5);
IO4710_API int32_t ipcSetTU18(io_handle_t h, int32_t address, const uint8_t* states8);
IO4710_API int32_t ipcWriteTU(io_handle_t h, int32_t address, uint32_t password, const uint8_t* block9);

/* Setpoints. */
IO4710_API int32_t ipcGetStatus(io_handle_t h, int32_t address, int32_t type, uint8_t* out46);
IO4710_API int32_t ipcSetStatus(io_handle_t h, int32_t address, int32_t type, uint32_t password,
                                const uint8_t* block46);
IO4710_API int32_t ipcSetSetting(io_handle_t h, int32_t address, uint32_t password, const uint8_t* block9);

/* Configuration and power slices. */
IO4710_API int32_t ipcGetConfig(io_handle_t h, int32_t address, uint8_t* block9);
IO4710_API int32_t ipcSetConfig(io_handle_t h, int32_t address, int32_t selector, uint8_t* block9);
IO4710_API int32_t ipcGetPowerPeriod(io_handle_t h, int32_t address, uint8_t* out);
IO4710_API int32_t ipcSetPowerPeriod(io_handle_t h, int32_t address, int32_t period);
IO4710_API int32_t ipcGetConfigFrames(io_handle_t h, int32_t address, uint8_t* block3);
IO4710_API int32_t ipcSetConfigFrames(io_handle_t h, int32_t address, const uint8_t* block3);
IO4710_API int32_t xDataSizeFromFramesType(int32_t kind);
IO4710_API int32_t xFramesTypeFromDataSize(int32_t size);

/* Load curve. */
IO4710_API int32_t ipcGetFormCurve(io_handle_t h, int32_t address, int32_t start, uint8_t* buffer240, int32_t b,
                                   int32_t c);
IO4710_API int32_t ipcRestoreCrashCurve(io_handle_t h, int32_t address);
IO4710_API int32_t ipcGetSensorState(io_handle_t h, int32_t address, uint8_t* out2);
IO4710_API int32_t ipcGetExtendCurveParam(io_handle_t h, int32_t address, uint8_t* out3);
IO4710_API int32_t ipcSetStopWriteCurveMask(io_handle_t h, int32_t address, const uint8_t* mask2);
IO4710_API int32_t ipcGetStopWriteCurveMask(io_handle_t h, int32_t address, uint8_t* mask2);
IO4710_API int32_t xSensorCurveRealCurve(const uint8_t* raw, TRealCurve* out, const TSensorType* identity,
                                         int32_t count);
IO4710_API TRealCurve* xSensorCrashCurveRealCrashCurve(const uint8_t* raw, TRealCurve* out, int32_t count,
                                                       const TSensorType* identity);

/* Clock and season. */
IO4710_API int32_t ipcSetTime(io_handle_t h, int32_t address, const TSystemTime* time);
/* The minute synchronisation: command 27 with an all-zero block (no month),
 * sent the moment it is called, without a request pause and without
 * changing the process-wide pause; devices set their clock to the nearest
 * whole minute. No answer is read. */
IO4710_API int32_t ipcSyncMinute(io_handle_t h, int32_t address);
IO4710_API int32_t ipcGetTimeCurrent(io_handle_t h, int32_t address, TSystemTime* time);
IO4710_API int32_t ipcGetTimePowerON(io_handle_t h, int32_t address, TSystemTime* time);
IO4710_API int32_t ipcGetTimePowerOFF(io_handle_t h, int32_t address, TSystemTime* time);
IO4710_API int32_t ipcSetSeason(io_handle_t h, int32_t address, const TSensorSeason* season);
IO4710_API int32_t ipcGetSeason(io_handle_t h, int32_t address, TSensorSeason* season);

#endif
