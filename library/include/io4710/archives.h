/* io4710 — archives (journals) of a transducer: information, reading in
 * chunks, writing, clearing. */
#ifndef IO4710_ARCHIVES_H
#define IO4710_ARCHIVES_H

#include "api.h"
#include "timeconv.h"

#define IO_ARCHIVE_INFO_SIZE 15
#define IO_ARCHIVE_MAX_CHUNK 250 /* data bytes of one chunk */

/* Read status of the extended information. */
#define IO_READ_OK 0
#define IO_READ_NOTHING 1  /* nothing to read, or the information is invalid */
#define IO_READ_FAILED 2   /* a chunk failed */
#define IO_READ_STOPPED 3  /* the callback stopped the reading */

#pragma pack(push, 1)
typedef struct {
  uint8_t raw[IO_ARCHIVE_INFO_SIZE];
  uint32_t kind;
  TSystemTime time;
  uint32_t timestamp;
  uint16_t recordIndex;
  uint32_t archiveSize; /* record size x capacity */
  uint32_t clearLevel;
  uint32_t empty;       /* 1 when the archive size is 0 */
  uint32_t readStatus;
} TMagazineInfoEx;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TMagazineInfoEx) == 57, "extended archive information is 57 bytes");
#endif

/* Called for each record; returns 0 to stop. */
typedef uint8_t (*TMagazineCallback)(const uint8_t* record, TMagazineInfoEx* extended);

IO4710_API int32_t xCheckClearMagazine(int32_t kind);

IO4710_API int32_t ipcMGetInfo(io_handle_t h, int32_t address, int32_t kind, uint8_t* info15);
IO4710_API int32_t ipcMGetInfo2(io_handle_t h, int32_t address, int32_t kind, TMagazineInfoEx* extended);
IO4710_API int32_t ipcMGetInfoSize(io_handle_t h, int32_t address, int32_t kind, int32_t* count, int32_t* bytes);
IO4710_API int32_t ipcMGetClearLevel(io_handle_t h, int32_t address, int32_t kind, int32_t* level);

/* Reads every valid record into a buffer the library allocates; release it
 * with xFreeBuffer. */
IO4710_API int32_t ipcMRead(io_handle_t h, int32_t address, int32_t kind, uint8_t** buffer, TMagazineInfoEx* extended);
IO4710_API int32_t ipcMRead05(io_handle_t h, int32_t address, int32_t kind, uint8_t** buffer,
                              TMagazineInfoEx* extended);
IO4710_API int32_t ipcMReadWork(io_handle_t h, int32_t address, int32_t kind, TMagazineCallback callback,
                                TMagazineInfoEx* extended);
IO4710_API void xFreeBuffer(void* buffer);

/* Reading a long journal with a progress bar and a stop button. */
typedef uint8_t (*TMagazineRecordCallbackEx)(void* user, const uint8_t* record, TMagazineInfoEx* extended);
typedef void (*TMagazineProgressCallback)(void* user, uint32_t recordsRead, uint32_t recordsTotal);
typedef struct {
  void* user;                          /* handed to both callbacks */
  TMagazineRecordCallbackEx record;    /* each record, in order, as its chunk arrives; 0 stops (may be null) */
  TMagazineProgressCallback progress;  /* after each chunk (may be null) */
  const volatile int32_t* cancel;      /* non-zero stops before the next chunk (may be null); set it with an
                                          atomic store from another thread */
} TMagazineReadControl;

/* Reads every valid record chunk by chunk (at most IO_ARCHIVE_MAX_CHUNK bytes
 * each): after each chunk its records go to `record`, then `progress` is
 * called; `cancel` is checked before each chunk, so a stop takes effect
 * within one chunk. Nothing is kept: the records live only in the callback.
 * Returns 1 when every record was read (readStatus IO_READ_OK, or
 * IO_READ_NOTHING for an empty archive), 0 on failure (IO_READ_FAILED /
 * IO_READ_NOTHING) or when stopped (IO_READ_STOPPED, by the flag or a record
 * callback). */
IO4710_API int32_t ipcMReadControlled(io_handle_t h, int32_t address, int32_t kind,
                                      const TMagazineReadControl* control, TMagazineInfoEx* extended);

IO4710_API int32_t ipcMWrite(io_handle_t h, int32_t address, int32_t kind, const uint8_t* records, int32_t count);
IO4710_API int32_t ipcMGetCrash(io_handle_t h, int32_t address, int32_t first, int32_t count, uint8_t* buffer);
IO4710_API int32_t ipcMGetAccessFlesh(io_handle_t h, int32_t address, int32_t first, int32_t count, uint8_t* buffer);
IO4710_API int32_t ipcMGetFrames(io_handle_t h, int32_t address, int32_t first, int32_t count, uint8_t* buffer,
                                 int32_t size);

IO4710_API int32_t _ipcMClear(io_handle_t h, int32_t address, int32_t kind, uint32_t value);
IO4710_API int32_t ipcMClear(io_handle_t h, int32_t address, int32_t kind, uint32_t value);
IO4710_API int32_t ipcMClearAll(io_handle_t h, int32_t address, uint32_t value, int32_t* stoppedAt);
IO4710_API int32_t _ipcMTClear(io_handle_t h, int32_t address, int32_t kind);
IO4710_API int32_t ipcMTClear(io_handle_t h, int32_t address, int32_t kind);

#endif
