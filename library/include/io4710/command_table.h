/* io4710 — the command table: every transducer and I/O module command code
 * with the data bytes its answer brings, the pre-command flags it is sent
 * with, and which of its 9 parameter bytes carry a secret (a password, a code,
 * an unlock word or a guard word). The trace writes those bytes as "** ";
 * the program and the simulator take codes and sizes from here.
 *
 * C++17: the table and its look-ups are constexpr (namespace io4710::commands),
 * usable without linking the library. C and older C++: the codes as macros and
 * the exported look-ups cmdGetInfo and cmdSecretParams. */
#ifndef IO4710_COMMAND_TABLE_H
#define IO4710_COMMAND_TABLE_H

#include "api.h"

/* Pre-command flags (sent in this order before the command). */
#define IO_PRE_WRITE_ENABLE 0x01   /* command 1 with the write-enable code */
// The IO_PRE_* values are separate bits, so a row ORs them together: the production writes 14 to
// 17 carry IO_PRE_WRITE_ENABLE | IO_PRE_FACTORY_UNLOCK = 0x03, and the sender sends command 1 and
// then command 9 before the command itself.
#define IO_PRE_FACTORY_UNLOCK 0x02 /* command 9 with the factory unlock word */
// Every row that carries this flag also carries IO_PRE_WRITE_ENABLE, giving preFlags 0x05. These
// are write setpoints (18), write telecontrol (46), write settings (130) and the RK3743
// alarm-clock write (130).
#define IO_PRE_PASSWORD0 0x04      /* command 6, password kind 0 (the pre-command value) */
// This flag appears only together with IO_PRE_WRITE_ENABLE, giving 0x11. It is used by the
// transducer's profile configuration write (48) and by the RK3743 counter clear (97).
#define IO_PRE_PASSWORD1 0x10      /* command 6, password kind 1 */

/* An answer whose size depends on the request (a data mask, a record count). */
#define IO_ANSWER_VARIES (-1)

/* The family a command belongs to: a transducer command, one every module
 * knows, or one of a module type (IO_RK3741 ... IO_RK3794 of modules.h). */
#define IO_FAMILY_TRANSDUCER 0x0000
// The value fills the whole uint16_t family field. find and answerSize fall back to these rows for
// a module type code. For the transducer family (0) and for 0xFFFF itself they never fall back.
#define IO_FAMILY_ANY_MODULE 0xFFFF

