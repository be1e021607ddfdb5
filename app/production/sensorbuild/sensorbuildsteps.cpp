/*
 * Runs each preparation step of the adjustment workplace as library calls on one channel, with the
 * engine context giving both the step text (Show) and the pauses that report a stop. Every step
 * returns a TBuildStepOutcome: false with an empty message means stopped or already reported,
 * false with text is an error to show. The model checks split devices into those that keep setting
 * and telecontrol records and those with the classic setpoint block, and that split picks the
 * password constant, the number of records zeroed and the setpoint route.
 */
#include "production/sensorbuild/sensorbuildsteps.h"

#include <QDir>

#include <algorithm>
#include <array>

#include "production/coefficients/coefficienttexts.h"
#include "production/coefficients/startcoefficients.h"
#include "config/sensorclock.h"
#include "config/settings/settingrecords.h"
#include "config/systemseason.h"
#include "core/applogline.h"
#include "core/messages.h"
#include "core/requestpause.h"
#include "core/utf8text.h"
#include "journals/clearalljornal.h"
#include "production/workplace/buildtexts.h"
#include "production/service/checksumcheck.h"
#include "production/coefficienteditor/coefficientdevice.h"
#include "production/coefficienteditor/coefficientfile.h"
#include "production/libraryfirmware.h"
#include "production/service/sensorconfigreset.h"

