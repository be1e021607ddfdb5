/* io4710 — I/O module operations (filled in with its operations). */
#ifndef IO4710_MODULES_H
#define IO4710_MODULES_H

#include "api.h"

#endif