/* Transducer command codes. */
#define IO_CMD_WRITE_ENABLE 1
// Every transducer code from 1 to 51, plus 130, 133 and 255, has a row in kTable under
// IO_FAMILY_TRANSDUCER. The same numbers mean other commands on modules: transducer code 2 sets
// the address, while module code 2 reads it.
#define IO_CMD_SET_ADDRESS 2
// The row gives a 10-byte answer and no pre-flags. Every read row in the table has preFlags 0.
#define IO_CMD_READ_ADDRESS 3
// IO_SECRET_BYTES(1, 8) = 0xFF << 1 = 0x1FE, so the trace hides parameter bytes 1 to 8 and shows
// only byte 0. Module code 4 (write type) hides the same bytes, so cmdSecretParams(4) is 0x1FE
// whichever device the frame is for.
#define IO_CMD_SET_PASSWORD 4
// IO_SECRET_BYTES(5, 2) = 0x60 hides the guard in bytes 5 and 6. Module code 5 hides bytes 5 to 8,
// so the union for any frame with code 5 is 0x1E0.
#define IO_CMD_SET_TELECONTROL 5
// This command is sent as a pre-command (IO_PRE_PASSWORD0/1), yet its own row has preFlags 0. Its
// bytes 0 to 3 are secret (0x0F).
#define IO_CMD_PRESENT_PASSWORD 6
// IO_ANSWER_VARIES makes answerSize return -1, so the caller has to work out the answer length
// from the mask it put in the request.
#define IO_CMD_READ_DATA 7
#define IO_CMD_IDENTIFY 8
// Like commands 1 and 6, this pre-command has preFlags 0 in its own row. Bytes 0 to 3 (0x0F) carry
// the unlock word.
#define IO_CMD_FACTORY_UNLOCK 9
// Production reads 10, 11 and 12 answer 10 bytes; 13 answers 5.
#define IO_CMD_PRODUCTION_READ_10 10
#define IO_CMD_PRODUCTION_READ_11 11
#define IO_CMD_PRODUCTION_READ_12 12
#define IO_CMD_PRODUCTION_READ_13 13
// The production writes 14 to 17 carry preFlags 0x03, which means write enable and then factory
// unlock, in the order the IO_PRE_* comment gives.
#define IO_CMD_PRODUCTION_WRITE_14 14
#define IO_CMD_PRODUCTION_WRITE_15 15
#define IO_CMD_PRODUCTION_WRITE_16 16
#define IO_CMD_PRODUCTION_WRITE_17 17
// preFlags 0x05 means write enable and then password kind 0. Code 18 on an RK3742 is a different
// command (test counters, a 40-byte answer).
#define IO_CMD_WRITE_SETPOINTS 18
// The password goes in this command's own bytes 0 to 3 (0x0F), not in a pre-command, so preFlags
// stays 0. Code 20 works the same way.
#define IO_CMD_RESET_ENERGY 19
#define IO_CMD_RESET_IMPULSES 20
#define IO_CMD_SET_LINE_SPEED 21
// Code 22 also names the RK3742 and RK3743 fix commands, so it has three rows, all with no answer.
#define IO_CMD_FIX_DATA 22
// Only bytes 0 and 1 are hidden (0x03), even though the command sets the clock.
#define IO_CMD_SET_CLOCK 23
// This is a read with a 9-byte answer, yet bytes 0 to 3 of its request are hidden (0x0F).
#define IO_CMD_READ_CLOCK 24
#define IO_CMD_SET_SEASON 25
#define IO_CMD_READ_SEASON 26
#define IO_CMD_SET_TARIFF_ZONE 27
#define IO_CMD_READ_TARIFF_ZONES 28
// Write enable comes first; the password sits in bytes 1 to 4 (0x1E), so byte 0 shows in the
// trace.
#define IO_CMD_CLEAR_ARCHIVE 29
// The 15-byte answer matches IO_ARCHIVE_INFO_SIZE in archives.h.
#define IO_CMD_ARCHIVE_INFO 30
// The size is the record count times the record size, so answerSize gives IO_ANSWER_VARIES.
#define IO_CMD_READ_ARCHIVE 31
#define IO_CMD_SET_POWER_SLICES 32
#define IO_CMD_READ_POWER_SLICES 33
#define IO_CMD_READ_CURVE_SETTINGS 34
// At 240 bytes this is the largest fixed answer in the table, and it fits the int16_t answer
// field.
#define IO_CMD_READ_CURVE_FORM 35
#define IO_CMD_RESTORE_CRASH_CURVE 36
#define IO_CMD_READ_SENSOR_STATE 37
#define IO_CMD_SET_FIX_TIME 38
#define IO_CMD_SET_STOP_CURVE_MASK 39
#define IO_CMD_READ_STOP_CURVE_MASK 40
// This is the only row that needs both pre-commands and also has an answer size of
// IO_ANSWER_VARIES (0 or 10 bytes).
#define IO_CMD_PRODUCTION_41 41
#define IO_CMD_WRITE_ARCHIVE_RECORD 42
#define IO_CMD_WRITE_CONFIG 43
#define IO_CMD_READ_CONFIG 44
#define IO_CMD_WRITE_CURVE_SETTINGS 45
#define IO_CMD_WRITE_TELECONTROL 46
#define IO_CMD_READ_EXTENDED_DATA 47
#define IO_CMD_WRITE_PROFILE_CONFIG 48
#define IO_CMD_READ_PROFILE_CONFIG 49
#define IO_CMD_PROFILE_50 50
#define IO_CMD_PROFILE_51 51
// Codes 130 and 133 also belong to the RK3743, RK3751 and RK3758. None of those rows hides a byte,
// so both unions are 0.
#define IO_CMD_WRITE_SETTINGS 130
#define IO_CMD_READ_SETTINGS 133
// 255 is the largest value the uint8_t code field holds. The guard sits in bytes 1 to 4 (0x1E).
#define IO_CMD_SET_PROTOCOL 255

/* Module command codes (the same code means different things on different
 * types; the names carry the type). The codes the program sends itself that
 * modules.h names (IO_RKCMD_*, IO_CONVCMD_*) are in the table too. */
