#pragma once
// A simulated Energomonitor reference instrument on a line of its own. It
// reads the stand exactly and answers in the layouts of its flavour:
//   3.1-kind1  command 3: D (2364 data bytes); 4 without data: 2364 bytes;
//              4 with a u16: C
//   3.1-kind2  command 3: F (936); 4 without data: 936; 4 with a u16: E
//   3.3        command 3: B (936); 4 without data: 936; 4 with a u16: A
// Command 2 (current code, voltage code) stores the range codes.
// Seed section [energomonitor]: line, speed, flavour, turnaround_ms, fault.
// Faults (`fault = <kind> [once|always]`): error-answer (02 FF), wrong-sync,
// crc, silence, long-length (L beyond the data), short-data.
#include <memory>
#include <mutex>
#include <optional>

#include "instruments/instrument_frames.h"
#include "line/frame_peer.h"
#include "stand/stand.h"

namespace morvell::sim {

enum class EnergomonitorFlavour { Kind1, Kind2, V33 };
enum class InstrumentFault { ErrorAnswer, WrongSync, Crc, Silence, LongLength, ShortData };

class Energomonitor final : public FramePeer {
 public:
  explicit Energomonitor(std::shared_ptr<Stand> stand);

  std::string_view kind() const override { return "energomonitor"; }
  uint32_t speed() const override;
  std::vector<PeerExchange> feed(std::span<const uint8_t> bytes, std::chrono::steady_clock::time_point now) override;
  bool configure(std::string_view key, std::string_view value, std::string& error) override;
  std::string describe() const override;
  std::vector<std::string> show() const override;
  std::vector<std::pair<std::string, std::string>> seedEntries() const override;

  EnergomonitorFlavour flavour() const;
  // The range codes command 2 stored (current, voltage); none before the first.
  std::optional<std::pair<uint16_t, uint16_t>> rangeCodes() const;

 private:
  struct FaultRule {
    InstrumentFault kind;
    bool always = false;
  };

  // The answer's data for a request; none for a command it does not know.
  std::optional<Bytes> answer(const InstrumentRequest& request);
  std::optional<Transmission> shaped(std::optional<Bytes> data);

  std::shared_ptr<Stand> stand_;
  mutable std::mutex mutex_;
  InstrumentFrameCutter cutter_;
  EnergomonitorFlavour flavour_ = EnergomonitorFlavour::V33;
  uint32_t speed_ = 9600;
  std::chrono::microseconds turnaround_{0};
  std::optional<std::pair<uint16_t, uint16_t>> codes_;
  std::vector<FaultRule> faults_;
};

}  // namespace morvell::sim
