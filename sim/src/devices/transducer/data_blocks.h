#pragma once
// The answer to command 7: the raw blocks chosen by the data mask, in
// ascending bit order, each in the size and layout this firmware uses.
#include <array>
#include <cstdint>

#include "devices/transducer/measurements.h"
#include "devices/transducer/transducer_model.h"
#include "line/bytes.h"

namespace morvell::sim::transducer {

namespace mask {
inline constexpr uint32_t PhaseA = 0x1, PhaseB = 0x2, PhaseC = 0x4;
inline constexpr uint32_t IntegratedA = 0x8, IntegratedB = 0x10, IntegratedC = 0x20;
inline constexpr uint32_t Energies = 0x40, Status = 0x80, Fixed = 0x100, Analog2 = 0x200;
inline constexpr uint32_t Timestamp = 0x400, Processors = 0x800, Setpoints = 0x1000, Sums = 0x2000;
inline constexpr uint32_t SecondFix = 0x4000, ZeroData = 0x8000, IntegratedZero = 0x10000;
inline constexpr uint32_t Means = 0x20000, IntegratedMeans = 0x40000, PowerFactors = 0x80000;
inline constexpr uint32_t Last = PowerFactors;
}  // namespace mask

// Telecontrol, telesignal and the registers the status block carries.
struct StatusRegisters {
  uint8_t telecontrol = 0;       // outputs 1..4 in bits 0..3
  uint8_t telesignal = 0;
  uint16_t activeSetpoints = 0;
  uint8_t telecontrolLatch = 0;  // cleared by command 7, parameter byte 8 bit 0
  uint8_t errorByte = 0;         // cleared by command 7, parameter byte 8 bit 1
  std::array<uint8_t, 2> processors{};
};

// What command 22 froze.
struct FixedData {
  uint32_t time = 0;
  std::array<PhaseValues, 3> phases{};
  std::array<uint32_t, 4> energies{};  // counters in 0.1 Wh (varh)
  uint16_t frequencyWord = 0;
  uint8_t telecontrol = 0, telesignal = 0;
};

struct DataSnapshot {
  std::array<PhaseValues, 3> instant{}, integrated{};
  Energies energies;
  uint16_t frequencyWord = 0;
  std::array<uint16_t, 2> analogWords{};
  StatusRegisters status;
  FixedData fixed;
  Bytes setpoints;  // the whole setpoint block of this firmware
  uint32_t stamp = 0;
  uint8_t fraction = 0;
};

// Bytes this firmware sends for one mask bit.
size_t blockSize(uint32_t bit, const ModelTraits& traits);
Bytes readData(uint32_t mask, const DataSnapshot& snapshot, const ModelTraits& traits);

void appendPhase(Bytes& out, const PhaseValues& v);

}  // namespace morvell::sim::transducer
