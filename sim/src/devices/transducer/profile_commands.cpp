// The transducer's profile journal commands: 48 writes the configuration
// (two parts), 49 reads it, 50 and 51 start and stop the recording.
#include "devices/transducer/transducer.h"

namespace morvell::sim::transducer {
namespace {

constexpr uint8_t kWriteProfile = 48, kReadProfile = 49, kStartProfile = 50, kStopProfile = 51;
constexpr uint8_t kProfiles = 16;

}  // namespace

void Transducer::fitProfileJournal() {
  const Archive* a = archives_.find(kProfiles);
  if (!a || a->recordSize() == profiles_.recordSize()) return;
  archives_.reshape(kProfiles, profiles_.recordSize(), a->capacity(), clock_.timeAt(DeviceClock::Clock::now()));
}

std::optional<Bytes> Transducer::profileRequest(const Request& r, const DeviceContext&) {
  switch (r.command) {
    case kWriteProfile:
      if (profiles_.write(r)) fitProfileJournal();
      return std::nullopt;
    case kReadProfile:
      return profiles_.answer();
    case kStartProfile:
      profiles_.recording = true;
      return std::nullopt;
    case kStopProfile:
      profiles_.recording = false;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace morvell::sim::transducer
