/* io4710 — device identity, model checks, addresses and presence probes. */
#ifndef IO4710_IDENTITY_H
#define IO4710_IDENTITY_H

#include "api.h"

/* Model codes answered to the identify command. */
#define IO_MODEL_4710 0x4710
#define IO_MODEL_0517 0x0517
#define IO_MODEL_MODULE 0x3700 /* kvGetInfo/kvGetType result for every I/O module */
#define IO_MODEL_NONE 0xFFFF   /* kvGetInfo/kvGetType: no valid answer */

/* Bytes of an identity record the library clears and owns. */
#define IO_IDENTITY_SIZE 39
/* Bytes of the identify answer. */
#define IO_IDENTITY_ANSWER_SIZE 10

#pragma pack(push, 1)
/* Identity record of a transducer (model 0x4710 or 0x0517). */
typedef struct {
  uint16_t model;           /* model code */
  uint8_t variant;
  uint8_t modification;     /* always 0 */
  uint8_t version;          /* program version */
  uint8_t supplyKind;
  uint8_t inputType;
  uint8_t analogInputKind;
  uint8_t curveSupport;
  uint32_t serial;
  uint8_t inputVoltage;     /* V */
  uint8_t inputCurrent;     /* A */
  uint8_t analogCurrent;    /* mA: 5, 20 or 0 */
  uint8_t supplyVoltage;    /* V */
  uint8_t setpointCount;
  uint8_t setpointSize;
  uint8_t setpointType;
  uint8_t phaseCount;
  uint8_t processorCount;
  uint8_t telesignalCount;
  uint8_t telecontrolCount;
  uint8_t analogInputCount;
  uint8_t supplyConstant;
  uint16_t impulsesPerKWh;
  uint32_t profileConstant;
  uint8_t subModel;         /* hardware sub-model */
  uint8_t reserved[6];      /* cleared, up to the 39 bytes the library owns */
} TSensorType;

/* Identity record of an I/O module (type code 0x37xx). */
typedef struct {
  uint16_t type;            /* type code */
  uint8_t hardwareVersion;
  uint8_t softwareVersion;
  uint8_t discreteInputCount;
  uint8_t analogInputCount;
  uint8_t discreteOutputCount;
  uint8_t analogOutputCount;
  uint8_t counterCount;     /* impulse counters */
  uint8_t rs232Count;
  uint8_t rs485Count;
  uint32_t serial;
  uint8_t reserved[24];     /* cleared, up to the 39 bytes the library owns */
} TModuleType;

/* What kvGetType fills: the transducer form or the module form, by its result. */
typedef union {
  TSensorType sensor;
  TModuleType module;
  uint8_t bytes[IO_IDENTITY_SIZE];
} TDeviceType;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TSensorType) == IO_IDENTITY_SIZE, "identity record is 39 bytes");
static_assert(sizeof(TModuleType) == IO_IDENTITY_SIZE, "module identity record is 39 bytes");
static_assert(sizeof(TDeviceType) == IO_IDENTITY_SIZE, "device identity is 39 bytes");
#else
_Static_assert(sizeof(TSensorType) == IO_IDENTITY_SIZE, "identity record is 39 bytes");
_Static_assert(sizeof(TModuleType) == IO_IDENTITY_SIZE, "module identity record is 39 bytes");
_Static_assert(sizeof(TDeviceType) == IO_IDENTITY_SIZE, "device identity is 39 bytes");
#endif

/* Identity. */

/* 1 when the device answered the identify command with model 0x4710 or
 * 0x0517; the record is then filled. Otherwise 0 and the record is kept. */
IO4710_API int32_t ipcGetType(io_handle_t handle, int32_t address, TSensorType* record);
/* The variant of the device, or 0. */
IO4710_API int32_t ipcGetVersion(io_handle_t handle, int32_t address);
/* 1 when the device answers the identify command (any model). */
IO4710_API int32_t ipcCheckPresent(io_handle_t handle, int32_t address);
/* Leaves the 10 answer bytes in `answer` (zeros when none came; may be null)
 * and returns 0x4710, 0x0517, 0x3700 for a module, or 0xFFFF. */
