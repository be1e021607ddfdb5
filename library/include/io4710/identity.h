/* io4710 — identity (filled in with its operations). */
#ifndef IO4710_IDENTITY_H
#define IO4710_IDENTITY_H

#include "api.h"

#endif
