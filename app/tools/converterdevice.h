// The RK3744 interface converter at address 0: its speed codes, its 9-byte
// identity, and the sequences of its window (find over the port speeds, read,
// write with its checks) on a channel, without widgets. The converter's
// writes (225, 227) each follow a separate unlock (224) whose byte is the
// library's write-enable code.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace morvell {

// Speed code <-> baud; 0 for an unknown one.
uint32_t ConverterBaud(uint8_t code);
uint8_t ConverterCode(uint32_t baud);
// The port speeds the search tries, in order, and the speeds each side offers.
inline constexpr std::array<uint32_t, 10> kConverterSearchSpeeds{300,  600,   1200,  2400,  4800,
                                                                 9600, 19200, 38400, 57600, 115200};
inline constexpr std::array<uint32_t, 7> kRs232Speeds{300, 600, 1200, 2400, 4800, 9600, 19200};
inline constexpr std::array<uint32_t, 5> kRs485Speeds{1200, 2400, 4800, 9600, 19200};

// The converter's identity: model code, versions, serial number (16 bits),
// date of manufacture (year - 2000, month, day).
struct TConverterRecord {
  uint16_t model = 0;
  uint8_t hardware = 0;
  uint8_t software = 0;
  uint16_t serial = 0;
  uint8_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;

  std::array<uint8_t, 9> Pack() const;
  static TConverterRecord Unpack(const uint8_t* bytes9);
  // The same identity made on `date`.
  TConverterRecord MadeOn(const QDate& date) const;
  bool operator==(const TConverterRecord&) const = default;
};

// What a read gives: the two speed codes and the identity.
struct TConverterState {
  uint8_t rs232 = 0;
  uint8_t rs485 = 0;
  TConverterRecord identity;
};

// The end of a sequence: success or the message to show (a production
// write's success has its own message), what the converter answered, and
// the speed the port is left at.
struct TConverterOutcome {
  bool ok = false;
  QString message;
  std::optional<TConverterState> state;
  uint32_t portSpeed = 0;
};

class TConverterDevice {
 public:
  using TActivity = std::function<void(const QString&)>;

  explicit TConverterDevice(int32_t channel, TActivity activity = {})
      : channel_(channel), activity_(std::move(activity)) {}

  bool ReadSpeeds(uint8_t& rs232, uint8_t& rs485) const;
  bool ReadIdentity(TConverterRecord& identity) const;
  // Commands 226 and 228.
  std::optional<TConverterState> Read() const;

  // Tries the port speeds in order (one try at the channel's own speed on a
  // network channel) until the converter answers, then reads it. None
  // answers: the port goes back to its starting speed.
  TConverterOutcome Find() const;
  // Reads the converter; "Устройство не обнаружено" when it does not answer.
  TConverterOutcome Get() const;
  // Writes the two speed codes (the port follows a new RS-232 speed) and, in
  // production, the identity; then reads back and compares.
  TConverterOutcome Set(uint8_t rs232, uint8_t rs485, const std::optional<TConverterRecord>& production) const;

 private:
  bool Write(uint8_t command, const uint8_t* bytes, size_t count) const;
  void Activity(const char* text) const;
  TConverterOutcome Failed(const QString& message) const;

  int32_t channel_;
  TActivity activity_;
};

}  // namespace morvell
