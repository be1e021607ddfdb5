/* io4710 — decode (filled in with its operations). */
#ifndef IO4710_DECODE_H
#define IO4710_DECODE_H

#include "api.h"

#endif
