/*
 * Implements the transducer's command handlers over its shared state. Most handlers either decode
 * parameter bytes into a member and answer nothing, or copy a member back as the answer. snapshot
 * gathers the measured or stand readings with the status and clock for command 7 and for fixation.
 * expireOutputs switches telecontrol outputs off once their hold time passes. setIdentity rebuilds
 * the measurements for the new nominal values, keeping the working point and energies.
 */
#include "devices/transducer/transducer.h"

#include <algorithm>
#include <cstdio>

#include "devices/transducer/fault_curve.h"
#include "devices/transducer/precise_data.h"


namespace morvell::sim::transducer {
// Codes 1..5 run down from 19200 to 1200 baud, and 0x11..0x13 give the faster rates. Code 0 and
// any unknown code give 0, which setLineSpeed ignores.
uint32_t baudFromSpeedCode(uint8_t code) {
  switch (code) {
    case 5: return 1200;
    case 4: return 2400;
    case 3: return 4800;
    case 2: return 9600;
    case 1: return 19200;
    case 0x11: return 38400;
    case 0x12: return 57600;
    case 0x13: return 115200;
    default: return 0;
  }
}

// The measurements start from the default identity's nominal values; the setpoints are sized for
// that identity.
Transducer::Transducer() : measurements_(ModelTraits(identity_).nominal(), WorkingPoint{}) {
  setpoints_.assign(traits().setpointSize(), 0);
  fitArchives();  // the journal layouts of the default identity
  // The callback reads the traits and working point when each record is made, so records follow
  // later identity or load changes. Nominal 5 A at load 0.5 gives a 2.5 A level.
  archives_.setProfileRecords([this](uint32_t i, uint32_t count, DeviceClock::Clock::time_point end) {
    const Nominal nominal = traits().nominal();
    ProfileLevels levels;
    levels.voltage = nominal.voltage;
    levels.current = nominal.current * measurements_.point().load;
    levels.powerFactor = measurements_.point().powerFactor;
    levels.frequencyWord = [this](double hz) { return traits().frequencyWord(hz); };
    return profiles_.record(i, count, end, levels);
  });
  // Runs after fitArchives; it reshapes only a profile journal that already exists.
  fitProfileJournal();
}

void Transducer::setIdentity(const Identity& id) {
  // identity_ must change first, because traits() reads it. The energies are carried into the
  // rebuilt measurements.
  identity_ = id;
  Measurements moved(traits().nominal(), measurements_.point());
  moved.energies() = measurements_.energies();
  measurements_ = moved;
  // Setpoint bytes that are kept stay as they were; new ones are zero.
  setpoints_.resize(traits().setpointSize(), 0);
}

std::string Transducer::details() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, ", model %04X variant %02X version %u serial %u", identity_.model, identity_.variant,
                identity_.version, identity_.serial);
  return buf;
}

DataSnapshot Transducer::snapshot(std::chrono::system_clock::time_point host, Measurements::Clock::time_point t) {
  const ModelTraits tr = traits();
  // Expiring first makes the telecontrol status in the snapshot current as of host.
  expireOutputs(host);
  DataSnapshot s;
  s.instant = measurements_.phases(t);
  s.integrated = measurements_.integratedPhases();
  s.energies = measurements_.advance(t);
  s.frequencyWord = tr.frequencyWord(measurements_.frequency(t));
  // Stand readings replace both phase sets and the frequency word. The energies still come from
  // the measurements.
  if (const auto stand = standReadings()) {
    s.instant = s.integrated = stand->phases;
    s.frequencyWord = tr.frequencyWord(stand->frequency);
  }
  s.analogWords = {tr.analogWord(measurements_.point().analog[0]), tr.analogWord(measurements_.point().analog[1])};
  s.status = status_;
  s.fixed = fixed_;
  s.setpoints = setpoints_;
  s.stamp = clock_.stamp2000(host);
  s.fraction = clock_.fraction(host);
  return s;
}

std::optional<Bytes> Transducer::readData(const Request& r, const DeviceContext& ctx) {
  Bytes data = transducer::readData(r.u32(0), snapshot(ctx.now, Measurements::Clock::now()), traits());
  // The bits are cleared after the data is built, so this answer still carries the values. Bit 0
  // clears the telecontrol latch and bit 1 the error byte.
  if (r.u8(8) & 0x01) status_.telecontrolLatch = 0;
  if (r.u8(8) & 0x02) status_.errorByte = 0;
  return data;
}

