/* io4710 — timeconv (filled in with its operations). */
#ifndef IO4710_TIMECONV_H
#define IO4710_TIMECONV_H

#include "api.h"

#endif
