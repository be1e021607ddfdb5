/* io4710 — I/O module operations (the RK37xx family): the commands common to
 * every module, discrete outputs, discrete inputs and counters, position
 * indicator, analog output with its value conversions, analog input with its
 * calibration table, display, temperature converter, sensor modules, and the
 * status reset by module type. The same command code means different things
 * on different module types; each operation names the type it is for.
 * Every operation takes the channel and the module address first and returns
 * 1 on success and 0 on failure unless its comment says otherwise. A null
 * pointer where a block or an output is needed, or an argument out of its
 * range, fails with error 6 and sends nothing. */
#ifndef IO4710_MODULES_H
#define IO4710_MODULES_H

#include "api.h"

/* Module type codes (identity answer bytes 0..1). */
#define IO_RK3741 0x3741 /* eight discrete outputs */
#define IO_RK3742 0x3742 /* eight discrete inputs, four counters */
#define IO_RK3743 0x3743 /* discrete inputs and outputs */
#define IO_RK3744 0x3744 /* RS-232/RS-485 interface converter, at address 0 */
#define IO_RK3747 0x3747 /* one analog output */
#define IO_RK3750 0x3750 /* one analog input */
#define IO_RK3751 0x3751 /* two-line display */
#define IO_RK3758 0x3758 /* temperature converter */
#define IO_RK3760 0x3760 /* position indicator */
#define IO_RK3791 0x3791 /* frequency measuring module, at address 128 */
#define IO_RK3794 0x3794 /* sensor modules */

/* Sizes of the module answers and blocks. */
#define IO_RK_IDENTITY_SIZE 32     /* rkGetType */
#define IO_RK_DATA_SIZE 10         /* the 10-byte data answers; status byte at 9 */
#define IO_RK_STATUS_BYTE 9
#define IO_RK_DOUT_CFG_SIZE 9
#define IO_RK_DOUT_TIME_SIZE 8
#define IO_RK3742_COUNTERS_SIZE 16
#define IO_RK3742_NOISE_SIZE 9
#define IO_RK3742_TIME_NOISE_SIZE 16
#define IO_RK3742_NEW_TIME_NOISE_SIZE 17
#define IO_RK3742_FIXED_SIZE 26
#define IO_RK3747_CONFIG_SIZE 5
#define IO_RK3750_DATA_SIZE 7
#define IO_RK3750_CONFIG_SIZE 2
#define IO_RK3750_TABLE_BLOCK_SIZE 8
#define IO_RK3750_TABLE_BLOCKS 64  /* blocks 0..63; the information block is number 64 */
#define IO_RK3751_CONFIG_SIZE 2
#define IO_RK3751_LINE_CHARS 8
#define IO_RK3758_RECORD_SIZE 10   /* one sensor of the addressed temperature read */
#define IO_RK3758_MAX_ADDRESSED 25 /* sensors one addressed read can carry */
#define IO_RK3758_MAX_PLAIN 125    /* sensors one plain read can carry */
#define IO_RK3794_DATA_SIZE 8
#define IO_RK3791_DATA_SIZE 7
#define IO_RK3791_ADDRESS 128

/* Mask operations of rkSetDOut. */
#define IO_DOUT_SET 0 /* "Нет": the outputs take the value */
#define IO_DOUT_OR 1
#define IO_DOUT_XOR 2
#define IO_DOUT_AND 3
#define IO_DOUT_NOT 4

/* rk3742GetData status byte. */
#define IO_RK3742_READ_BOTH 0
#define IO_RK3742_NO_INPUTS 1
#define IO_RK3742_NO_COUNTERS 2

