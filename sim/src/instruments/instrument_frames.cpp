/*
 * Cuts instrument request frames out of received bytes that may arrive split or with noise, and
 * wraps answer data into a frame. Unfinished input is kept in pending_ between calls.
 */
#include "instruments/instrument_frames.h"

#include "instruments/xmodem_crc.h"

namespace morvell::sim {
namespace {

constexpr uint8_t kSync = 0x02;
constexpr size_t kHeader = 4;
constexpr size_t kCrc = 2;
// A pause this long inside a frame discards what was gathered.
constexpr auto kGap = std::chrono::milliseconds(200);

}  // namespace

std::vector<InstrumentRequest> InstrumentFrameCutter::feed(std::span<const uint8_t> bytes, Clock::time_point now) {
  // Bytes arriving after a pause longer than kGap start afresh; the old partial frame is dropped.
  if (!pending_.empty() && now - last_ > kGap) pending_.clear();
  last_ = now;
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());

  std::vector<InstrumentRequest> out;
  size_t pos = 0;
  while (true) {
    while (pos < pending_.size() && pending_[pos] != kSync) ++pos;
    // Fewer than four bytes from the sync byte are kept until more arrive; bytes before the sync
    // byte are erased as noise.
    if (pending_.size() - pos < kHeader) break;
    const size_t length = getU16(&pending_[pos + 2]);
    // A length above 64 cannot be a request; the hunt resumes one byte on, and the frame counts as
    // rejected.
    if (length > kMaxRequestData) {
      ++rejected_;
      ++pos;
      continue;
    }
    // A frame with length L needs L + 6 bytes: a length of 3 needs 9.
    if (pending_.size() - pos < kHeader + length + kCrc) break;
    const uint8_t* frame = pending_.data() + pos;
    const uint16_t crc = xmodemCrc(frame, kHeader + length);
    if (frame[kHeader + length] != (crc >> 8) || frame[kHeader + length + 1] != (crc & 0xFF)) {
      ++rejected_;
      ++pos;
      continue;
    }
    out.push_back(InstrumentRequest{frame[1], Bytes(frame + kHeader, frame + kHeader + length)});
    // Skips the whole frame, header, data and CRC, before hunting again.
    pos += kHeader + length + kCrc;
  }
  // Only consumed bytes go, so a partial frame at the end waits for the next feed().
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pos));
  return out;
}

// Two data bytes make an 8-byte frame: 02, status, 02 00, the data, then the CRC high byte first.
Bytes instrumentAnswer(uint8_t status, const Bytes& data) {
  Bytes frame{kSync, status};
  putU16(frame, static_cast<uint16_t>(data.size()));
  frame.insert(frame.end(), data.begin(), data.end());
  const uint16_t crc = xmodemCrc(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  frame.push_back(static_cast<uint8_t>(crc));
  return frame;
}

}  // namespace morvell::sim
