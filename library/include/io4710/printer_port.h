/* io4710 — the printer port's status register (the bench clock measurement
 * watches a clock signal on one of its status lines). Read through the
 * parallel port driver (Linux ppdev, /dev/parport0 for LPT1); where the
 * machine has no parallel port the reads fail with IO_ERR_NO_PRINTER_PORT,
 * so a window can say so instead of waiting for edges that never come. */
#ifndef IO4710_PRINTER_PORT_H
#define IO4710_PRINTER_PORT_H

#include "api.h"

/* Error code (errGetLastError) when the printer port cannot be read. */
#define IO_ERR_NO_PRINTER_PORT 7

/* Status port addresses of LPT1..LPT3 as the original platform knew them;
 * portDirectRead of these reads the status register. */
#define IO_LPT1_STATUS 0x379
#define IO_LPT2_STATUS 0x279
#define IO_LPT3_STATUS 0x3BD

/* Reads the status register of LPT `lpt` (1..3) into `*status`. The port is
 * claimed at the first read and kept until printerStatusClose. 0 on failure:
 * last error 6 for an argument out of range, IO_ERR_NO_PRINTER_PORT when
 * the port does not exist or cannot be claimed. */
IO4710_API int32_t printerStatusRead(int32_t lpt, uint8_t* status);
/* Releases the port claimed by printerStatusRead. */
IO4710_API int32_t printerStatusClose(int32_t lpt);

#endif