std::optional<Bytes> Transducer::readPreciseData(const Request& r, const DeviceContext&) {
  const auto stand = standReadings();
  return preciseData(r.u8(0), stand ? stand->phases : measurements_.phases(Measurements::Clock::now()));
}

void Transducer::fixData(uint32_t time, const DeviceContext& ctx) {
  const DataSnapshot s = snapshot(ctx.now, Measurements::Clock::now());
  // A time of 0 takes the device clock's stamp.
  fixed_.time = time ? time : s.stamp;
  fixed_.phases = s.instant;
  // Counts are in 0.1 Wh, truncated: 12.34 Wh gives 123.
  auto count = [](double wh) { return static_cast<uint32_t>(wh * 10); };
  fixed_.energies = {count(s.energies.activeConsumed), count(s.energies.activeReturned),
                     count(s.energies.reactiveInductive), count(s.energies.reactiveCapacitive)};
  fixed_.frequencyWord = s.frequencyWord;
  fixed_.telecontrol = status_.telecontrol;
  fixed_.telesignal = status_.telesignal;
}

std::optional<Bytes> Transducer::fixDataCommand(const Request& r, const DeviceContext& ctx) {
  fixData(r.u32(0), ctx);
  return std::nullopt;
}

std::optional<Bytes> Transducer::writeSetpointPart(const Request& r, const DeviceContext&) {
  if (traits().settingRecords()) {
    settingRecords_.writeSetting(r);
    return std::nullopt;
  }
  // The part index comes from byte 0, and its offset is the sum of the earlier parts. With parts
  // {16, 16, 8}, index 2 copies 8 bytes to offset 32. An index past the table is ignored.
  const auto parts = traits().setpointParts();
  const size_t index = r.u8(0);
  if (index >= parts.size()) return std::nullopt;
  size_t offset = 0;
  for (size_t i = 0; i < index; ++i) offset += parts[i];
  // Sizes the setpoints to the current layout before copying into them.
  setpoints_.resize(traits().setpointSize(), 0);
  std::copy_n(r.params.begin() + 1, parts[index], setpoints_.begin() + static_cast<std::ptrdiff_t>(offset));
  return std::nullopt;
}

std::optional<Bytes> Transducer::readRecordOrZones(const Request& r, const DeviceContext& ctx) {
  if (traits().settingRecords()) return settingRecords_.read(r);
  return archiveRequest(r, ctx);
}

std::optional<Bytes> Transducer::writeTelecontrolRecord(const Request& r, const DeviceContext&) {
  // Firmware without setting records takes this command without effect.
  if (traits().settingRecords()) settingRecords_.writeOutput(r);
  return std::nullopt;
}

std::optional<Bytes> Transducer::writeConfig(const Request& r, const DeviceContext&) {
  // Selector 4 writes the power period alone and 8 the number of tariffs
  // alone, so neither undoes the other; any other selector writes bytes 1..8.
  switch (r.u8(0)) {
    case 4: config_[4] = r.u8(4); break;
    case 8: config_[5] = r.u8(5); break;
    // Parameter byte 0 is the selector itself and is not stored.
    default: std::copy(r.params.begin() + 1, r.params.end(), config_.begin() + 1);
  }
  return std::nullopt;
}

std::optional<Bytes> Transducer::readConfig(const Request&, const DeviceContext&) {
  return Bytes(config_.begin(), config_.end());
}

std::optional<Bytes> Transducer::identify(const Request&, const DeviceContext&) { return identity_.answer(); }

std::optional<Bytes> Transducer::readAddress(const Request&, const DeviceContext&) {
  Bytes b;
  // Two address bytes, then the two CRCs: 10 bytes in all.
  putU16(b, address());
  putU32(b, programCrc_);
  putU32(b, metrologyCrc_);
  return b;
}

std::optional<Bytes> Transducer::setAddressCommand(const Request& r, const DeviceContext&) {
  const uint16_t current = r.u16(0), next = r.u16(2);
  // Accepted when addressed to this device or to the broadcast address. The broadcast address
  // itself can never become the new address.
  if ((current == address() || current == kBroadcastAddress) && next != kBroadcastAddress) setAddress(next);
  return std::nullopt;
}

std::optional<Bytes> Transducer::setPasswordCommand(const Request& r, const DeviceContext&) {
  // Kind byte 1 selects password 0 and kind byte 2 selects password 1; other kinds are ignored.
  // Bytes 1..4 must match the old password, and bytes 5..8 become the new one.
  const int kind = r.u8(0) == 1 ? 0 : r.u8(0) == 2 ? 1 : -1;
  if (kind >= 0 && password(kind) == r.u32(1)) setPassword(kind, r.u32(5));
  return std::nullopt;
}

