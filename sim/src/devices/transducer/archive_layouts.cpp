// Journal layouts that differ by variant. Variant 0x18, and variant 0x17
// from version 10, keep the energy of every tariff of a day (month, year) in
// one record: the date (year, month, day; day 1 for months and years), then
// four 32-bit energies per tariff, as many tariffs as the configuration's
// byte 5 counts (at least one); the older firmwares a 20-byte record per
// tariff (date, tariff number, four energies).
// Variants 0x05 and 0x21 stamp their events and power on/off records with
// seconds since 2000 and close each with a checksum byte, 0xFF XOR the
// 8-bit sum of the bytes before it: events of 13 bytes (code, stamp, 1/256 s,
// telecontrol, telesignal, data word, raw frequency, checksum), power
// on/off of 9 (off stamp, on stamp, checksum).
#include <algorithm>
#include <chrono>

#include "devices/transducer/archives.h"

namespace morvell::sim::transducer {
namespace {

constexpr uint8_t kVariantAllTariffs = 0x18;
constexpr uint8_t kVariantAllTariffsFrom10 = 0x17, kAllTariffsVersion = 10;
constexpr uint8_t kStampVariants[] = {0x05, 0x21};
constexpr uint8_t kEvents = 4, kPowerOnOff = 14;
constexpr uint8_t kStampEventSize = 13, kStampSwitchSize = 9;
constexpr uint16_t kStartEvents = 20, kStartSwitches = 3;
constexpr size_t kDateBytes = 3, kTariffBytes = 16, kTariffRecordSize = 20;
constexpr uint8_t kMaxTariffs = 12;

struct EnergyJournal {
  uint8_t kind;
  uint16_t startRecords;
  std::chrono::hours step;
};
constexpr EnergyJournal kEnergyJournals[] = {{9, 30, std::chrono::hours(24)},
                                             {10, 12, std::chrono::hours(24 * 30)},
                                             {11, 3, std::chrono::hours(24 * 365)},
                                             {12, 3, std::chrono::hours(24 * 365)}};

void putStamp(Bytes& r, size_t at, uint32_t stamp) {
  for (size_t b = 0; b < 4; ++b) r[at + b] = static_cast<uint8_t>(stamp >> (8 * b));
}

void closeWithChecksum(Bytes& r) {
  uint8_t sum = 0;
  for (size_t i = 0; i + 1 < r.size(); ++i) sum = static_cast<uint8_t>(sum + r[i]);
  r.back() = static_cast<uint8_t>(0xFF ^ sum);
}

bool keepsAllTariffs(uint8_t variant, uint8_t version) {
  return variant == kVariantAllTariffs || (variant == kVariantAllTariffsFrom10 && version >= kAllTariffsVersion);
}

}  // namespace

void ArchiveStore::fitToVariant(uint8_t variant, uint8_t version, uint8_t tariffs, const DeviceClock& clock,
                                DeviceClock::Clock::time_point host) {
  const DeviceTime now = clock.timeAt(host);
  if (std::find(std::begin(kStampVariants), std::end(kStampVariants), variant) != std::end(kStampVariants)) {
    if (const Archive* a = find(kEvents); a && a->recordSize() != kStampEventSize) {
      reshape(kEvents, kStampEventSize, a->capacity(), now);
      Archive& events = *find(kEvents);
      for (uint16_t i = 0; i < kStartEvents; ++i) {  // an hour apart, the last one now
        const auto at = host - std::chrono::hours(kStartEvents - 1 - i);
        Bytes r(kStampEventSize, 0);
        r[0] = static_cast<uint8_t>(1 + i % 13);
        putStamp(r, 1, clock.stamp2000(at));
        r[5] = clock.fraction(at);
        r[6] = static_cast<uint8_t>(i & 0x0F);
        r[7] = static_cast<uint8_t>(i >> 1);
        r[8] = static_cast<uint8_t>(100 + i);
        setU16(&r[10], frequencyWord_);  // 50 Hz in the device's scale
        closeWithChecksum(r);
        events.append(r.data());
      }
    }
    if (const Archive* a = find(kPowerOnOff); a && a->recordSize() != kStampSwitchSize) {
      reshape(kPowerOnOff, kStampSwitchSize, a->capacity(), now);
      Archive& switches = *find(kPowerOnOff);
      for (uint16_t i = 0; i < kStartSwitches; ++i) {  // a week apart, on again a minute later
        const auto off = host - std::chrono::hours(24 * 7) * (kStartSwitches - 1 - i);
        Bytes r(kStampSwitchSize, 0);
        putStamp(r, 0, clock.stamp2000(off));
        putStamp(r, 4, clock.stamp2000(off + std::chrono::minutes(1)));
        closeWithChecksum(r);
        switches.append(r.data());
      }
    }
  }
  fitEnergyJournals(keepsAllTariffs(variant, version) ? std::clamp<uint8_t>(tariffs, 1, kMaxTariffs) : 0, clock, host);
}

// Remakes the energy journals with their starting records when the number of
// tariffs a record holds changes (0: a record per tariff). A store the seed
// shaped after the identity keeps its shape until the layout changes again.
void ArchiveStore::fitEnergyJournals(uint8_t allTariffs, const DeviceClock& clock,
                                     DeviceClock::Clock::time_point host) {
  if (allTariffs == allTariffs_) return;
  allTariffs_ = allTariffs;
  const DeviceTime now = clock.timeAt(host);
  const auto end = clock.now(host);
  const auto size = static_cast<uint8_t>(allTariffs ? kDateBytes + kTariffBytes * allTariffs : kTariffRecordSize);
  for (const EnergyJournal& j : kEnergyJournals) {
    const Archive* a = find(j.kind);
    if (!a) continue;
    reshape(j.kind, size, a->capacity(), now);
    fill(j.kind, j.startRecords, end);
  }
}

void ArchiveStore::fillAllTariffs(Archive& a, uint8_t kind, uint16_t count, DeviceClock::Clock::time_point end) {
  const auto* journal = std::find_if(std::begin(kEnergyJournals), std::end(kEnergyJournals),
                                     [kind](const EnergyJournal& j) { return j.kind == kind; });
  // A store given another shape by the seed takes what fits.
  const size_t size = a.recordSize();
  const size_t tariffs = size >= kDateBytes ? std::min<size_t>(allTariffs_, (size - kDateBytes) / kTariffBytes) : 0;
  for (uint16_t i = 0; i < count; ++i) {
    Bytes r(std::max(size, kDateBytes), 0);
    const DeviceTime t = DeviceClock::encode(end - journal->step * (count - 1 - i));
    r[0] = t[0];
    r[1] = t[1];
    r[2] = kind == 9 ? t[2] : 1;
    for (size_t tariff = 0; tariff < tariffs; ++tariff)
      for (size_t v = 0; v < 4; ++v) {
        const uint32_t value = 12000u * (i + 1u) * static_cast<uint32_t>(tariff + 1) / static_cast<uint32_t>(v + 1);
        for (size_t b = 0; b < 4; ++b)
          r[kDateBytes + kTariffBytes * tariff + 4 * v + b] = static_cast<uint8_t>(value >> (8 * b));
      }
    a.append(r.data());
  }
}

}  // namespace morvell::sim::transducer
