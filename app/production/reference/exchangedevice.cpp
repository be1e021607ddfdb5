/*
 * Runs framed request and answer exchanges on a port that the factory supplies. Open builds a
 * port, opens it, sets its speed and handshake, and keeps it only after all three steps succeed.
 * Exchange builds the request frame and sends it after a purge. It then waits for the two sync
 * bytes, reads the length, and reads data and CRC within a time-out that grows with wire time
 * before checking the CRC. Each step checks the shared stop flag first, and each failure throws
 * TReferenceError.
 */
#include "exchangedevice.h"

#include <string>

#include "core/littleendian.h"
#include "referenceerror.h"
#include "referenceranges.h"
#include "referencetexts.h"
#include "xmodemcrc.h"

namespace morvell {

using namespace referencetexts;

namespace {

constexpr uint8_t kSync = 0x02;
constexpr uint8_t kSuccess = 0x00;
constexpr uint8_t kFailure = 0xFF;
constexpr size_t kHeader = 4;
constexpr size_t kCrcSize = 2;

}  // namespace

TExchangeDiziDevice::TExchangeDiziDevice(TReferencePortFactory ports) : ports_(std::move(ports)) {}

TExchangeDiziDevice::~TExchangeDiziDevice() { Close(); }

void TExchangeDiziDevice::CheckCancel() const {
  // Without a stop flag, the exchange is never cancelled.
  if (cancel_ != nullptr && cancel_->load()) throw TReferenceError(kExitMessage);
}

// The message is kError, then the device name, then the specific text.
void TExchangeDiziDevice::Fail(const std::string& what) const { throw TReferenceError(kError + name_ + what); }

void TExchangeDiziDevice::Open(int port, int speedIndex) {
  CheckCancel();
  // Any earlier port is closed first, so after a failed Open the device has no port.
  Close();
  const std::string where = std::string(kPortWord) + std::to_string(port);
  const uint32_t baud = ReferenceBaud(speedIndex);
  auto opened = ports_ ? ports_() : nullptr;
  // A speed index that maps to 0 still opens at 9600, but then fails just below with kNoSpeed.
  if (!opened || !opened->Open(port, baud == 0 ? 9600 : baud)) Fail(where + kNotOpened);
  if (baud == 0 || !opened->SetSpeed(baud)) {
    opened->Close();
    Fail(where + kNoSpeed);
  }
  if (!opened->SetHandshakeState()) {
    opened->Close();
    Fail(where + kNoSetState);
  }
  // The new port is stored only here, once speed and handshake have both been set.
  port_ = std::move(opened);
  baud_ = baud;
}

void TExchangeDiziDevice::Close() {
  if (port_) port_->Close();
  port_.reset();
}

void TExchangeDiziDevice::Purge() {
  CheckCancel();
  // Having no port counts as a purge failure.
  if (!port_ || !port_->ClearErrors() || !port_->Purge()) Fail(kNotPurged);
}

void TExchangeDiziDevice::Send(const uint8_t* data, int length) {
  Purge();
  CheckCancel();
  if (!port_->Write(data, length)) throw TReferenceError(std::string(kError) + kWriteWord + name_);
}

bool TExchangeDiziDevice::Read(uint8_t* buffer, int length, int timeoutMs) {
  CheckCancel();
  return port_ && port_->Read(buffer, length, timeoutMs) == length;
}

TExchangeDiziDevice::TBytes TExchangeDiziDevice::Exchange(uint8_t command, const TBytes& data, int attempts,
                                                          size_t maxData) {
  TBytes request(kHeader + data.size() + kCrcSize);
  request[0] = kSync;
  request[1] = command;
  // The length is written low byte first, but the CRC further down is written high byte first.
  StoreLe16(&request[2], static_cast<uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), request.begin() + kHeader);
  const uint16_t crc = XmodemCrc(request.data(), kHeader + data.size());
  request[kHeader + data.size()] = static_cast<uint8_t>(crc >> 8);
  request[kHeader + data.size() + 1] = static_cast<uint8_t>(crc);
  Send(request.data(), static_cast<int>(request.size()));

  // The sync bytes, in as many tries as the attempts allow.
  TBytes answer(kHeader);
  int got = 0;
  // Partial reads add up. With kAttempts at 50, there are at most 25 tries of 200 ms, so about 5
  // s, to get both sync bytes.
  for (int attempt = 0; attempt < attempts / 2 && got < 2; ++attempt) {
    CheckCancel();
    const int n = port_->Read(answer.data() + got, 2 - got, kSyncTryMs);
    if (n > 0) got += n;
  }
  if (got < 2) Fail(kSilent);
  // The sync byte followed by 0xFF is the instrument's error answer. Any other pair but 0x02 0x00
  // is a bad sync.
  if (answer[0] == kSync && answer[1] == kFailure) Fail(kErrorAnswer);
  if (answer[0] != kSync || answer[1] != kSuccess) Fail(kBadSync);

  if (!Read(answer.data() + 2, 2, kConstantTimeoutMs)) throw TReferenceError(kNoLength);
  const size_t length = LoadLe16(&answer[2]);
  // An oversized length is refused before any data is read.
  if (length > maxData) Fail(kNoData);

  answer.resize(kHeader + length + kCrcSize);
  // Ten bits per byte, rounded up. For 936 data bytes at 9600 baud: (938 × 10000 + 9599) / 9600 =
  // 978 ms, for a read time-out of 1478 ms.
  const int64_t wireMs = baud_ == 0 ? 0 : (static_cast<int64_t>(length + kCrcSize) * 10 * 1000 + baud_ - 1) / baud_;
  if (!Read(answer.data() + kHeader, static_cast<int>(length + kCrcSize), kConstantTimeoutMs + static_cast<int>(wireMs)))
    Fail(kNoData);
  const uint16_t expected = XmodemCrc(answer.data(), kHeader + length);
  // The received CRC is read high byte first and covers the header and the data.
  const uint16_t received = static_cast<uint16_t>(answer[kHeader + length] << 8 | answer[kHeader + length + 1]);
  if (expected != received) Fail(kBadCrc);
  // The whole frame is returned, header and CRC included; callers strip them.
  return answer;
}

}  // namespace morvell