IO4710_API int32_t kvGetInfo(io_handle_t handle, int32_t address, uint8_t* answer);
/* Clears the 39 bytes of `record` and fills the form of the answering
 * device; returns as kvGetInfo. With 0xFFFF only the model code is set. */
IO4710_API int32_t kvGetType(io_handle_t handle, int32_t address, TDeviceType* record);

/* Model checks: 1 or 0; 0 for a null record. */
IO4710_API int32_t Is4710Model03(const TSensorType* record, int32_t minVersion);
IO4710_API int32_t Is4710Model04(const TSensorType* record, int32_t minVersion);
IO4710_API int32_t Is4710Model05(const TSensorType* record, int32_t minVersion);
IO4710_API int32_t Is4710Model06(const TSensorType* record, int32_t minVersion);
IO4710_API int32_t Is4710Model17Ver10(const TSensorType* record, int32_t minVersion);
IO4710_API int32_t Is4710Model17LowVer(const TSensorType* record, int32_t versionLimit);
IO4710_API int32_t Is4710Model18(const TSensorType* record, int32_t minVersion);
IO4710_API int32_t Is4710Model20(const TSensorType* record, int32_t minVersion);
IO4710_API int32_t Is517Model(const TSensorType* record, int32_t minVersion);
IO4710_API int32_t IsLongSerial(const TSensorType* record);
/* Scale divisor of variant 0x17 by input type (16, 8, 4, 2), else 1. */
IO4710_API int32_t ipcGetKpp1(const TSensorType* record);

/* Setpoint block shape. */
IO4710_API int32_t xStatusTypeFromSensorModel(int32_t variant);
IO4710_API int32_t xStatusCountFromType(int32_t type);
IO4710_API int32_t xStatusSizeFromType(int32_t type);
/* Bytes of setpoint part `number` (1-based) of a block type. */
IO4710_API int32_t xStatusSizeFromNumber(int32_t type, int32_t number);

/* Addresses (16 bits on the line; 0x00FF reaches every device). */
IO4710_API int32_t ipcGetAddress(io_handle_t handle, int32_t address, uint16_t* out);
IO4710_API int32_t kvGetAddress(io_handle_t handle, int32_t address, uint16_t* out);
IO4710_API int32_t ipcSetAddress(io_handle_t handle, int32_t address, int32_t newAddress);
IO4710_API int32_t kvSetAddress(io_handle_t handle, int32_t address, int32_t newAddress);
IO4710_API int32_t ipcChangeAddress(io_handle_t handle, int32_t oldAddress, int32_t newAddress);
IO4710_API int32_t kvChangeAddress(io_handle_t handle, int32_t oldAddress, int32_t newAddress);

/* Presence probes: any byte coming back counts as a device. */
IO4710_API int32_t comCheckDevice(io_handle_t handle);
IO4710_API int32_t comCheckDeviceByAddress(io_handle_t handle, int32_t address);
IO4710_API int32_t comCheckDeviceSpeed(io_handle_t handle, uint32_t speed, int32_t keep);
/* Speed sweep 9600, 19200, 57600, 115200, 4800, 38400, 1200, 2400; the
 * speed of the channel is restored; `found` = the first that answered, or 0. */
IO4710_API int32_t comCheckDeviceAllSpeed(io_handle_t handle, uint32_t* found);
IO4710_API int32_t comCheckDeviceAllSpeedByAddress(io_handle_t handle, int32_t address, uint32_t* found);
/* The sweep, then the address of a single device at the speed found
 * (`single` = 1 when it could be read). */
IO4710_API int32_t comCheckDeviceAllSpeedSingle(io_handle_t handle, uint32_t* found, int32_t* single,
                                                uint16_t* address);

#endif
