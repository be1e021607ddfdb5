/*
 * Checks a device's firmware checksum against the released value for its kind. ExpectedChecksum
 * maps the identity to a firmware-table entry, and LibraryFirmware gives that entry's value.
 * TCheckCalcCRC::Run reads the identity, then the device's checksum, and stores a result code that
 * Code, Passed and Text read afterwards. Before Run, the code is kNoType.
 */
#include "production/service/checksumcheck.h"

#include "core/littleendian.h"
#include "core/utf8text.h"
#include "production/libraryfirmware.h"
#include "production/productiontexts.h"

namespace morvell {
namespace {

constexpr uint8_t kReadChecksums = 3;
constexpr int kChecksumAnswer = 10;
constexpr uint16_t kRk3758 = 0x3758;

// Zero-padded to 8 upper-case hex digits, so 0xabc gives "00000ABC".
QString Hex8(uint32_t value) { return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

std::optional<uint32_t> ExpectedChecksum(int32_t kind, const TDeviceType& identity) {
  std::optional<uint32_t> id;
  if (kind == IO_MODEL_4710 || kind == IO_MODEL_0517) {
    if (Is4710Model05(&identity.sensor, 20)) id = IO_FW_CHECKSUM_05;
    if (Is4710Model06(&identity.sensor, 0)) id = IO_FW_CHECKSUM_06;
    if (Is517Model(&identity.sensor, 0)) id = IO_FW_CHECKSUM_517;
  } else if (kind == IO_MODEL_MODULE) {
    // A module at software version 7 gets no entry, so Run reports kUnsupported for it.
    if (identity.module.type == kRk3758 && identity.module.softwareVersion >= 8) id = IO_FW_CHECKSUM_3758;
  }
  if (!id) return std::nullopt;
  return LibraryFirmware(*id);
}

int TCheckCalcCRC::Run() {
  // Modules do not answer the transducer's identity read: the common one tells both.
  TDeviceType identity{};
  const int32_t kind = kvGetType(channel_, address_, &identity);
  if (kind == IO_MODEL_NONE) return code_ = kNoType;
  const auto expected = ExpectedChecksum(kind, identity);
  if (!expected) return code_ = kUnsupported;
  uint8_t parameters[9] = {};
  uint8_t answer[kChecksumAnswer] = {};
  if (ipcCmdRun(channel_, address_, kReadChecksums, parameters, answer, kChecksumAnswer, 0, 0) != 1)
    return code_ = kNoData;
  // Both sides go through the same formatting, so the text comparison matches exactly when the
  // numbers do.
  return code_ = Hex8(LoadLe32(answer + 6)) == Hex8(*expected) ? kOk : kWrong;
}

QString TCheckCalcCRC::Text() const {
  switch (code_) {
    case kOk: return Utf8(servicetexts::kChecksumOk);
    case kNoType: return Utf8(servicetexts::kChecksumNoType);
    case kUnsupported: return Utf8(servicetexts::kChecksumUnsupported);
    case kNoData: return Utf8(servicetexts::kChecksumNoData);
    // Covers kWrong and any code outside the enum.
    default: return Utf8(servicetexts::kChecksumWrong);
  }
}

}  // namespace morvell
