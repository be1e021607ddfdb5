#include "programtables.h"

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

}  // namespace morvell::cli
