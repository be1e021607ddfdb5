#pragma once
// A transducer whose firmware will not take one line speed: command 21 for
// that rate is heard and ignored, the device stays at the speed it had.
// Seed section [speed-refusing-transducer]; key `refuse_speed` (default 57600).
#include <memory>

#include "devices/transducer/transducer.h"

namespace morvell::sim::speedrefusing {

class SpeedRefusingTransducer : public transducer::Transducer {
 public:
  bool configure(std::string_view key, std::string_view value, std::string& error) override;
  std::string_view seedSection() const override { return "speed-refusing-transducer"; }
  std::vector<std::pair<std::string, std::string>> seedEntries() const override {
    auto out = Transducer::seedEntries();
    out.emplace_back("refuse_speed", std::to_string(refused_));
    return out;
  }

 protected:
  std::optional<Bytes> handle(const CommandEntry& rule, const Request& r, const DeviceContext& ctx) override;
  std::string details() const override;

 private:
  uint32_t refused_ = 57600;
};

std::unique_ptr<Device> makeSpeedRefusingTransducer();

}  // namespace morvell::sim::speedrefusing
