/* io4710 — frames, CRC, raw line I/O and error codes. */
#ifndef IO4710_FRAMES_H
#define IO4710_FRAMES_H

#include "api.h"

/* CRC-16 (polynomial 0x9EB3) with its two bytes exchanged: stored as a
 * little-endian 16-bit value it gives the line order. */
IO4710_API uint16_t _CalcCRC(const uint8_t* data, int32_t length);

IO4710_API int32_t _comSendData(io_handle_t handle, const uint8_t* data, int32_t length);
IO4710_API int32_t _comReadData(io_handle_t handle, uint8_t* buffer, int32_t length);

IO4710_API int32_t errGetLastError(void);
IO4710_API int32_t errClear(void);
IO4710_API const char* errGetTextError(int32_t code);
IO4710_API const char* errGetTextErrorOEM(int32_t code);

IO4710_API int32_t mdOutString(io_handle_t handle, const char* text, uint8_t* reply);
IO4710_API int32_t mdOutStringCR(io_handle_t handle, const char* text, uint8_t* reply);

#endif