namespace morvell {
namespace {

using namespace buildtexts;

// kReadRecord is the command RecordSetpoints runs to read one record back, with the record number
// and one of these kinds as its first two parameter bytes; every record, sent or read, is
// kRecordSize bytes.
constexpr int kReadRecord = 28;
constexpr uint8_t kSettingKind = 0, kOutputKind = 1;
constexpr int kRecordSize = 9;
constexpr int kSetpointPause = 100;  // the request pause of the setpoint step

// The same four checks decide the delivery password, how many telecontrol records are zeroed and
// whether setpoints go as records or as one block.
bool KeepsSettingRecords(const TSensorType& id) {
  return Is517Model(&id, 0) || Is4710Model05(&id, 0) || Is4710Model06(&id, 0) || Is4710Model18(&id, 0);
}

TBuildStepOutcome Failed(const char* text) { return {false, Utf8(text)}; }

}  // namespace

uint32_t DeliveryPassword(const TSensorType& identity) {
  return LibraryFirmware(KeepsSettingRecords(identity) ? IO_FW_DELIVERY_PASSWORD_A : IO_FW_DELIVERY_PASSWORD_B);
}

bool HasPhaseTuning(const TSensorType& identity) { return SamplingRate(identity) != 0; }

// The order matters: 517 and the 05/06 variants are tested first, so only an Is4710Model18 device
// falls through to 8, and any other device gets 0 and takes the block route.
int ZeroedTelecontrolRecords(const TSensorType& identity) {
  if (Is517Model(&identity, 0)) return 3;
  if (Is4710Model05(&identity, 0) || Is4710Model06(&identity, 0)) return 4;
  return KeepsSettingRecords(identity) ? 8 : 0;
}

// Example: serial 4242 gives "K_4242_", then the date and time to the second, then ".s".
QString SavedCoefficientFileName(uint32_t serial, const QDateTime& when) {
  return QStringLiteral("K_%1_%2.s").arg(serial).arg(when.toString(QStringLiteral("yyyyMMdd_hhmmss")));
}

std::optional<TSensorType> TSensorBuildSteps::ReadIdentity(int address) const {
  TSensorType identity{};
  if (ipcGetType(channel_, address, &identity) != 1) return std::nullopt;
  return identity;
}

bool TSensorBuildSteps::ChangeAddress(int address) const {
  steps_.Show(Utf8(kSettingAddress));
  // Sent to 0xFF, so only the device still on the broadcast address takes the new one; 1 is the
  // library's success.
  return ipcChangeAddress(channel_, 0xFF, address) == 1;
}

TBuildStepOutcome TSensorBuildSteps::StartCoefficients(int address, TCoefficientBlock& fresh,
                                                      TCoefficientBlock& restore, TSensorType& identity) const {
  steps_.Show(Utf8(kStartCoefficients));
  const auto read = ReadIdentity(address);
  if (!read) return {false, TextNoAnswer(address)};
  identity = *read;
  TCoefficientBlock start{};
  MakeStartCoefficients(identity, start);
  // An adjusted device keeps its coefficients in a file before they are replaced.
  TCoefficientBlock held{};
  // The block is saved only when the read succeeds, is not all zero and differs from the start
  // block, so a virgin device or one already holding the start block leaves no file; a failed read
  // just skips the save.
  if (ReadCoefficientBlock(channel_, address, held) &&
      std::any_of(held.begin(), held.end(), [](uint8_t b) { return b != 0; }) && held != start) {
    const QString name = SavedCoefficientFileName(identity.serial, QDateTime::currentDateTime());
    // A failed save stops the step before the device is written, so the adjusted block is never
    // replaced without its copy.
    if (!WriteCoefficientFile(QDir::current().filePath(name), held)) return Failed(kWriteFailed);
    AppendLogLine(name, Utf8(coefficienttexts::kAdjustLog));
  }
  // fresh takes the start block before the write, so the caller holds it even when the write or
  // the check fails.
  fresh = start;
  if (!WriteCoefficientBlock(channel_, address, start)) return Failed(kWriteFailed);
  steps_.Show(Utf8(kCheckingWrite));
  // A false Pause means stopped and is returned with no message, as in every step.
  if (!Pause(1000)) return {false, {}};
  if (!ReadCoefficientBlock(channel_, address, restore)) return {false, TextNoAnswer(address)};
  // restore keeps what the device returned, so on a mismatch the caller still has the device's
  // actual block.
  if (restore != start) return Failed(kReadNotAsWritten);
  return {};
}

TBuildStepOutcome TSensorBuildSteps::Passwords(int address, const TSensorType& identity) const {
  steps_.Show(Utf8(kSettingPasswords));
  const uint32_t delivered = DeliveryPassword(identity);
  if (!Pause(1000) || !Pause(100)) return {false, {}};
  // The device ends with 0 in both passwords, as the tests read back.
  if (ipcSetPasswordDrop(channel_, address, delivered, 0) != 1) return Failed(kSetFailed);
  if (!Pause(100)) return {false, {}};
  if (ipcSetPasswordStatus(channel_, address, delivered, 0) != 1) return Failed(kSetFailed);
  if (!Pause(100)) return {false, {}};
  return {};
}

TBuildStepOutcome TSensorBuildSteps::Setpoints(int address, const TSensorType& identity) const {
  steps_.Show(Utf8(kWritingSetpoints));
  // The guard holds the request pause at 100 ms for whichever route runs; a test checks the
  // earlier pause is back afterwards.
  TRequestPauseGuard pause(kSetpointPause);
  return KeepsSettingRecords(identity) ? RecordSetpoints(address, identity) : BlockSetpoints(address, identity);
}

TBuildStepOutcome TSensorBuildSteps::RecordSetpoints(int address, const TSensorType& identity) const {
  const auto device = settings::SettingDeviceOf(identity);
  const int outputs = ZeroedTelecontrolRecords(identity);
  for (int n = 0; n < settings::kSettingCount; ++n) {
    settings::TSetting record{};
    // Each setting record is zero except its number in byte 0, sent through ToWire; the read-back
    // compares FromWire of the answer with the same record.
    record[0] = static_cast<uint8_t>(n);
    const settings::TSetting wire = settings::ToWire(device, record);
    if (ipcSetSetting(channel_, address, 0, wire.data()) != 1) return Failed(kSetpointWrite);
  }
  for (int n = 0; n < outputs; ++n) {
    // Telecontrol records go raw: number in byte 0, the rest zero.
    uint8_t record[kRecordSize] = {static_cast<uint8_t>(n)};
    if (ipcWriteTU(channel_, address, 0, record) != 1) return Failed(kTuWrite);
  }
  auto read = [&](int number, uint8_t kind, uint8_t* out) {
    uint8_t params[kRecordSize] = {static_cast<uint8_t>(number), kind};
    return ipcCmdRun(channel_, address, kReadRecord, params, out, kRecordSize, 0, 0) == 1;
  };
  for (int n = 0; n < settings::kSettingCount; ++n) {
    settings::TSetting wire{};
    if (!read(n, kSettingKind, wire.data())) return Failed(kSetpointRead);
    settings::TSetting expected{};
    expected[0] = static_cast<uint8_t>(n);
    if (settings::FromWire(device, wire) != expected) return Failed(kSetpointsDiffer);
  }
  // Read back are the records the device keeps (its telecontrol count), at most those written.
  const int kept = identity.telecontrolCount > 0 ? std::min<int>(outputs, identity.telecontrolCount) : outputs;
  for (int n = 0; n < kept; ++n) {
    std::array<uint8_t, kRecordSize> back{};
    if (!read(n, kOutputKind, back.data())) return Failed(kTuRead);
    std::array<uint8_t, kRecordSize> expected{};
    expected[0] = static_cast<uint8_t>(n);
    if (back != expected) return Failed(kTuDiffer);
  }
  return {};
}

TBuildStepOutcome TSensorBuildSteps::BlockSetpoints(int address, const TSensorType& identity) const {
  const int32_t type = xStatusTypeFromSensorModel(identity.variant);
  const std::array<uint8_t, IO_SETPOINT_BLOCK_SIZE> zero{};
  if (ipcSetStatus(channel_, address, type, 0, zero.data()) != 1) return Failed(kSetpointSend);
  steps_.Show(Utf8(kCheckingWrite));
  if (!Pause(1000)) return {false, {}};
  std::array<uint8_t, IO_SETPOINT_BLOCK_SIZE> back{};
  // The 0xFF fill keeps a buffer the call leaves untouched from passing as the zero block.
  back.fill(0xFF);
  if (ipcGetStatus(channel_, address, type, back.data()) != 1) return Failed(kSetpointRead);
  if (back != zero) return Failed(kNotAdequate);
  return {};
}

TBuildStepOutcome TSensorBuildSteps::OneTariff(int address) const {
  steps_.Show(Utf8(kTariffs));
  if (!Pause(200)) return {false, {}};
  int32_t failedKind = 0;
  // On failure the kind the call set goes to JournalClearError and the outcome has no message of
  // its own.
  if (ipcSetOneTariff(channel_, address, &failedKind, 0) == 1) return {};
  JournalClearError(failedKind);
  return {false, {}};
}

TBuildStepOutcome TSensorBuildSteps::Clock(int address, const TSensorType& identity) const {
  TSensorClock clock(channel_, address);
  // A false Pause(0) counts as a stop, so a stop while setting the time ends this step like the
  // others.
  clock.SetStopped([this] { return !steps_.Pause(0); });
  const QString error = clock.SetTime(SeasonForSet(CurrentSystemSeason(), true, identity), false, std::nullopt);
  return {error.isEmpty(), error};
}

TBuildStepOutcome TSensorBuildSteps::Journals(int address, const TSensorType& identity) const {
  steps_.Show(Utf8(kJournals));
  TClearAllJornal clear;
  clear.SetChannel(channel_);
  clear.SetAddress(static_cast<uint16_t>(address));
  clear.SetIdentity(&identity);
  const bool ok = clear.Run();
  // Report shows the failure itself, so the outcome carries no message.
  if (!ok) clear.Report();
  return {ok, {}};
}

TBuildStepOutcome TSensorBuildSteps::DefaultConfig(int address, const TSensorType& identity) const {
  steps_.Show(Utf8(kDefaultConfig));
  TClearSensorConfig reset;
  reset.SetChannel(channel_);
  reset.SetAddress(address);
  // An identity the reset refuses is reported and Run is never called.
  if (!reset.SetIdentity(&identity)) {
    reset.Report();
    return {false, {}};
  }
  const bool ok = reset.Run();
  if (!ok) reset.Report();
  return {ok, {}};
}

int TSensorBuildSteps::Checksum(int address) const {
  TCheckCalcCRC check(channel_, address);
  return check.Run();
}

}  // namespace morvell
