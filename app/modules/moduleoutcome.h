// The engine contract as the module folder uses it (core/enginecontext.h),
// and the rule for a number typed into a module window's edit.
#pragma once

#include "core/enginecontext.h"

namespace morvell {

// A number typed into an edit, truncated toward zero and taken as the nearer
// limit outside low..high.
long long TruncatedField(double value, long long low, long long high);

}  // namespace morvell
