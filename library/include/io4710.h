/* io4710 — the device-link library: channels, frames, the command runner,
 * device identity, measurement decoding, time conversions, transducer
 * operations, archives and tariffs.
 * Every function returns 1 on success and 0 on failure unless its comment
 * says otherwise.
 * The headers compile as C99 and as C++11 or newer; the constexpr command
 * table of io4710/command_table.h (namespace io4710::commands) needs C++17. */
#ifndef IO4710_H
#define IO4710_H

#include "io4710/api.h"
#include "io4710/channels.h"
#include "io4710/frames.h"
#include "io4710/commands.h"
#include "io4710/command_table.h"
#include "io4710/identity.h"
#include "io4710/decode.h"
#include "io4710/timeconv.h"
#include "io4710/operations.h"
#include "io4710/archives.h"
#include "io4710/tariffs.h"
#include "io4710/modules.h"
#include "io4710/raw_port.h"
#include "io4710/printer_port.h"
#include "io4710/frame_trace.h"

#endif
