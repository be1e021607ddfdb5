/*
 * Binds the reference settings to stored keys and builds the context the reference code runs in.
 * Is33 holds only when the stored value is exactly 1, while AllowBestLimit holds for any nonzero
 * value. StoreLimits writes the voltage code and the current code. ProgramReferenceContext bundles
 * the settings by reference, the library's raw ports, the optional cancel flag, pauses through
 * FixedPause, and error boxes with an Ok button through the message service.
 */
#include "production/referencesetup.h"

#include "core/fixedpause.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "production/reference/rawreferenceport.h"

namespace morvell {

int TStoredReferenceSettings::Port() const { return settings::EnergyMonitorPort.Read(); }
int TStoredReferenceSettings::SpeedIndex() const { return settings::EnergyMonitorPortSpeed.Read(); }
bool TStoredReferenceSettings::Is33() const { return settings::AllowKV33Reference.Read() == 1; }
bool TStoredReferenceSettings::AllowBestLimit() const { return settings::regKVAllowBestLimit.Read() != 0; }

void TStoredReferenceSettings::StoreLimits(int voltageCode, int currentCode) {
  settings::VoltageLimit.Write(voltageCode);
  settings::CurrentLimit.Write(currentCode);
}

TReferenceContext ProgramReferenceContext(TReferenceSettings& settings, const std::atomic<bool>* cancel) {
  return TReferenceContext{
      settings, RawReferencePorts(), cancel, [](int ms) { FixedPause(ms); },
      [](const std::string& text, const std::string& caption) {
        Messages().SystemBox(QString::fromStdString(caption), QString::fromStdString(text), TBoxButtons::Ok,
                             TBoxIcon::Error);
      }};
}

}  // namespace morvell
