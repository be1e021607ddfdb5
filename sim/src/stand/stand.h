#pragma once
// The test stand every line of a simulator shares: per phase the true
// current, voltage and angle (degrees, voltage to current), and the
// frequency. Reference instruments read it exactly; transducers through
// their coefficients and hidden errors.
#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvell::sim {

struct StandPhase {
  double current = 0;      // A
  double voltage = 57.7;   // V
  double angle = 0;        // degrees
};

struct StandState {
  std::array<StandPhase, 3> phases{};
  double frequency = 50;  // Hz
};

class Stand {
 public:
  StandState state() const;
  void setState(const StandState& state);

  // One setting, as the seed's [stand] section and the control command take
  // it: I, U and angle set every phase, IA/IB/IC, UA/UB/UC and
  // angleA/angleB/angleC one phase, f the frequency. Values outside the
  // stand's ranges are refused (false, with why).
  bool set(std::string_view key, std::string_view value, std::string& error);
  // Several "key=value" words in one text ("I=5 U=57.7 angle=60 f=50"); all or nothing.
  bool setAll(std::string_view assignments, std::string& error);

  std::vector<std::string> show() const;
  std::vector<std::pair<std::string, std::string>> seedEntries() const;

 private:
  mutable std::mutex mutex_;
  StandState state_;
};

}  // namespace morvell::sim
