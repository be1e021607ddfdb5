/* io4710 — measurement decoding: the data mask, raw block sizes, the
 * conversion of raw values into engineering values and back, and the data
 * reads. */
#ifndef IO4710_DECODE_H
#define IO4710_DECODE_H

#include "api.h"
#include "identity.h"

/* Data mask bits of the read-data command; the raw answer is the
 * concatenation of the blocks of the bits set, in ascending bit order. */
#define IO_MASK_PHASE_A 0x00001u        /* instantaneous phase blocks */
#define IO_MASK_PHASE_B 0x00002u
#define IO_MASK_PHASE_C 0x00004u
#define IO_MASK_INTEGR_A 0x00008u       /* integrated phase blocks */
#define IO_MASK_INTEGR_B 0x00010u
#define IO_MASK_INTEGR_C 0x00020u
#define IO_MASK_ENERGY 0x00040u         /* 24 bytes, copied as they are */
#define IO_MASK_STATUS 0x00080u
#define IO_MASK_FIXDATA 0x00100u
#define IO_MASK_ANALOG 0x00200u
#define IO_MASK_TIMESTAMP 0x00400u      /* decoded by the program */
#define IO_MASK_ZERODATA 0x08000u
#define IO_MASK_ALL_BLOCKS 0xFFFFFu     /* bits 0..19 */

#pragma pack(push, 1)
/* A decoded phase block. */
typedef struct {
  double current;  /* A */
  double voltage;  /* V */
  double active;   /* W */
  double reactive; /* var */
} TRealPhase;

/* A decoded status block. */
typedef struct {
  double frequency;      /* Hz */
  uint8_t state[5];      /* raw bytes 2..6: telecontrol outputs in bits 0..3 of state[0] */
  double analogCurrent;  /* mA */
  uint8_t error;         /* error byte */
} TRealStatus;

/* A decoded fixed data block. */
typedef struct {
  uint32_t time; /* Timestamp2000 of the fixation */
  TRealPhase phase[3];
  uint32_t value[4];
} TRealFixData;

/* A decoded zero data block. */
typedef struct {
  double voltage1;
  double voltage2;
  double voltage3;
  double current;
  double voltage4;
} TRealZeroData;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TRealPhase) == 32, "decoded phase block is 32 bytes");
static_assert(sizeof(TRealStatus) == 22, "decoded status block is 22 bytes");
static_assert(sizeof(TRealFixData) == 116, "decoded fixed data block is 116 bytes");
static_assert(sizeof(TRealZeroData) == 40, "decoded zero data block is 40 bytes");
#else
_Static_assert(sizeof(TRealPhase) == 32, "decoded phase block is 32 bytes");
_Static_assert(sizeof(TRealStatus) == 22, "decoded status block is 22 bytes");
_Static_assert(sizeof(TRealFixData) == 116, "decoded fixed data block is 116 bytes");
_Static_assert(sizeof(TRealZeroData) == 40, "decoded zero data block is 40 bytes");
#endif

/* Scale functions. */
IO4710_API double datGetTrueCurrent(uint32_t raw);   /* mA -> A */
IO4710_API double datGetTrueVoltage(uint32_t raw);   /* 0.1 V -> V */
IO4710_API double datGetTrueCurrent05(uint32_t raw); /* 0.1 mA -> A */
IO4710_API double datGetTrueVoltage05(uint32_t raw); /* 0.01 V -> V */
IO4710_API double datGetTruePowerActive(int32_t raw);
IO4710_API double datGetTruePowerReactive(int32_t raw);
IO4710_API double datGetTrueMagazinePower(int32_t raw);
IO4710_API double datGetTruePowerActive05(int32_t raw);
IO4710_API double datGetTruePowerReactive05(int32_t raw);
/* Sums and apparent power: 0.01 for variant 0x18, variant 0x05 from
 * version 20 and model 0x0517, else 0.1. */