// Command 5: byte 0 the outputs to switch on (bits 0..3), bytes 1..4 their
// hold times in seconds, bytes 5..6 the telecontrol guard word (byte 7 of the
// eight-byte form carries nothing for outputs 1..4). An output switched on
// stays on for its hold time, then goes off; outputs not named are left alone.
std::optional<Bytes> Transducer::setTelecontrol(const Request& r, const DeviceContext& ctx) {
  // A wrong guard word ignores the whole command.
  if (r.u16(5) != ctx.firmware.telecontrolGuard) return std::nullopt;
  // Expiring first lets an output whose hold is already over count as off, so switching it on
  // latches it again.
  expireOutputs(ctx.now);
  const uint8_t on = r.u8(0) & 0x0F;
  for (size_t i = 0; i < holdUntil_.size(); ++i) {
    if (!(on & (1u << i))) continue;
    holdUntil_[i] = ctx.now + std::chrono::seconds(r.u8(1 + i));
  }
  // Only outputs going from off to on are latched. With telecontrol 0b0001 and on 0b0011, the
  // latch gains 0b0010.
  status_.telecontrolLatch |= static_cast<uint8_t>(on & ~status_.telecontrol);
  status_.telecontrol |= on;
  expireOutputs(ctx.now);  // a hold time of 0 s is over at once
  return std::nullopt;
}

void Transducer::expireOutputs(DeviceClock::Clock::time_point host) {
  for (size_t i = 0; i < holdUntil_.size(); ++i) {
    // An output without a hold time never expires here.
    if (!holdUntil_[i] || host < *holdUntil_[i]) continue;
    status_.telecontrol &= static_cast<uint8_t>(~(1u << i));
    holdUntil_[i].reset();
  }
}

// Identity write, short form: 0xA0, serial low 16 bits, input type and
// supply kind, analog kind and curve bit, then the guard value. The
// sub-model is not carried; a short-serial device keeps 16 bits of serial.
std::optional<Bytes> Transducer::writeIdentityShort(const Request& r, const DeviceContext&) {
  Identity id = identity_;
  // Long-serial firmware keeps serial bits 16..23 and replaces the low 16 bits; other firmware
  // keeps only the 16 bits sent.
  id.serial = (traits().longSerial() ? id.serial & 0xFF0000 : 0) | r.u16(1);
  id.inputType = r.u8(3) >> 4;
  id.supplyKind = r.u8(3) & 0x0F;
  id.analogKind = r.u8(4) & 0x07;
  id.curve = (r.u8(4) & 0x08) != 0;
  setIdentity(id);
  return std::nullopt;
}

// Identity write, long form: as the short one plus the sub-model (byte 4,
// bits 4..7) and serial bits 16..23 (byte 5); only long-serial firmware takes it.
std::optional<Bytes> Transducer::writeIdentityLong(const Request& r, const DeviceContext& ctx) {
  if (!traits().longSerial()) return std::nullopt;
  // The short write sets the shared fields first; the serial's high byte and the sub-model are
  // then laid over the result.
  writeIdentityShort(r, ctx);
  Identity id = identity_;
  id.serial = static_cast<uint32_t>(r.u8(5)) << 16 | r.u16(1);
  id.subModel = r.u8(4) >> 4;
  setIdentity(id);
  return std::nullopt;
}

std::optional<Bytes> Transducer::resetCounters(const Request& r, const DeviceContext&) {
  // Guarded by the reset password (the one command 4 sets with kind 2).
  if (r.u32(0) != password(1)) return std::nullopt;
  Energies& e = measurements_.energies();
  // Energy reset clears the four energy totals; any other code routed here clears both pulse
  // counters.
  if (r.command == cmd::ResetEnergy) {
    e.activeConsumed = e.activeReturned = e.reactiveInductive = e.reactiveCapacitive = 0;
  } else {
    e.pulses1 = e.pulses2 = 0;
  }
  return std::nullopt;
}

std::optional<Bytes> Transducer::setLineSpeed(const Request& r, const DeviceContext&) {
  // The new speed holds from the next request on.
  if (const uint32_t baud = baudFromSpeedCode(r.u8(0))) {
    setSpeed(baud);
    speedFlag_ = r.u8(1);
  }
  return std::nullopt;
}

std::optional<Bytes> Transducer::setClock(const Request& r, const DeviceContext& ctx) {
  clock_.set(r.params.data(), ctx.now);
  return std::nullopt;
}

