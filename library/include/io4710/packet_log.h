/* io4710 — the packet log's optional stamps. The packet log (IO_CFG_TRACE,
 * IO_CFG_TRACE_PATH) keeps its plain format unless they are asked for. */
#ifndef IO4710_PACKET_LOG_H
#define IO4710_PACKET_LOG_H

/* IO_CFG_TRACE's value with this bit set as well: each line of the packet
 * log starts with its monotonic time in seconds (microseconds, the clock of
 * TFrameRecord.timeUs) and ">" for a request sent or "<" for what came from
 * the line. */
#define IO_TRACE_STAMPS 2

#endif
