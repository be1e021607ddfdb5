/* io4710 — every frame on a line as it passes: the requests the runner sends
 * and the answers it reads, with what the runner concluded of each. A frame
 * view, a monitor or a test listens; the packet log goes on as it is. */
#ifndef IO4710_FRAME_TRACE_H
#define IO4710_FRAME_TRACE_H

#include "api.h"

/* Direction of a traced frame. */
#define IO_FRAME_OUT 1 /* a request the runner sent */
#define IO_FRAME_IN 2  /* bytes that came from the line */

/* What the runner concluded of a frame. */
#define IO_FRAME_GOOD 0
#define IO_FRAME_CRC 1          /* a packet's CRC did not match */
#define IO_FRAME_LENGTH 2       /* the length did not fit the request, or the answer stopped short */
#define IO_FRAME_ADDRESS 3      /* a good answer from another device, dropped */
#define IO_FRAME_TIMEOUT 4      /* no answer began within the time-out */
#define IO_FRAME_DISCARDED 5    /* bytes waited out before a request (a late answer) */
#define IO_FRAME_SEND_FAILED 6  /* the request did not go out whole */

typedef struct TFrameRecord {
  io_handle_t channel;
  int64_t timeUs;   /* monotonic microseconds */
  int32_t direction; /* IO_FRAME_OUT or IO_FRAME_IN */
  int32_t verdict;   /* IO_FRAME_* */
  int32_t address;   /* the request's address; of an answer, the address its header names (-1 none) */
  int32_t command;   /* the request's command; of an answer, the command of the request it answers */
  uint32_t sequence; /* the request's number: its answers carry the same */
  const uint8_t* bytes; /* the frame as on the line; secret bytes zeroed */
  int32_t length;
  uint32_t hidden;   /* bit i: byte i was a secret (a code, key or password, or the CRC that gives it away) */
} TFrameRecord;

typedef void (*TFrameCallback)(void* user, const TFrameRecord* record);

/* Installs the listener (NULL removes it). It is called on the exchanging
 * thread, once per frame, and must return quickly: queue, never block. With
 * no listener the runner pays one atomic load per frame. */
IO4710_API void xSetFrameCallback(TFrameCallback callback, void* user);

#endif