#define IO_RK_CMD_STATUS 0
// Transducer code 2 sets the address, while module code 2 reads it; the family passed to find
// decides which row is returned.
#define IO_RK_CMD_READ_ADDRESS 2
// Module code 3 sets the address with no pre-flags. Transducer code 3 reads the address instead.
#define IO_RK_CMD_SET_ADDRESS 3
// IO_SECRET_BYTES(1, 8) = 0x1FE covers both uses named in the row: the password pair in bytes 1 to
// 8 and the unlock word in bytes 5 to 8.
#define IO_RK_CMD_WRITE_TYPE 4
// IO_SECRET_BYTES(5, 4) = 0xF << 5 = 0x1E0, the bits for bytes 5 to 8. A 16-bit mask is needed
// because byte 8 is bit 8.
#define IO_RK_CMD_CLOCK_CORRECTION 5
// Module identify answers 32 bytes; transducer code 8 answers 10. answerSize(0x3742, 8) finds no
// RK3742 row and falls back to this 32.
#define IO_RK_CMD_IDENTIFY 8
// The codes are not in numeric order. The RK3750 has its own reset status (121), which it gets
// before any fallback to this row.
#define IO_RK_CMD_RESET_STATUS 89
// Bytes 2 and 3 carry the telecontrol guard (0x0C). This row lives under IO_FAMILY_ANY_MODULE, so
// every module type finds it.
#define IO_RK_CMD_SET_DOUT 80
#define IO_RK_CMD_GET_DOUT 81
#define IO_RK_CMD_SET_DOUT_CFG 82
#define IO_RK_CMD_GET_DOUT_CFG 83
#define IO_RK_CMD_SET_DOUT_TIME 84
#define IO_RK_CMD_GET_DOUT_TIME 85
// The RK3742 codes 16 to 18 coincide with transducer codes 16 to 18. Because find matches the
// family first, an RK3742 frame never lands on the transducer rows.
#define IO_RK_CMD_3742_TEST_START 16
#define IO_RK_CMD_3742_TEST_STATE 17
#define IO_RK_CMD_3742_TEST_COUNTERS 18
#define IO_RK_CMD_3742_FIX 22
// Code 96 answers 16 bytes on an RK3742 and 24 on an RK3743, because each family has its own row.
#define IO_RK_CMD_3742_GET_COUNTERS 96
#define IO_RK_CMD_3742_CLEAR_COUNTERS 97
#define IO_RK_CMD_3742_GET_INPUTS 98
#define IO_RK_CMD_3742_SET_CONTACT_NOISE 99
#define IO_RK_CMD_3742_GET_CONTACT_NOISE 100
#define IO_RK_CMD_3742_SET_MODE_SENSE 101
// The row fixes the answer at 16 bytes. Its name notes that newer firmware sends 17, which the
// table does not express.
#define IO_RK_CMD_3742_GET_TIME_NOISE 102
#define IO_RK_CMD_3742_SET_CLOCK 103
#define IO_RK_CMD_3742_FIX_DATA 104      /* journal firmware: read the clock */
// Code 105 is also the RK3747 configuration read, which answers 5 bytes.
#define IO_RK_CMD_3742_GET_FIXED_DATA 105 /* journal firmware: power-on and power-off times */
// Code 113 is also the RK3747 activate command, which has no answer.
#define IO_RK_CMD_3742_FIXED_DATA_21 113
#define IO_RK_CMD_3742_JOURNAL_SIZES 115
// Each call answers one 6-byte journal record.
#define IO_RK_CMD_3742_JOURNAL_RECORD 116
#define IO_RK_CMD_3742_SET_JOURNAL_MASK 117
#define IO_RK_CMD_3742_JOURNAL_MASK 118
#define IO_RK_CMD_3743_FIX 22
// Code 55 has no transducer meaning. cmdSecretParams(55) unions over this row alone and gives 0.
#define IO_RK_CMD_3743_SET_CLOCK 55
#define IO_RK_CMD_3743_READ_TIME 56
#define IO_RK_CMD_3743_GET_COUNTERS 96
#define IO_RK_CMD_3743_CLEAR_COUNTERS 97
// Bytes 3 and 4 are hidden (0x18). The RK3751 configuration write also uses 129 and hides nothing,
// so the union for 129 is 0x18.
#define IO_RK_CMD_3743_SET_OUTPUT 129
// preFlags 0x05 means write enable and then password kind 0.
#define IO_RK_CMD_3743_SET_ALARM_CLOCK 130
#define IO_RK_CMD_3743_SET_JOURNAL_MASK 131
// At 33 bytes this is the largest answer among the RK3743 rows.
#define IO_RK_CMD_3743_FIXED_DATA 132
#define IO_RK_CMD_3743_READ_ALARM_CLOCK 133
#define IO_RK_CMD_3743_JOURNAL_MASK 134
#define IO_RK_CMD_3747_GET_CONFIG 105
#define IO_RK_CMD_3747_SET_CONFIG 112
#define IO_RK_CMD_3747_ACTIVATE 113
#define IO_RK_CMD_3747_ACTIVATE_TWO 114
#define IO_RK_CMD_3747_GET_DATA 115
// Code 117 is also the RK3742 journal mask write; the family passed in picks the row.
#define IO_RK_CMD_3750_GET_DATA 117
#define IO_RK_CMD_3750_GET_CONFIG 118
#define IO_RK_CMD_3750_SET_CONFIG 119
#define IO_RK_CMD_3750_CALIBRATOR_RUN 120
#define IO_RK_CMD_3750_RESET_STATUS 121
#define IO_RK_CMD_3750_READ_TABLE 122
#define IO_RK_CMD_3750_WRITE_TABLE 123
// Bytes 0 and 1 carry the table-end guard (0x03), and write enable is sent first.
#define IO_RK_CMD_3750_TABLE_END 124
#define IO_RK_CMD_3750_RESTART 125
#define IO_RK_CMD_3750_CALIBRATOR_STOP 126
#define IO_RK_CMD_3751_GET_CONFIG 128
#define IO_RK_CMD_3751_SET_CONFIG 129
#define IO_RK_CMD_3751_SET_TEXT 130
#define IO_RK_CMD_3751_DISPLAY 131
#define IO_RK_CMD_3758_CALIBRATOR2 133
#define IO_RK_CMD_3758_INIT 134
#define IO_RK_CMD_3758_CALIBRATOR 135
#define IO_RK_CMD_3758_SENSOR_COUNT 136
#define IO_RK_CMD_3758_TEMPERATURE 137
// The row's name says the window writes the limits with 0x01 or 0x05; the table itself records
// only the 2-byte answer.
#define IO_RK_CMD_3758_GET_SIM 138
#define IO_RK_CMD_3758_LIMITS 139
#define IO_RK_CMD_3758_SET_TU 140
#define IO_RK_CMD_3758_TU 141
// Code 101 is also the RK3742 sense mode write; the family passed in picks the row.
#define IO_RK_CMD_3760_GET_DATA 101
#define IO_RK_CMD_3760_SET_COUNT_POSITION 102
// The row records a 10-byte answer even for this set command, and its name says that answer is
// discarded.
#define IO_RK_CMD_3794_SET 160
#define IO_RK_CMD_3794_GET_DATA 161
// The row names address 128 for this start command.
#define IO_RK_CMD_3791_START 162
#define IO_RK_CMD_3791_GET_DATA 163
#define IO_RK_CMD_3744_WRITE_ENABLE 224 /* byte 0 = the write-enable code */
// preFlags is 0 because IO_PRE_WRITE_ENABLE sends transducer command 1. The converter instead
// needs its own command 224 sent before this one.
#define IO_RK_CMD_3744_SET_SPEEDS 225
#define IO_RK_CMD_3744_SPEEDS 226
#define IO_RK_CMD_3744_SET_IDENTITY 227
// The configuration read answers 9 bytes.
#define IO_RK_CMD_3744_IDENTITY 228