/* Module command codes the program sends itself through ipcCmdRun. */
#define IO_RKCMD_WRITE_TYPE 4          /* production: 0xA0, hardware version, serial (24 bits), factory unlock word; pre 0x01 */
#define IO_RKCMD_CLOCK_CORRECTION 5    /* production: active and passive words, 0xA0, factory unlock word; pre 0x01 */
#define IO_RKCMD_3742_TEST_START 16    /* no answer */
#define IO_RKCMD_3742_TEST_STATE 17    /* 10 bytes */
#define IO_RKCMD_3742_TEST_COUNTERS 18 /* 40 bytes */
#define IO_RKCMD_3742_FIX 22           /* parameter byte 4 = 1 */
#define IO_RKCMD_3742_SET_CLOCK 103
#define IO_RKCMD_3742_READ_CLOCK 104
#define IO_RKCMD_3742_POWER_TIMES 105
#define IO_RKCMD_3742_FIXED_DATA 113   /* 21 bytes */
#define IO_RKCMD_3742_JOURNAL_SIZES 115
#define IO_RKCMD_3742_JOURNAL_RECORD 116
#define IO_RKCMD_3742_SET_JOURNAL_MASK 117 /* pre 0x01 */
#define IO_RKCMD_3742_JOURNAL_MASK 118
#define IO_RKCMD_3750_READ_FILTER 118
#define IO_RKCMD_3750_CALIBRATION_RUN 120  /* pre 0x05 with the password */
#define IO_RKCMD_3750_RESTART 125
#define IO_RKCMD_3750_CALIBRATION_STOP 126 /* pre 0x05 with the password */
#define IO_RKCMD_3758_INIT 134
#define IO_RKCMD_3758_CALIBRATE 135
#define IO_RKCMD_3758_SET_LIMITS 138   /* pre 0x01, or 0x05 with the password */
#define IO_RKCMD_3758_LIMITS 139       /* 5 bytes */
#define IO_RKCMD_3758_SET_TU 140
#define IO_RKCMD_3758_TU 141           /* 10 bytes */

/* The RS-232/RS-485 converter, at address 0. 225 and 227 are each preceded
 * by a separate 224 whose byte 0 is the write-enable code of command 1
 * (IO_FW_WRITE_ENABLE_CODE; IO_FW_CONVERTER_UNLOCK reads the same value). */
#define IO_CONVERTER_ADDRESS 0
#define IO_CONVCMD_UNLOCK 224
#define IO_CONVCMD_SET_SPEEDS 225    /* RS-232 speed code, RS-485 speed code */
#define IO_CONVCMD_SPEEDS 226        /* 2 bytes */
#define IO_CONVCMD_SET_IDENTITY 227  /* 9 bytes */
#define IO_CONVCMD_IDENTITY 228      /* 9 bytes */

#pragma pack(push, 1)
/* What rk3742GetData fills. */
typedef struct {
  uint8_t inputs[IO_RK_DATA_SIZE];            /* discrete input answer (command 98) */
  uint8_t counters[IO_RK3742_COUNTERS_SIZE];  /* counter answer (command 96) */
  uint8_t status;                             /* IO_RK3742_READ_BOTH, _NO_INPUTS or _NO_COUNTERS */
} TRK3742Data;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TRK3742Data) == 27, "RK3742 data record is 27 bytes");
#else
_Static_assert(sizeof(TRK3742Data) == 27, "RK3742 data record is 27 bytes");
#endif

/* Common to every module type. */
IO4710_API int32_t rkGetStatus(io_handle_t h, int32_t address, uint8_t* out2);
IO4710_API int32_t rkGetAddress(io_handle_t h, int32_t address, uint16_t* out);
IO4710_API int32_t rkSetAddress(io_handle_t h, int32_t address, int32_t newAddress);
IO4710_API int32_t rkGetType(io_handle_t h, int32_t address, uint8_t* out32);
IO4710_API int32_t rkResetStatus(io_handle_t h, int32_t address);
/* Always 0, without any traffic. */
IO4710_API int32_t rkGetInfo(io_handle_t h, int32_t address, uint8_t* out);

