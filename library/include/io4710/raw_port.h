/* io4710 — a raw serial port for instruments that speak their own protocol
 * (the reference instruments): no frames, no channel table entry, no lock.
 * The port is the COM number of the library's port map and enable flags,
 * opened exclusively like a channel's port, as raw 8N1 with RTS raised. */
#ifndef IO4710_RAW_PORT_H
#define IO4710_RAW_PORT_H

#include "api.h"

/* Opens COM `port` (1..30) at `speed`; -1 on failure (comGetLastOpenError:
 * 2 not found, 5 busy or denied; an out-of-range or disabled port: -1 with
 * last error 6). Close it with rawPortClose. */
IO4710_API io_handle_t rawPortOpen(int32_t port, uint32_t speed);
IO4710_API int32_t rawPortClose(io_handle_t h);
IO4710_API int32_t rawPortSetSpeed(io_handle_t h, uint32_t speed);
/* RTS on (non-zero) or off. */
IO4710_API int32_t rawPortSetRts(io_handle_t h, int32_t on);
/* RTS/CTS hardware flow control (the instrument's handshake) on or off. */
IO4710_API int32_t rawPortSetHandshake(io_handle_t h, int32_t on);
/* Discards what was received and not read and what was not sent yet. */
IO4710_API int32_t rawPortPurge(io_handle_t h);
/* Line errors since the last call (bits as in comGetStatIO's line error
 * mask) into `*errors` (may be null), and clears them. */
IO4710_API int32_t rawPortClearErrors(io_handle_t h, uint32_t* errors);
/* Writes `length` bytes; returns how many went out (-1 for a handle that is
 * not a raw port). */
IO4710_API int32_t rawPortWrite(io_handle_t h, const uint8_t* data, int32_t length);
/* Reads up to `length` bytes, returning once all came or after `timeoutMs`;
 * returns how many came (-1 for a handle that is not a raw port). */
IO4710_API int32_t rawPortRead(io_handle_t h, uint8_t* buffer, int32_t length, int32_t timeoutMs);

#endif
