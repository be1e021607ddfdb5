/* io4710 — common definitions of the exported C interface. */
#ifndef IO4710_API_H
#define IO4710_API_H

#include <stdint.h>

#ifdef __cplusplus
#define IO4710_EXTERN_C extern "C"
#else
#define IO4710_EXTERN_C
#endif

#if defined(IO4710_BUILDING)
#define IO4710_API IO4710_EXTERN_C __attribute__((visibility("default")))
#else
#define IO4710_API IO4710_EXTERN_C
#endif

/* A channel handle issued by the library; -1 means no channel. */
typedef int32_t io_handle_t;
#define IO4710_NO_CHANNEL ((io_handle_t)-1)

#endif
