// The reference instruments as the program runs them: settings from the
// store, the port through the library, pauses through the fixed-pause seam
// and the message box through the message service (callers may be workers).
#pragma once

#include <atomic>

#include "production/reference/referencecontext.h"

namespace morvell {

class TStoredReferenceSettings final : public TReferenceSettings {
 public:
  int Port() const override;
  int SpeedIndex() const override;
  bool Is33() const override;
  bool AllowBestLimit() const override;
  void StoreLimits(int voltageCode, int currentCode) override;
};

// The context of one operation; `settings` must outlive it.
TReferenceContext ProgramReferenceContext(TReferenceSettings& settings, const std::atomic<bool>* cancel = nullptr);

}  // namespace morvell