IO4710_API double datGetTruePowerActiveSum(int32_t raw, const TSensorType* identity);
IO4710_API double datGetTruePowerReactiveSum(int32_t raw, const TSensorType* identity);
IO4710_API double datGetTrueS(int32_t raw, const TSensorType* identity);
/* Power factor: the low 16 bits as a signed value x 0.001. */
IO4710_API double datGetCos(int32_t raw);
/* Power factor of raw current (mA), voltage (0.1 V) and power (0.1 W); 0 when I x U is 0. */
IO4710_API double datGetCosFi(int32_t currentRaw, int32_t voltageRaw, int32_t powerRaw);
IO4710_API double datGetCosFi2(double current, double voltage, double power);

/* Back to raw values, truncated toward zero; out-of-range values are
 * clamped to the 32-bit range and NaN gives 0. */
IO4710_API int32_t datGetUnRealCurrent(double amperes);
IO4710_API int32_t datGetUnRealVoltage(double volts);
IO4710_API int32_t datGetUnRealPower(double watts);

/* Frequency in Hz of a raw period count (low 16 bits); 0 for a null identity. */
IO4710_API double datGetTrueFreq(uint32_t raw, const TSensorType* identity);
/* Analog input current in mA of a raw value (low 16 bits); `kind` is the
 * identity's analog input current (5 or 20 mA, or 0). */
IO4710_API double datGetTrueAnalogCurrent(uint32_t raw, int32_t variant, int32_t kind);
IO4710_API int32_t datGetUnRealAnalogCurrent(double milliamperes, int32_t variant, int32_t kind);

/* Load curve samples (low 16 bits, signed); 0 for a null identity. */
IO4710_API double datGetTrueCurrentForCurve(int32_t raw, const TSensorType* identity);
IO4710_API double datGetTrueVoltageForCurve(int32_t raw, const TSensorType* identity);
/* 2 when bit 15 of `value` is set, else 1. */
IO4710_API int32_t datGetRangeForCurveValue(int32_t value);

/* Masks and sizes. */
/* 1 when exactly one of bits 0..19 is set and no other bit. */
IO4710_API int32_t datCheckDataMask(uint32_t mask);
/* Raw answer size of a mask. */
IO4710_API int32_t datGetDataSize(uint32_t mask);
/* Raw answer size as the device of `identity` sends it (a null identity
 * counts as a device without model-dependent blocks). */
IO4710_API int32_t _datGetDataSize(uint32_t mask, const TSensorType* identity);
/* Room the decoded data of a mask may take. */
IO4710_API int32_t datGetRealDataSize(uint32_t mask);

/* One zero data block (10 raw bytes) into five values. */
IO4710_API int32_t _datGetTrueZeroData(TRealZeroData* out, const uint8_t* raw);
IO4710_API int32_t _datGetTrueIntegrZeroData(TRealZeroData* out, const uint8_t* raw);

/* Decodes the raw answer of a mask into `out`: phase, status, fixed data,
 * analog current and zero data blocks decoded, energies copied, one after
 * another; blocks left to the program are skipped by the size the device of
 * `identity` sends and are not written. `raw` holds that answer
 * (_datGetDataSize(mask, identity) bytes); `out` must hold
 * datGetRealDataSize(mask) bytes. 0 for a null argument (last error 6). */
IO4710_API int32_t datGetTrueData(void* out, const uint8_t* raw, uint32_t mask, const TSensorType* identity);

/* Reads the raw answer of a mask (datGetDataSize(mask) bytes). A `size`
 * below that: last error 3, nothing sent. */
IO4710_API int32_t ipcGetData(io_handle_t handle, int32_t address, uint32_t mask, void* buffer, int32_t size);
/* Reads the identity and the raw answer of a mask and decodes it into `out`
 * (datGetRealDataSize(mask) bytes; smaller: last error 3). */
IO4710_API int32_t ipcGetRealData(io_handle_t handle, int32_t address, uint32_t mask, void* out, int32_t size);

#endif
