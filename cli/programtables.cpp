#include "programtables.h"

#include <algorithm>

#include "channels/channeltexts.h"
#include "devices/devicenames.h"

namespace morvell::cli {

std::string DeviceTypeName(int code) {
  return morvell::DeviceTypeNameUtf8(code);
}

uint32_t DefaultDataMask(const TSensorType& identity, uint32_t forced) {
  return morvell::DefaultDataMask(identity, forced);
}

bool UnpackReading(const uint8_t* raw, size_t size, uint32_t mask, const TSensorType& identity,
                  DisplayRecord& record) {
  return morvell::UnpackRecord(raw, size, mask, identity, record);
}

const std::vector<uint32_t>& SearchSpeeds() {
  // The search window's list lives in a header with Qt (main/fmmfinddevice.h,
  // kSearchSpeeds); these are its values in its order until it has a Qt-free home.
  static const std::vector<uint32_t> speeds = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  return speeds;
}

const std::vector<uint32_t>& LineSpeeds() {
  // The settings' list of the port loop test (core/settingkeys.h, kCheckBoxRates),
  // held here because that header has Qt.
  static const std::vector<uint32_t> speeds = {300,   600,   1200,  2400,   4800,   9600,
                                               19200, 38400, 57600, 115200, 256000, 512000};
  return speeds;
}

std::string LineSpeedsText() {
  std::string text;
  for (const uint32_t s : LineSpeeds()) text += (text.empty() ? "" : ", ") + std::to_string(s);
  return text;
}

bool IsLineSpeed(int64_t speed) {
  const auto& speeds = LineSpeeds();
  return std::find(speeds.begin(), speeds.end(), speed) != speeds.end();
}

std::string PortNoPermissionText(const std::string& path) {
  std::string text = morvell::texts::kPortNoPermission;
  const size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

}  // namespace morvell::cli