/* Module type codes of the families (the same values as IO_RK37xx). */
#define IO_FAMILY_RK3741 0x3741
// Each family code's hex digits spell the type number, which equals the IO_RK37xx values. None of
// them equals 0x0000 or 0xFFFF, so they cannot clash with the transducer or the any-module family.
#define IO_FAMILY_RK3742 0x3742
#define IO_FAMILY_RK3743 0x3743
#define IO_FAMILY_RK3744 0x3744
#define IO_FAMILY_RK3747 0x3747
#define IO_FAMILY_RK3750 0x3750
#define IO_FAMILY_RK3751 0x3751
#define IO_FAMILY_RK3758 0x3758
#define IO_FAMILY_RK3760 0x3760
#define IO_FAMILY_RK3791 0x3791
#define IO_FAMILY_RK3794 0x3794

/* Secret parameter bytes: bit i for parameter byte i (0..8). */
#define IO_SECRET_BYTES(first, count) ((uint16_t)(((1u << (count)) - 1u) << (first)))

/* One row of the table. */
typedef struct {
  // The family is matched exactly: 0 for transducers, 0xFFFF for the rows every module knows, or
  // one module type code.
  uint16_t family;       /* IO_FAMILY_* */
  // The code is a uint8_t, so codes run from 0 to 255. The same code can appear under several
  // families.
  uint8_t code;
  // These are IO_PRE_* bits, sent in the order write enable, factory unlock, password 0, password
  // 1. Every read row has 0 here.
  uint8_t preFlags;      /* IO_PRE_* the command is sent with (0 for reads) */
  // The field is an int16_t so that it can hold IO_ANSWER_VARIES (-1) as well as fixed sizes up to
  // 240.
  int16_t answer;        /* data bytes read back; 0 none; IO_ANSWER_VARIES */
  // Bit i stands for parameter byte i, from 0 to 8. A value such as 0x1FE uses bit 8, so it needs
  // the 16-bit width.
  uint16_t secretParams; /* IO_SECRET_BYTES of the parameter bytes never shown */
  // This is readable text, and some rows add notes on byte positions or variant sizes.
  const char* name;
} TCommandInfo;

/* The row of `code` in `family` (a module type also finds the rows every
 * module knows); null when the table has none. */
IO4710_API const TCommandInfo* cmdGetInfo(int32_t family, int32_t code);
/* Secret parameter bytes of a request with this code, whoever it is for:
 * the union over every family (a frame on the line does not say which). */
IO4710_API uint16_t cmdSecretParams(int32_t code);

