/*
 * Carries out the three operations adjustment needs: telling the instrument's kind, reading its
 * values and selecting its ranges. Each call builds a fresh device from the context's port
 * factory. It opens that device from the stored settings with the caller's stop flag before
 * exchanging anything. The 3.3 or 3.1 choice always comes from the settings. A 3.1's kind comes
 * from the data length its device reports to the kind query.
 */
#include "referencereadings.h"

#include <memory>
#include <string>

#include "core/littleendian.h"
#include "energymonitor.h"
#include "referenceerror.h"
#include "referenceranges.h"
#include "referencetexts.h"

namespace morvell {

using namespace referencetexts;

namespace {

// Command code of the range selection request.
constexpr uint8_t kSetRanges = 2;
constexpr int kRangeSwitchMs = 300;
// A kind-query answer carrying exactly this many data bytes marks a kind 1 instrument. Any other
// length means kind 2.
constexpr size_t kLongData = 2364;
// The answer to a range selection carries a status at most.
constexpr size_t kStatusData = 16;

}  // namespace

// A 3.3 is answered from the settings alone, with no port opened.
int QueryReferenceKind(TReferenceContext& context) {
  if (context.settings.Is33()) return 3;
  TEnergyMonitor31Device device(context.ports);
  device.OpenFromSettings(context.settings, context.cancel);
  return device.QueryDataLength() == kLongData ? 1 : 2;
}

// The single query returns 1, 2 or 3, so the first try that raises nothing ends the loop.
int QueryReferenceKind(TReferenceContext& context, int tries) {
  for (int i = 0; i < tries; ++i) {
    try {
      if (const int kind = QueryReferenceKind(context); kind != 0) return kind;
    } catch (const TReferenceError&) {
      // An error raised after the stop flag was set is passed on rather than retried, so a stop is
      // not turned into kind 0.
      if (context.cancel != nullptr && context.cancel->load()) throw;
    }
  }
  return 0;
}

TReferenceValues ReadReferenceValues(TReferenceContext& context, int kind, int mode) {
  if (context.settings.Is33()) {
    TEnergyMonitor33Device device(context.ports);
    device.OpenFromSettings(context.settings, context.cancel);
    device.ReadAll();
    return device.Values();
  }
  // Kind 0 costs one more opening and a command 4 exchange before the reading itself.
  if (kind == 0) kind = QueryReferenceKind(context);
  TEnergyMonitor31Device device(context.ports);
  device.OpenFromSettings(context.settings, context.cancel);
  if (kind == 1) {
    device.ReadAllLong();
  } else if (kind == 2) {
    switch (mode) {
      case 1:
        device.ReadWithParameter(0);
        device.ReadAll31();
        device.ReadAll31();
        break;
      case 2:
        device.ReadAll31();
        device.ReadAll31();
        break;
      case 3:
        device.ReadAll31();
        break;
      default:
        // Other modes read nothing, and the values come back as the device holds them.
        break;
    }
  } else {
    throw TReferenceError(kUnknownKind);
  }
  return device.Values();
}

void SetReferenceRanges(TReferenceContext& context, double current, double voltage) {
  if (!context.settings.AllowBestLimit()) return;
  int voltageCode = 0;
  int currentCode = 0;
  const bool is33 = context.settings.Is33();
  if (is33) {
    voltageCode = ReferenceRangeCode(TRangeTable::Voltage33, voltage);
  } else {
    const int kind = QueryReferenceKind(context, 2);
    if (kind == 0 || kind > 2) {
      // The kind is appended as a number, e.g. the box text ends in "0" when neither try answered.
      if (context.box) context.box(kKindBox + std::to_string(kind), kKindBoxCaption);
      return;
    }
    voltageCode = ReferenceRangeCode(TRangeTable::Voltage31, voltage);
    currentCode = ReferenceRangeCode(TRangeTable::Current31, current);
  }
  // The codes are stored before the request is sent, so they stay stored even if the exchange
  // below raises.
  context.settings.StoreLimits(voltageCode, currentCode);

  // A 3.3 device is held through the 3.1 device type, so one exchange path serves both.
  std::unique_ptr<TEnergyMonitor31Device> device;
  if (is33)
    device = std::make_unique<TEnergyMonitor33Device>(context.ports);
  else
    device = std::make_unique<TEnergyMonitor31Device>(context.ports);
  device->OpenFromSettings(context.settings, context.cancel);
  TExchangeDiziDevice::TBytes data(4);
  // The four data bytes are current then voltage, each little-endian 16-bit. Current 4 and voltage
  // 2 give 04 00 02 00.
  StoreLe16(&data[0], static_cast<uint32_t>(currentCode));
  StoreLe16(&data[2], static_cast<uint32_t>(voltageCode));
  device->Exchange(kSetRanges, data, TExchangeDiziDevice::kAttempts, kStatusData);
  // The pause follows the answer; a context without a pause function skips the wait.
  if (context.pause) context.pause(kRangeSwitchMs);
}

}  // namespace morvell