std::optional<Bytes> Transducer::insideData(const Request& r, const DeviceContext&) {
  // The two selector bytes echoed, then firmware details.
  return Bytes{r.u8(2), r.u8(3), identity_.variant, identity_.version, status_.processors[0],
               status_.processors[1], status_.errorByte, 0};
}

std::optional<Bytes> Transducer::readClock(const Request& r, const DeviceContext& ctx) {
  // Byte 0 selects the time: 1 the power-on time, 2 the power-off time, anything else the time
  // now. A zero byte is appended to the answer.
  DeviceTime t = r.u8(0) == 1 ? clock_.powerOn() : r.u8(0) == 2 ? clock_.powerOff() : clock_.timeAt(ctx.now);
  Bytes b(t.begin(), t.end());
  b.push_back(0);
  return b;
}

std::optional<Bytes> Transducer::clearPasswords(const Request& r, const DeviceContext& ctx) {
  // Both passwords become zero only when bytes 2..3 match the firmware's code.
  if (r.u16(2) == ctx.firmware.hiddenClearCode) {
    setPassword(0, 0);
    setPassword(1, 0);
  }
  return std::nullopt;
}

std::optional<Bytes> Transducer::setSeason(const Request& r, const DeviceContext&) {
  // The six bytes are stored as received before the clock takes them.
  std::copy_n(r.params.begin(), season_.size(), season_.begin());
  clock_.setSeason(season_);
  return std::nullopt;
}

std::optional<Bytes> Transducer::readSeason(const Request&, const DeviceContext&) {
  return Bytes(season_.begin(), season_.end());
}

std::optional<Bytes> Transducer::setPowerSlices(const Request& r, const DeviceContext&) {
  // Kinds outside 1..3 are ignored; an accepted kind byte is stored along with its value.
  if (r.u8(0) >= 1 && r.u8(0) <= 3) std::copy_n(r.params.begin(), powerSlices_.size(), powerSlices_.begin());
  return std::nullopt;
}

std::optional<Bytes> Transducer::readPowerSlices(const Request&, const DeviceContext&) {
  return Bytes(powerSlices_.begin(), powerSlices_.end());
}

std::optional<Bytes> Transducer::readCurveSettings(const Request&, const DeviceContext&) {
  return curves_.settingsAnswer();
}

std::optional<Bytes> Transducer::writeCurveSettings(const Request& r, const DeviceContext&) {
  // Byte 0 the buffer count, bytes 1..2 the records kept after the fault:
  // what command 34 answers from then on. A count the store cannot be
  // shared into is taken without effect.
  if (r.u8(0) <= kCurveMaxBuffers) {
    curves_.settings()[0] = r.u8(0);
    curves_.settings()[1] = r.u8(1);
    curves_.settings()[2] = r.u8(2);
  }
  return std::nullopt;
}

std::optional<Bytes> Transducer::readCurve(const Request& r, const DeviceContext&) {
  // Bytes 0..1 blocks left to read, byte 2 the first-block flag, byte 3 the buffer.
  const CurveScale scale = curveScale(identity_, traits().nominal(), measurements_.point().load);
  return curves_.block(r.u16(0), r.u8(3), scale);
}

std::optional<Bytes> Transducer::restoreCurve(const Request&, const DeviceContext&) {
  // Clears only the recording-stopped bit of state byte 1.
  sensorState_[1] = static_cast<uint8_t>(sensorState_[1] & ~kStateRecordingStopped);
  return std::nullopt;
}

std::optional<Bytes> Transducer::readSensorState(const Request&, const DeviceContext&) {
  // Readers of the short form take the first two bytes.
  return Bytes(sensorState_.begin(), sensorState_.end());
}

std::optional<Bytes> Transducer::setFixTimer(const Request& r, const DeviceContext&) {
  fixTimer_ = r.u8(0);
  return std::nullopt;
}

std::optional<Bytes> Transducer::setStopCurveMask(const Request& r, const DeviceContext&) {
  std::copy_n(r.params.begin(), stopCurveMask_.size(), stopCurveMask_.begin());
  return std::nullopt;
}

std::optional<Bytes> Transducer::readStopCurveMask(const Request&, const DeviceContext&) {
  return Bytes(stopCurveMask_.begin(), stopCurveMask_.end());
}

std::optional<Bytes> Transducer::takeWithoutEffect(const Request&, const DeviceContext&) { return std::nullopt; }

}  // namespace morvell::sim::transducer