#if defined(__cplusplus) && __cplusplus >= 201703L
namespace io4710::commands {

// A row with 0 here adds no bits to the secretParams union.
inline constexpr uint16_t kNoSecret = 0;

// clang-format off
inline constexpr TCommandInfo kTable[] = {
    // Transducers.
    {IO_FAMILY_TRANSDUCER, IO_CMD_WRITE_ENABLE, 0, 0, IO_SECRET_BYTES(0, 1), "write enable (pre-command)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_SET_ADDRESS, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "set address"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_ADDRESS, 0, 10, kNoSecret, "read address"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_SET_PASSWORD, IO_PRE_WRITE_ENABLE, 0, IO_SECRET_BYTES(1, 8), "set password / identity write"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_SET_TELECONTROL, 0, 0, IO_SECRET_BYTES(5, 2), "set telecontrol outputs (bytes 5-6: telecontrol guard)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PRESENT_PASSWORD, 0, 0, IO_SECRET_BYTES(0, 4), "present password (pre-command)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_DATA, 0, IO_ANSWER_VARIES, kNoSecret, "read data (size by mask)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_IDENTIFY, 0, 10, kNoSecret, "identify"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_FACTORY_UNLOCK, 0, 0, IO_SECRET_BYTES(0, 4), "factory unlock (pre-command)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PRODUCTION_READ_10, 0, 10, kNoSecret, "production read"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PRODUCTION_READ_11, 0, 10, kNoSecret, "production read"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PRODUCTION_READ_12, 0, 10, kNoSecret, "production read"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PRODUCTION_READ_13, 0, 5, kNoSecret, "production read"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PRODUCTION_WRITE_14, IO_PRE_WRITE_ENABLE | IO_PRE_FACTORY_UNLOCK, 0, kNoSecret, "production write"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PRODUCTION_WRITE_15, IO_PRE_WRITE_ENABLE | IO_PRE_FACTORY_UNLOCK, 0, kNoSecret, "production write"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PRODUCTION_WRITE_16, IO_PRE_WRITE_ENABLE | IO_PRE_FACTORY_UNLOCK, 0, kNoSecret, "production write"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PRODUCTION_WRITE_17, IO_PRE_WRITE_ENABLE | IO_PRE_FACTORY_UNLOCK, 0, kNoSecret, "production write (or 0x01)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_WRITE_SETPOINTS, IO_PRE_WRITE_ENABLE | IO_PRE_PASSWORD0, 0, kNoSecret, "write setpoints"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_RESET_ENERGY, 0, 0, IO_SECRET_BYTES(0, 4), "reset energy counters (bytes 0-3: password)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_RESET_IMPULSES, 0, 0, IO_SECRET_BYTES(0, 4), "reset impulse counters (bytes 0-3: password)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_SET_LINE_SPEED, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "set line speed"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_FIX_DATA, 0, 0, kNoSecret, "fix data"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_SET_CLOCK, 0, 0, IO_SECRET_BYTES(0, 2), "set clock (bytes 0-1: hidden-command prefix)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_CLOCK, 0, 9, IO_SECRET_BYTES(0, 4), "read clock (bytes 0-3: hidden prefix and clear code)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_SET_SEASON, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "set season change"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_SEASON, 0, 6, kNoSecret, "read season change"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_SET_TARIFF_ZONE, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "set tariff zone"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_TARIFF_ZONES, 0, 24, kNoSecret, "read tariff zones"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_CLEAR_ARCHIVE, IO_PRE_WRITE_ENABLE, 0, IO_SECRET_BYTES(1, 4), "clear archive (bytes 1-4: password)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_ARCHIVE_INFO, 0, 15, kNoSecret, "archive information"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_ARCHIVE, 0, IO_ANSWER_VARIES, kNoSecret, "read archive records (count x size)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_SET_POWER_SLICES, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "set power slices"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_POWER_SLICES, 0, 3, kNoSecret, "read power slices"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_CURVE_SETTINGS, 0, 10, kNoSecret, "read curve settings"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_CURVE_FORM, 0, 240, kNoSecret, "read curve form"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_RESTORE_CRASH_CURVE, 0, 0, kNoSecret, "restore emergency curve"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_SENSOR_STATE, 0, 2, kNoSecret, "read sensor state (5: extended curve parameters)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_SET_FIX_TIME, 0, 0, kNoSecret, "set time of data fixation"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_SET_STOP_CURVE_MASK, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "set stop-write curve mask"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_STOP_CURVE_MASK, 0, 2, kNoSecret, "read stop-write curve mask"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PRODUCTION_41, IO_PRE_WRITE_ENABLE | IO_PRE_FACTORY_UNLOCK, IO_ANSWER_VARIES, kNoSecret, "production command (0 or 10)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_WRITE_ARCHIVE_RECORD, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "write archive record"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_WRITE_CONFIG, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "write configuration"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_CONFIG, 0, 9, kNoSecret, "read configuration"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_WRITE_CURVE_SETTINGS, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "write curve settings"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_WRITE_TELECONTROL, IO_PRE_WRITE_ENABLE | IO_PRE_PASSWORD0, 0, kNoSecret, "write telecontrol"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_EXTENDED_DATA, 0, IO_ANSWER_VARIES, kNoSecret, "read extended data (size by mask)"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_WRITE_PROFILE_CONFIG, IO_PRE_WRITE_ENABLE | IO_PRE_PASSWORD1, 0, kNoSecret, "write profile configuration"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_PROFILE_CONFIG, 0, 12, kNoSecret, "read profile configuration"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PROFILE_50, 0, 0, kNoSecret, "profile recording"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_PROFILE_51, 0, 0, kNoSecret, "profile recording"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_WRITE_SETTINGS, IO_PRE_WRITE_ENABLE | IO_PRE_PASSWORD0, 0, kNoSecret, "write settings"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_READ_SETTINGS, 0, 10, kNoSecret, "read settings"},
    {IO_FAMILY_TRANSDUCER, IO_CMD_SET_PROTOCOL, IO_PRE_WRITE_ENABLE, 0, IO_SECRET_BYTES(1, 4), "set protocol (bytes 1-4: guard)"},

    // Every module.
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_STATUS, 0, 2, kNoSecret, "status"},
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_READ_ADDRESS, 0, 2, kNoSecret, "read address"},
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_SET_ADDRESS, 0, 0, kNoSecret, "set address"},
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_WRITE_TYPE, IO_PRE_WRITE_ENABLE, 0, IO_SECRET_BYTES(1, 8), "production: write type (bytes 5-8: factory unlock word); with kind 1 or 2 in byte 0 a password change (bytes 1-8 old and new)"},
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_CLOCK_CORRECTION, IO_PRE_WRITE_ENABLE, 0, IO_SECRET_BYTES(5, 4), "production: clock correction (bytes 5-8: factory unlock word)"},
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_IDENTIFY, 0, 32, kNoSecret, "identity"},
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_RESET_STATUS, 0, 0, kNoSecret, "reset status"},
    // Discrete outputs (RK3741 and the discrete parts of other modules).
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_SET_DOUT, 0, 0, IO_SECRET_BYTES(2, 2), "set outputs (bytes 2-3: telecontrol guard)"},
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_GET_DOUT, 0, 10, kNoSecret, "read outputs"},
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_SET_DOUT_CFG, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "set output configuration"},
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_GET_DOUT_CFG, 0, 9, kNoSecret, "read output configuration"},
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_SET_DOUT_TIME, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "set output times"},
    {IO_FAMILY_ANY_MODULE, IO_RK_CMD_GET_DOUT_TIME, 0, 8, kNoSecret, "read output times"},
    // RK3742.
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_TEST_START, 0, 0, kNoSecret, "test start"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_TEST_STATE, 0, 10, kNoSecret, "test state"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_TEST_COUNTERS, 0, 40, kNoSecret, "test counters"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_FIX, 0, 0, kNoSecret, "fix the data"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_GET_COUNTERS, 0, 16, kNoSecret, "read counters"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_CLEAR_COUNTERS, 0, 0, kNoSecret, "clear counters"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_GET_INPUTS, 0, 10, kNoSecret, "read inputs"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_SET_CONTACT_NOISE, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "set contact noise"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_GET_CONTACT_NOISE, 0, 9, kNoSecret, "read contact noise"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_SET_MODE_SENSE, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "set sense mode"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_GET_TIME_NOISE, 0, 16, kNoSecret, "read noise times (17: newer firmware)"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_SET_CLOCK, 0, 0, kNoSecret, "journal firmware: set the clock"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_FIX_DATA, 0, 0, kNoSecret, "fix data (journal firmware: read the clock, 5)"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_GET_FIXED_DATA, 0, 26, kNoSecret, "read fixed data (journal firmware: power times, 10)"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_FIXED_DATA_21, 0, 21, kNoSecret, "journal firmware: read the fixed data"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_JOURNAL_SIZES, 0, 2, kNoSecret, "journal firmware: journal sizes"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_JOURNAL_RECORD, 0, 6, kNoSecret, "journal firmware: one journal record"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_SET_JOURNAL_MASK, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "journal firmware: write the input mask"},
    {IO_FAMILY_RK3742, IO_RK_CMD_3742_JOURNAL_MASK, 0, 1, kNoSecret, "journal firmware: read the input mask"},
    // RK3743.
    {IO_FAMILY_RK3743, IO_RK_CMD_3743_FIX, 0, 0, kNoSecret, "fix the data"},
    {IO_FAMILY_RK3743, IO_RK_CMD_3743_SET_CLOCK, 0, 0, kNoSecret, "set the clock"},
    {IO_FAMILY_RK3743, IO_RK_CMD_3743_READ_TIME, 0, 10, kNoSecret, "read a time"},
    {IO_FAMILY_RK3743, IO_RK_CMD_3743_GET_COUNTERS, 0, 24, kNoSecret, "read the counters"},
    {IO_FAMILY_RK3743, IO_RK_CMD_3743_CLEAR_COUNTERS, IO_PRE_WRITE_ENABLE | IO_PRE_PASSWORD1, 0, kNoSecret, "clear the counters"},
    {IO_FAMILY_RK3743, IO_RK_CMD_3743_SET_OUTPUT, 0, 0, IO_SECRET_BYTES(3, 2), "set one output (bytes 3-4: telecontrol guard)"},
    {IO_FAMILY_RK3743, IO_RK_CMD_3743_SET_ALARM_CLOCK, IO_PRE_WRITE_ENABLE | IO_PRE_PASSWORD0, 0, kNoSecret, "setpoint alarm clocks: write"},
    {IO_FAMILY_RK3743, IO_RK_CMD_3743_SET_JOURNAL_MASK, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "write a journal mask"},
    {IO_FAMILY_RK3743, IO_RK_CMD_3743_FIXED_DATA, 0, 33, kNoSecret, "read the fixed data"},
    {IO_FAMILY_RK3743, IO_RK_CMD_3743_READ_ALARM_CLOCK, 0, 10, kNoSecret, "setpoint alarm clocks: read"},
    {IO_FAMILY_RK3743, IO_RK_CMD_3743_JOURNAL_MASK, 0, 10, kNoSecret, "read a journal mask"},
    // RK3744, the interface converter at address 0.
    {IO_FAMILY_RK3744, IO_RK_CMD_3744_WRITE_ENABLE, 0, 0, IO_SECRET_BYTES(0, 1), "write enable (byte 0: the write-enable code)"},
    {IO_FAMILY_RK3744, IO_RK_CMD_3744_SET_SPEEDS, 0, 0, kNoSecret, "set speeds (after a separate 224)"},
    {IO_FAMILY_RK3744, IO_RK_CMD_3744_SPEEDS, 0, 2, kNoSecret, "read speeds"},
    {IO_FAMILY_RK3744, IO_RK_CMD_3744_SET_IDENTITY, 0, 0, kNoSecret, "write configuration (after a separate 224)"},
    {IO_FAMILY_RK3744, IO_RK_CMD_3744_IDENTITY, 0, 9, kNoSecret, "read configuration"},
    // RK3747.
    {IO_FAMILY_RK3747, IO_RK_CMD_3747_GET_CONFIG, 0, 5, kNoSecret, "read configuration"},
    {IO_FAMILY_RK3747, IO_RK_CMD_3747_SET_CONFIG, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "write configuration"},
    {IO_FAMILY_RK3747, IO_RK_CMD_3747_ACTIVATE, 0, 0, kNoSecret, "activate"},
    {IO_FAMILY_RK3747, IO_RK_CMD_3747_ACTIVATE_TWO, 0, 0, kNoSecret, "activate with two words"},
    {IO_FAMILY_RK3747, IO_RK_CMD_3747_GET_DATA, 0, 10, kNoSecret, "read data"},
    // RK3750.
    {IO_FAMILY_RK3750, IO_RK_CMD_3750_GET_DATA, 0, 7, kNoSecret, "read data"},
    {IO_FAMILY_RK3750, IO_RK_CMD_3750_GET_CONFIG, 0, 2, kNoSecret, "read configuration (the filter window reads 10)"},
    {IO_FAMILY_RK3750, IO_RK_CMD_3750_SET_CONFIG, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "write configuration"},
    {IO_FAMILY_RK3750, IO_RK_CMD_3750_CALIBRATOR_RUN, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "calibrator run (the window: 0x05)"},
    {IO_FAMILY_RK3750, IO_RK_CMD_3750_RESET_STATUS, 0, 0, kNoSecret, "reset status"},
    {IO_FAMILY_RK3750, IO_RK_CMD_3750_READ_TABLE, 0, 8, kNoSecret, "read table block"},
    {IO_FAMILY_RK3750, IO_RK_CMD_3750_WRITE_TABLE, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "write table block"},
    {IO_FAMILY_RK3750, IO_RK_CMD_3750_TABLE_END, IO_PRE_WRITE_ENABLE, 0, IO_SECRET_BYTES(0, 2), "close the table (bytes 0-1: table-end guard)"},
    {IO_FAMILY_RK3750, IO_RK_CMD_3750_RESTART, 0, 0, kNoSecret, "restart"},
    {IO_FAMILY_RK3750, IO_RK_CMD_3750_CALIBRATOR_STOP, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "calibrator stop (the window: 0x05)"},
    // RK3751.
    {IO_FAMILY_RK3751, IO_RK_CMD_3751_GET_CONFIG, 0, 2, kNoSecret, "read configuration"},
    {IO_FAMILY_RK3751, IO_RK_CMD_3751_SET_CONFIG, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "write configuration"},
    {IO_FAMILY_RK3751, IO_RK_CMD_3751_SET_TEXT, 0, 0, kNoSecret, "set a text line"},
    {IO_FAMILY_RK3751, IO_RK_CMD_3751_DISPLAY, 0, 0, kNoSecret, "blink or clear"},
    // RK3758.
    {IO_FAMILY_RK3758, IO_RK_CMD_3758_CALIBRATOR2, 0, 0, kNoSecret, "second calibrator"},
    {IO_FAMILY_RK3758, IO_RK_CMD_3758_INIT, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "initialise"},
    {IO_FAMILY_RK3758, IO_RK_CMD_3758_CALIBRATOR, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "calibrator"},
    {IO_FAMILY_RK3758, IO_RK_CMD_3758_SENSOR_COUNT, 0, 2, kNoSecret, "sensor count"},
    {IO_FAMILY_RK3758, IO_RK_CMD_3758_TEMPERATURE, 0, IO_ANSWER_VARIES, kNoSecret, "temperatures (n x 10, or n x 2 + 1)"},
    {IO_FAMILY_RK3758, IO_RK_CMD_3758_GET_SIM, 0, 2, kNoSecret, "read SIM (the window writes limits: 0x01 or 0x05)"},
    {IO_FAMILY_RK3758, IO_RK_CMD_3758_LIMITS, 0, 5, kNoSecret, "read limits"},
    {IO_FAMILY_RK3758, IO_RK_CMD_3758_SET_TU, 0, 0, kNoSecret, "set telecontrol"},
    {IO_FAMILY_RK3758, IO_RK_CMD_3758_TU, 0, 10, kNoSecret, "read telecontrol"},
    // RK3760.
    {IO_FAMILY_RK3760, IO_RK_CMD_3760_GET_DATA, 0, 10, kNoSecret, "read data"},
    {IO_FAMILY_RK3760, IO_RK_CMD_3760_SET_COUNT_POSITION, IO_PRE_WRITE_ENABLE, 0, kNoSecret, "set position count"},
    // RK3794 and RK3791.
    {IO_FAMILY_RK3794, IO_RK_CMD_3794_SET, 0, 10, kNoSecret, "set range or zero shift (answer discarded)"},
    {IO_FAMILY_RK3794, IO_RK_CMD_3794_GET_DATA, 0, 8, kNoSecret, "read data"},
    {IO_FAMILY_RK3791, IO_RK_CMD_3791_START, 0, 0, kNoSecret, "start (address 128)"},
    {IO_FAMILY_RK3791, IO_RK_CMD_3791_GET_DATA, 0, 7, kNoSecret, "read data (address 128)"},
};
// clang-format on

