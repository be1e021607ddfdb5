#pragma once
// What a transducer is: the fields of its identity answer, and the properties
// of its firmware that follow from model code, variant and program version
// (nominal inputs, block sizes of the data read, setpoint block shape, how
// frequency and analog currents are counted).
#include <cstdint>

#include "line/bytes.h"

namespace morvell::sim::transducer {

inline constexpr uint16_t kModel4710 = 0x4710;
inline constexpr uint16_t kModel0517 = 0x0517;

struct Identity {
  uint16_t model = kModel4710;
  uint8_t variant = 0x17;
  uint8_t version = 23;
  uint8_t inputType = 5;   // 1..6: phases and nominal voltage and current
  uint8_t supplyKind = 1;  // 1: 220 V, 2: 100 V, 3: 24 V
  uint8_t analogKind = 0;  // 0: 5 mA inputs, 1: 20 mA inputs
  bool curve = false;      // load-curve recording present
  uint8_t subModel = 0;    // hardware sub-model, 0..15
  uint32_t serial = 1;     // 24 bits travel; short-serial firmware ignores the top byte

  // The 10 bytes of the answer to command 8.
  Bytes answer() const;
};

struct Nominal {
  int phases;      // 1, 2 or 3
  double voltage;  // V per phase
  double current;  // A
};

class ModelTraits {
 public:
  explicit ModelTraits(const Identity& id) : id_(id) {}

  Nominal nominal() const;
  // Bytes of the device-timestamp block (mask bit 0x400): 4 or 5.
  size_t timestampSize() const;
  // Summed powers (mask bit 0x2000) as 24-bit values (else 16-bit).
  bool wideSums() const;
  // The unit the summed and apparent powers count: 0.01 W (else 0.1 W).
  bool centiwattSums() const;
  // 1, 2 or 3; 0 for firmware without setpoints.
  int setpointType() const;
  size_t setpointSize() const;
  // Firmware that keeps sixteen freely typed setting records and telecontrol
  // logic records (commands 18 whole, 28, 46) instead of the setpoint block.
  bool settingRecords() const {
    return (id_.model == kModel4710 && (id_.variant == 0x18 || id_.variant == 0x05 || id_.variant == 0x06)) || is0517();
  }
  // Sizes of the setpoint parts, in the order command 18 writes them.
  std::vector<size_t> setpointParts() const;
  // The frequency word of the status block for a frequency in Hz.
  uint16_t frequencyWord(double hz) const;
  // Samples per second of the firmware that tunes its phase delay (the
  // profile constant of the identity); 0 for firmware without phase tuning.
  double samplingRate() const;
  bool phaseTuning() const { return samplingRate() != 0; }
  // Firmware that counts the frequency as a period: its frequency
  // coefficient divides the frequency measured instead of multiplying it.
  bool periodFrequency() const;
  // The raw word of an analog input carrying `mA`.
  uint16_t analogWord(double mA) const;
  // Firmware that keeps 24-bit serial numbers (identity byte 7) and takes the
  // long form of the identity write.
  bool longSerial() const {
    const bool m4710 = id_.model == kModel4710;
    return (m4710 && id_.variant == 0x18) || id_.variant == 0x06 || id_.variant == 0x05 || is0517() ||
           (m4710 && id_.variant == 0x17 && id_.version >= 22) || (id_.variant == 0x04 && id_.version >= 22);
  }

 private:
  bool is(uint8_t variant, int minVersion = 0) const { return id_.variant == variant && id_.version >= minVersion; }
  bool is0517() const { return id_.model == kModel0517 && id_.variant == 0x21; }
  Identity id_;
};

}  // namespace morvell::sim::transducer