/* Discrete outputs. `value`: bit n = output n + 1. */
IO4710_API int32_t rkSetDOut(io_handle_t h, int32_t address, int32_t operation, const uint8_t* value);
IO4710_API int32_t rkGetDOut(io_handle_t h, int32_t address, uint8_t* out10);
IO4710_API int32_t rkSetDOutCfg(io_handle_t h, int32_t address, const uint8_t* block9);
IO4710_API int32_t rkGetDOutCfg(io_handle_t h, int32_t address, uint8_t* out9);
IO4710_API int32_t rkSetDOutTime(io_handle_t h, int32_t address, const uint8_t* block8);
IO4710_API int32_t rkGetDOutTime(io_handle_t h, int32_t address, uint8_t* out8);

/* RK3742: discrete inputs and counters. */
IO4710_API int32_t rk3742GetICount(io_handle_t h, int32_t address, uint8_t* out16);
/* `mask`: bit 0 = the first counter; 15 clears all four. */
IO4710_API int32_t rk3742ClearICount(io_handle_t h, int32_t address, int32_t mask);
IO4710_API int32_t rk3742GetDIn(io_handle_t h, int32_t address, uint8_t* out10);
IO4710_API int32_t rk3742SetContactNoise(io_handle_t h, int32_t address, const uint8_t* block9);
IO4710_API int32_t rk3742GetContactNoise(io_handle_t h, int32_t address, uint8_t* out9);
IO4710_API int32_t rk3742SetModeSense(io_handle_t h, int32_t address, int32_t mode);
IO4710_API int32_t rk3742GetTimeNoise(io_handle_t h, int32_t address, int32_t channel, uint8_t* out16);
IO4710_API int32_t rkNew3742GetTimeNoise(io_handle_t h, int32_t address, int32_t channel, uint8_t* out17);
IO4710_API int32_t rk3742FixData(io_handle_t h, int32_t address, const uint8_t* block9);
IO4710_API int32_t rk3742GetFixedData(io_handle_t h, int32_t address, uint8_t* out26);
/* Inputs, then counters; 1 only when both were read. The status byte says
 * which read failed; the inputs stay filled when only the counters failed. */
IO4710_API int32_t rk3742GetData(io_handle_t h, int32_t address, TRK3742Data* record);

/* RK3760: position indicator. */
IO4710_API int32_t rkGet3760Data(io_handle_t h, int32_t address, uint8_t* out10);
/* `count` positions, `direction` of rotation. */
IO4710_API int32_t rkSetCountPosition(io_handle_t h, int32_t address, int32_t count, int32_t direction);
/* Data answer byte 1 (number of positions) and byte 4 (direction). */
IO4710_API int32_t rkGetCountPosition(io_handle_t h, int32_t address, uint8_t* count, uint8_t* direction);

/* RK3747: analog output. */
IO4710_API int32_t rkGetConfig3747(io_handle_t h, int32_t address, uint8_t* out5);
IO4710_API int32_t rkSetConfig3747(io_handle_t h, int32_t address, const uint8_t* block5);
/* Command 113 with `b` when the low 16 bits of `c` are 0, else 114 with `b` and `c`. */
IO4710_API int32_t rk3747Activate(io_handle_t h, int32_t address, int32_t b, int32_t c);
IO4710_API int32_t rkGet3747Data(io_handle_t h, int32_t address, uint8_t* out10);
/* Output code of `value` for a range (0 → 10, 1 → 16, 2 → 20, 3 → 24, other →
 * 5 full scale): value × 65535 / full scale, truncated; values beyond the
 * range give its ends, 0 and 65535. Not a 1/0 result. */
IO4710_API int32_t rkGetDACValue(int32_t range, double value);
/* The value of an output code: code × full scale / 65535. */
IO4710_API double rkGetRealValue(int32_t range, int32_t code);