// The row of `code` in `family`; a module type also finds the rows every module knows.
constexpr const TCommandInfo* find(uint16_t family, uint8_t code) {
  // The first pass looks only at rows of the exact family; the first matching row in table order
  // is the one returned.
  for (const TCommandInfo& row : kTable)
    if (row.family == family && row.code == code) return &row;
  // The fallback pass runs for any family other than 0 and 0xFFFF. For example, find(0x3750, 0)
  // finds no RK3750 row and returns the any-module status row, while find(0x3750, 121) returns the
  // RK3750's own reset status.
  if (family != IO_FAMILY_TRANSDUCER && family != IO_FAMILY_ANY_MODULE)
    for (const TCommandInfo& row : kTable)
      if (row.family == IO_FAMILY_ANY_MODULE && row.code == code) return &row;
  // The function returns null when neither pass matches. For example, find(0, 0) returns null
  // because there is no transducer row with code 0. Being constexpr, it can be evaluated at
  // compile time.
  return nullptr;
}

// The secret parameter bytes of a request with `code`, for any family.
constexpr uint16_t secretParams(uint8_t code) {
  // A code with no row anywhere leaves this at 0, so all of its parameter bytes are shown.
  uint16_t bits = 0;
  // The scan covers every row of every family because a frame on the line does not say what it is
  // for. For code 5 it gives 0x60 | 0x1E0 = 0x1E0.
  for (const TCommandInfo& row : kTable)
    if (row.code == code) bits = static_cast<uint16_t>(bits | row.secretParams);
  // The result is the union of the masks, so a byte is hidden if any family hides it.
  return bits;
}

// Answer size of a command, IO_ANSWER_VARIES when the request decides it.
constexpr int answerSize(uint16_t family, uint8_t code) {
  // This pass uses the same two-pass order as find, but returns the answer size instead of the
  // row.
  for (const TCommandInfo& row : kTable)
    if (row.family == family && row.code == code) return row.answer;
  // As in find, the transducer family and 0xFFFF never fall back to the any-module rows.
  if (family != IO_FAMILY_TRANSDUCER && family != IO_FAMILY_ANY_MODULE)
    for (const TCommandInfo& row : kTable)
      if (row.family == IO_FAMILY_ANY_MODULE && row.code == code) return row.answer;
  // An unknown code gives the same -1 as a row whose size varies. Calling find tells the two
  // apart, because it returns null for an unknown code.
  return IO_ANSWER_VARIES;
}

}  // namespace io4710::commands
#endif

#endif
