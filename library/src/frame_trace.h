#pragma once
// The frame listener's side of the runner: requests as they go out, and the
// bytes of each answer gathered while it is read, handed over once the
// runner has judged it. Nothing is gathered while nobody listens.
#include <cstddef>
#include <cstdint>

#include "channel_table.h"
#include "io4710/frame_trace.h"

namespace io4710 {

bool frameListenerOn();

// A request frame handed to the line (or that did not go out whole).
void traceRequestFrame(const ChannelRef& c, const uint8_t* frame, size_t length, bool sent);

// Gathering one answer on this thread: begin, the bytes as they come and the
// reader's verdict, then the runner's emit.
void answerBegin();
void answerBytes(const uint8_t* data, size_t length);
void answerVerdict(int32_t verdict);  // the first verdict other than good stands
void answerResponder(uint16_t address);
// Hands the gathered answer to the listener; `verdict` >= 0 overrides the
// reader's (a good answer from another device). Bytes or not, a time-out is
// told as IO_FRAME_TIMEOUT when nothing came.
void answerEmit(const ChannelRef& c, int32_t verdict = -1);

// Bytes waited out before a request to `address`.
void traceDiscarded(const ChannelRef& c, uint16_t address, const uint8_t* data, size_t length);

}  // namespace io4710
