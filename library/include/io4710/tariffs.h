/* io4710 — tariff programming: the four tariff archives as one program,
 * its consistency check, monthly zone words and exceptional days. */
#ifndef IO4710_TARIFFS_H
#define IO4710_TARIFFS_H

#include "api.h"

#define IO_TARIFF_KINDS 4 /* entries for archive kinds 2, 3, 6, 7 in this order */

#pragma pack(push, 1)
typedef struct {
  uint8_t* records;    /* allocated by the library when reading (release with xFreeBuffer) */
  uint16_t infoWord;   /* capacity and wrap flag */
  uint16_t count;
  uint8_t recordSize;
  uint16_t toWrite;    /* records the writer sends */
  uint32_t kind;
} TTariffEntry;

typedef struct {
  uint8_t powerPeriod;
  uint8_t unused[8];
  TTariffEntry entries[IO_TARIFF_KINDS];
} TTariffProgram;
#pragma pack(pop)

/* 1 when the program may be written (zones, schemes and seasons consistent). */
IO4710_API int32_t ipcCheckTariff(const TTariffProgram* program);

IO4710_API int32_t ipcReadTariff(io_handle_t h, int32_t address, TTariffProgram* program, int32_t* failedKind);
IO4710_API int32_t ipcWriteTariff(io_handle_t h, int32_t address, const TTariffProgram* program, uint32_t value);
IO4710_API int32_t ipcSetOneTariff(io_handle_t h, int32_t address, int32_t* failedKind, uint32_t value);
IO4710_API int32_t ipcGetTaxCount(io_handle_t h, int32_t address);
IO4710_API int32_t ipcSetTaxZone(io_handle_t h, int32_t address, const int16_t* zones12);
IO4710_API int32_t ipcGetTaxZone(io_handle_t h, int32_t address, int16_t* zones12);
IO4710_API int32_t ipcMTSetDayException(io_handle_t h, int32_t address, int32_t count, const uint8_t* days);
IO4710_API int32_t ipcMTGetDayException(io_handle_t h, int32_t address, int32_t first, int32_t count,
                                        uint8_t* buffer, int32_t size);

#endif