/* RK3750: analog input with its calibration table. `block` 0..63. */
IO4710_API int32_t rkGet3750Data(io_handle_t h, int32_t address, uint8_t* out7);
IO4710_API int32_t rkGet3750Config(io_handle_t h, int32_t address, uint8_t* out2);
IO4710_API int32_t rkSet3750Config(io_handle_t h, int32_t address, const uint8_t* block2);
IO4710_API int32_t rk3750CalibratorRun(io_handle_t h, int32_t address, int32_t point);
IO4710_API int32_t rk3750CalibratorStop(io_handle_t h, int32_t address);
IO4710_API int32_t rk3750ResetStatus(io_handle_t h, int32_t address);
IO4710_API int32_t rk3750ReadTableBlock(io_handle_t h, int32_t address, int32_t block, uint8_t* out8);
IO4710_API int32_t rk3750ReadTableInfo(io_handle_t h, int32_t address, uint8_t* out8);
IO4710_API int32_t rk3750WriteTableBlock(io_handle_t h, int32_t address, int32_t block, const uint8_t* data8);
IO4710_API int32_t rk3750WriteTableInfo(io_handle_t h, int32_t address, const uint8_t* data8);
/* Closes the table; with `close` ≠ 0 the table-end guard word goes with it. */
IO4710_API int32_t rk3750WriteTableEnd(io_handle_t h, int32_t address, int32_t close);

/* RK3751: two-line display. */
IO4710_API int32_t rkGetConfig3751(io_handle_t h, int32_t address, uint8_t* out2);
IO4710_API int32_t rkSetConfig3751(io_handle_t h, int32_t address, const uint8_t* block2);
/* One line of at most 8 characters. `text` is UTF-8 and travels as
 * Windows-1251 (characters it lacks become '?'); a longer text is cut in the
 * caller's buffer after its eighth character. */
IO4710_API int32_t rkSet3751Text(io_handle_t h, int32_t address, int32_t line, char* text);
IO4710_API int32_t rkDisplayBlink3751(io_handle_t h, int32_t address, int32_t on);
IO4710_API int32_t rkDisplayClear3751(io_handle_t h, int32_t address);

/* RK3758: temperature converter. */
IO4710_API int32_t rk3758TCalibrator2Run(io_handle_t h, int32_t address, int32_t value);
IO4710_API int32_t rk3758TCalibrator2Stop(io_handle_t h, int32_t address);
IO4710_API int32_t rk3758Init(io_handle_t h, int32_t address, int32_t mode);
IO4710_API int32_t rk3758TCalibrator(io_handle_t h, int32_t address, int32_t value, int32_t b);
IO4710_API int32_t rk3758GetSensorCount(io_handle_t h, int32_t address, uint8_t* out2);
/* `n` sensors: n × 10 bytes into `out` (1 ≤ n ≤ IO_RK3758_MAX_ADDRESSED). */
IO4710_API int32_t rk3758GetTemperature(io_handle_t h, int32_t address, uint8_t* out, int32_t n);
/* `n` sensors: n × 2 + 1 bytes into `out` (1 ≤ n ≤ IO_RK3758_MAX_PLAIN). */
IO4710_API int32_t rk3758GetTemperature2(io_handle_t h, int32_t address, uint8_t* out, int32_t n);
IO4710_API int32_t rk3758GetSIM(io_handle_t h, int32_t address, uint8_t* out2);

/* RK3794 and RK3791. */
/* `point` 0 = start of the range, 1 = end of the range. */
IO4710_API int32_t rk3794SetDiapason(io_handle_t h, int32_t address, int32_t point);
IO4710_API int32_t rk3794SetShiftZero(io_handle_t h, int32_t address, int32_t value);
IO4710_API int32_t rk3794GetData(io_handle_t h, int32_t address, uint8_t* out8);
/* The RK3791 always answers at address 128. */
IO4710_API int32_t rk3791Start(io_handle_t h);
IO4710_API int32_t rk3791GetData(io_handle_t h, uint8_t* out7);

/* Reads the data of a module of `type` (0x3741, 0x3742, 0x3747, 0x3750 or
 * 0x3760) and has it reset its status; `out` (may be null) receives answer
 * byte 8. Any other type: 0 without traffic. */
IO4710_API int32_t usoResetStatus(io_handle_t h, int32_t address, int32_t type, uint8_t* out);

#endif
