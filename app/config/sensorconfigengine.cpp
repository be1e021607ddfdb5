/*
 * Reads, edits and writes a transducer's configuration block and, for groups that use it, the
 * power-slice block. SetDevice, directly or through Open, fixes the channel, address and model
 * group. Read fills config_ and slices_, and Values turns them into window values. Write runs Take
 * to fold edited values back into those same blocks, then sends, pauses, reads back and compares.
 * Because Take edits the blocks in place, Read must come before Write for untouched bytes to go
 * back as read. Each failing step maps through Fail to its message.
 */
#include "config/sensorconfigengine.h"

#include "config/fieldranges.h"
#include "config/sensorconfigtexts.h"
#include "core/littleendian.h"
#include "core/messages.h"
#include "core/utf8text.h"

namespace morvell {
namespace {

// Pause before the first request of a read.
constexpr int kReadPause = 200;
// Pause before the read-back that checks a write.
constexpr int kCheckPause = 500;
// Pause between the configuration write and the slice write.
constexpr int kSlicesPause = 300;
constexpr int kAfterSlicesPause = 200;

}  // namespace

// Checks run in this order, so an identity that several tests accept gets the first group that
// matches; anything unmatched is Other.
TConfigGroup ConfigGroupOf(const TSensorType& identity) {
  if (Is4710Model06(&identity, 0) == 1) return TConfigGroup::Variant06;
  if (Is4710Model18(&identity, 0) == 1) return TConfigGroup::Variant18;
  if (Is4710Model05(&identity, 0) == 1 || Is517Model(&identity, 0) == 1) return TConfigGroup::Variant05Or517;
  return TConfigGroup::Other;
}

uint8_t WriteSelectorOf(TConfigGroup group) {
  switch (group) {
    case TConfigGroup::Variant06: return 0x10;
    case TConfigGroup::Variant05Or517: return 0x17;
    case TConfigGroup::Variant18:
    case TConfigGroup::Other: return 0x07;
  }
  // Reached only for a value outside the enumerators; it falls back to the selector used for
  // Variant18 and Other.
  return 0x07;
}

bool UsesSliceBlock(TConfigGroup group) { return group == TConfigGroup::Variant18 || group == TConfigGroup::Other; }

void TSensorConfigEngine::SetDevice(io_handle_t channel, int address, const TSensorType& identity) {
  channel_ = channel;
  address_ = address;
  group_ = ConfigGroupOf(identity);
}

// Stopped carries no error text. ReadConfig, WriteConfig, WriteSlices and ReadBack all fall to the
// default no-answer text for address_.
TEngineOutcome TSensorConfigEngine::Fail(TConfigStep step) const {
  TEngineOutcome o;
  o.Fail();
  switch (step) {
    case TConfigStep::ReadSlices: o.Error(Utf8(sensorconfigtexts::kSlicesNotRead)); break;
    case TConfigStep::NoPowerKind: o.Error(Utf8(sensorconfigtexts::kNoPowerKind)); break;
    case TConfigStep::Compare: o.Error(TextWriteCheckFailed(Utf8(sensorconfigtexts::kMismatchCaller))); break;
    case TConfigStep::Stopped: break;
    default: o.Error(TextNoAnswer(address_)); break;
  }
  return o;
}

TEngineOutcome TSensorConfigEngine::Open(io_handle_t channel, int address, const std::optional<TSensorType>& identity,
                                         const TEngineContext& steps) {
  TSensorType id{};
  // A known identity skips the type request to the device.
  if (identity) id = *identity;
  else if (ipcGetType(channel, address, &id) != 1) return TEngineOutcome::Failure(TextNoAnswer(address));
  SetDevice(channel, address, id);
  return Read(steps);
}

TEngineOutcome TSensorConfigEngine::Read(const TEngineContext& steps) {
  steps.Show(Utf8(sensorconfigtexts::kReading));
  if (!steps.Pause(kReadPause)) return Fail(TConfigStep::Stopped);
  TConfigBlock config{};
  // Reads into locals and copies on success, so a failed configuration read keeps the old blocks.
  // A failed slice read, however, leaves config_ already updated.
  if (ipcGetConfig(channel_, address_, config.data()) != 1) return Fail(TConfigStep::ReadConfig);
  config_ = config;
  if (UsesSliceBlock(group_)) {
    TSliceBlock slices{};
    if (ipcGetConfigFrames(channel_, address_, slices.data()) != 1) return Fail(TConfigStep::ReadSlices);
    slices_ = slices;
  }
  return {};
}

TSensorConfigValues TSensorConfigEngine::Values() const {
  TSensorConfigValues v;
  // Bytes 1 and 2 serve both the setpoint mask and the two event masks; which reading applies
  // depends on the group. Example: byte 1 = 0x05 and byte 2 = 0x01 give mask 0x0105.
  v.setpointMask = LoadLe16(&config_[1]);
  v.eventMask1 = static_cast<uint8_t>(config_[1] & 0x7F);
  v.eventMask2 = config_[2];
  v.fixPeriod = config_[3];
  v.powerPeriod = config_[4];
  v.telesignalMask = config_[6];
  v.contactNoise = config_[7];
  // Slice byte 0 holds kind 1..3, which becomes list index 0..2; any other byte gives −1 (none
  // chosen).
  v.powerKindIndex = slices_[0] >= 1 && slices_[0] <= 3 ? slices_[0] - 1 : -1;
  // Bytes 1 and 2 are read as one 16-bit value. Take writes only byte 1 clamped to 0..255 and
  // zeroes byte 2, so an interval of 300 is written as 255.
  v.sliceInterval = LoadLe16(&slices_[1]);
  return v;
}

void TSensorConfigEngine::Take(const TSensorConfigValues& v) {
  switch (group_) {
    case TConfigGroup::Variant06:
      // Variant06 changes only byte 7 and returns before the periods and slices are touched.
      config_[7] = static_cast<uint8_t>(ByteField(v.contactNoise));
      return;
    case TConfigGroup::Variant18:
    case TConfigGroup::Variant05Or517:
      StoreLe16(&config_[1], v.setpointMask);
      config_[6] = v.telesignalMask;
      config_[7] = static_cast<uint8_t>(ByteField(v.contactNoise));
      break;
    case TConfigGroup::Other:
      // Bit 7 of byte 1 keeps the device's value; only bits 0..6 come from the window.
      config_[1] = static_cast<uint8_t>((config_[1] & 0x80) | (v.eventMask1 & 0x7F));
      config_[2] = v.eventMask2;
      break;
  }
  config_[3] = static_cast<uint8_t>(ByteField(v.fixPeriod));
  config_[4] = static_cast<uint8_t>(ByteField(v.powerPeriod));
  if (UsesSliceBlock(group_)) {
    // Index 0..2 becomes kind 1..3; Write has already rejected other indexes whenever slices are
    // used.
    slices_[0] = static_cast<uint8_t>(v.powerKindIndex + 1);
    slices_[1] = static_cast<uint8_t>(ByteField(v.sliceInterval));
    slices_[2] = 0;
  }
}

TEngineOutcome TSensorConfigEngine::Write(const TSensorConfigValues& values, const TEngineContext& steps) {
  const bool slices = UsesSliceBlock(group_);
  // Checked before Take, so a missing power kind leaves both blocks and the device unchanged.
  if (slices && (values.powerKindIndex < 0 || values.powerKindIndex > 2)) return Fail(TConfigStep::NoPowerKind);
  steps.Show(Utf8(sensorconfigtexts::kWriting));
  Take(values);
  // Copies of what is meant to be on the device, kept for the comparison after the read-back.
  const TConfigBlock configCopy = config_;
  const TSliceBlock slicesCopy = slices_;

  // A copy is passed so the selector the library puts in byte 0 does not reach config_.
  TConfigBlock sent = config_;  // the library stores the selector in byte 0
  if (ipcSetConfig(channel_, address_, WriteSelectorOf(group_), sent.data()) != 1) return Fail(TConfigStep::WriteConfig);
  if (slices) {
    if (!steps.Pause(kSlicesPause)) return Fail(TConfigStep::Stopped);
    if (ipcSetConfigFrames(channel_, address_, slices_.data()) != 1) return Fail(TConfigStep::WriteSlices);
    if (!steps.Pause(kAfterSlicesPause)) return Fail(TConfigStep::Stopped);
  }
  steps.Show(Utf8(sensorconfigtexts::kChecking));
  if (!steps.Pause(kCheckPause)) return Fail(TConfigStep::Stopped);
  TConfigBlock config{};
  if (ipcGetConfig(channel_, address_, config.data()) != 1) return Fail(TConfigStep::ReadBack);
  // Byte 0 is left out of the comparison by overwriting it with the intended value.
  config[0] = configCopy[0];
  // From here the blocks hold what the device returned, even when the comparison then fails.
  config_ = config;
  if (slices) {
    TSliceBlock back{};
    if (ipcGetConfigFrames(channel_, address_, back.data()) != 1) return Fail(TConfigStep::ReadBack);
    slices_ = back;
  }
  if (config_ != configCopy || (slices && slices_ != slicesCopy)) return Fail(TConfigStep::Compare);
  return {};
}

}  // namespace morvell
