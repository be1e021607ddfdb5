// What adjustment and accuracy checks ask of the reference instrument: its
// kind, its values, its ranges. Errors are raised as TReferenceError; the
// caller shows them.
#pragma once

#include "referencecontext.h"
#include "referencevalues.h"

namespace morvell {

// 3 for a 3.3 (by the settings), else the 3.1's kind by its answer to the
// kind query: 1 for the long frame, 2 for any other.
int QueryReferenceKind(TReferenceContext& context);
// As above in up to `tries` tries: a try's error is passed over; 0 when no
// try gave a kind.
int QueryReferenceKind(TReferenceContext& context, int tries);

// Reads the instrument: a 3.3 reads all; a 3.1 of kind 1 the long frame; of
// kind 2 by `mode` (1: the short layout, then all twice; 2: all twice; 3: all
// once; other modes: nothing). Kind 0 is asked first.
TReferenceValues ReadReferenceValues(TReferenceContext& context, int kind, int mode);

// Selects the ranges for `current` (A) and `voltage` (V), stores their codes
// and waits for the instrument to switch. Nothing when the settings forbid
// it; a 3.1 whose kind cannot be told gets a message box and no change.
void SetReferenceRanges(TReferenceContext& context, double current, double voltage);

}  // namespace morvell
