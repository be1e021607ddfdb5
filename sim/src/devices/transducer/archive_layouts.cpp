// Journal layouts that differ by variant. Variant 0x18 keeps the energy of
// every tariff of a day (month, year) in one record: the date (year, month,
// day; day 1 for months and years), then four 32-bit energies per tariff,
// as many tariffs as the configuration's byte 5 counts (at least one).
#include <algorithm>
#include <chrono>

#include "devices/transducer/archives.h"

namespace morvell::sim::transducer {
namespace {

constexpr uint8_t kVariantAllTariffs = 0x18;
constexpr size_t kDateBytes = 3, kTariffBytes = 16;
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

}  // namespace

void ArchiveStore::fitToVariant(uint8_t variant, uint8_t tariffs, DeviceClock::Clock::time_point end,
                                const DeviceTime& now) {
  if (variant != kVariantAllTariffs) return;
  allTariffs_ = std::clamp<uint8_t>(tariffs, 1, kMaxTariffs);
  const auto size = static_cast<uint8_t>(kDateBytes + kTariffBytes * allTariffs_);
  for (const EnergyJournal& j : kEnergyJournals) {
    const Archive* a = find(j.kind);
    if (!a || a->recordSize() == size) continue;
    reshape(j.kind, size, a->capacity(), now);
    fill(j.kind, j.startRecords, end);
  }
}

void ArchiveStore::fillAllTariffs(Archive& a, uint8_t kind, uint16_t count, DeviceClock::Clock::time_point end) {
  const auto* journal = std::find_if(std::begin(kEnergyJournals), std::end(kEnergyJournals),
                                     [kind](const EnergyJournal& j) { return j.kind == kind; });
  const size_t tariffs = std::min<size_t>(allTariffs_, (a.recordSize() - kDateBytes) / kTariffBytes);
  for (uint16_t i = 0; i < count; ++i) {
    Bytes r(a.recordSize(), 0);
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
