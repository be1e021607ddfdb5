/*
 * Turns a device's answer pieces into what it puts on the wire. shapeAnswer takes each fault kind
 * due for the command from the FaultSet in a fixed order: babble replaces everything, then length
 * and CRC faults edit pieces, garbage prepends bytes, disconnect or short-answer truncates, and a
 * stall splits the bytes into a paused head and the rest. collide ORs several transmissions into
 * one stream.
 */
#include "line/transmission.h"

#include <algorithm>

namespace morvell::sim {
namespace {

// These fallbacks apply when a fault leaves its duration zero or its cut unset.
constexpr std::chrono::milliseconds kDefaultStall{1000};
constexpr std::chrono::milliseconds kDefaultOffline{2000};
constexpr size_t kDefaultDisconnectCut = 10;
constexpr std::chrono::milliseconds kDefaultBabble{2000};

// A cut past the end is clamped, giving a single segment that pauses after all the bytes;
// otherwise the tail follows with no pause.
Transmission split(const Bytes& all, size_t at, std::chrono::milliseconds pause) {
  at = std::min(at, all.size());
  Transmission t;
  t.segments.push_back({Bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at)), pause});
  if (at < all.size()) t.segments.push_back({Bytes(all.begin() + static_cast<std::ptrdiff_t>(at), all.end()), {}});
  return t;
}

}  // namespace

Bytes Transmission::joined() const {
  Bytes out;
  for (const auto& s : segments) out.insert(out.end(), s.bytes.begin(), s.bytes.end());
  return out;
}

ShapedAnswer shapeAnswer(AnswerPieces a, FaultSet& faults, uint8_t command) {
  if (const auto f = faults.take(FaultKind::Babble, command)) {
    ShapedAnswer out;
    Bytes chunk;
    while (chunk.size() < 16) chunk.insert(chunk.end(), f->garbage.begin(), f->garbage.end());
    // Babble returns early, so no other fault is taken for this answer.
    out.transmission.segments.push_back({chunk, {}, f->duration.count() ? f->duration : kDefaultBabble});
    return out;
  }
  if (const auto f = faults.take(FaultKind::WrongLength, command)) {
    // With no length given, the first header byte is lowered by one: 0x0C becomes 0x0B.
    a.header[0] = f->length ? *f->length : static_cast<uint8_t>(a.header[0] - 1);
    resealPiece(a.header);
  }
  if (faults.take(FaultKind::CrcHeader, command)) a.header.back() ^= 0x5A;
  // When there is an end packet it is the last of packets, so fullPackets leaves it out and
  // CrcPacket hits the first full packet only when one exists.
  const size_t fullPackets = a.packets.size() - (a.hasEndPacket ? 1 : 0);
  if (fullPackets > 0 && faults.take(FaultKind::CrcPacket, command)) a.packets.front().back() ^= 0x5A;
  if (a.hasEndPacket && faults.take(FaultKind::CrcEnd, command)) a.packets.back().back() ^= 0x5A;

  Bytes all;
  // prefix holds the garbage length, so the cut offsets below count from the start of the answer.
  size_t prefix = 0;
  if (const auto f = faults.take(FaultKind::Garbage, command)) {
    all = f->garbage;
    prefix = all.size();
  }
  const Bytes answer = a.joined();
  all.insert(all.end(), answer.begin(), answer.end());

  ShapedAnswer out;
  if (const auto f = faults.take(FaultKind::Disconnect, command)) {
    // With 4 garbage bytes and no cut, 14 bytes are kept.
    const size_t keep = prefix + (f->cut ? *f->cut : kDefaultDisconnectCut);
    all.resize(std::min(all.size(), keep));
    out.offlineFor = f->duration.count() ? f->duration : kDefaultOffline;
  } else if (const auto f = faults.take(FaultKind::ShortAnswer, command)) {
    const Bytes& last = a.packets.empty() ? a.header : a.packets.back();
    // The answer loses half of its last piece, at least one byte: an 11-byte last packet loses 5.
    const size_t lost = std::max<size_t>(1, last.size() / 2);
    const size_t keep = f->cut ? prefix + *f->cut : all.size() - lost;
    all.resize(std::min(all.size(), keep));
  }

  if (const auto f = faults.take(FaultKind::Stall, command)) {
    const size_t headerEnd = prefix + a.start.size() + a.header.size();
    // With no cut, the stall comes right after the header, or 8 bytes past the start bytes when
    // there are no packets.
    size_t at = f->cut ? prefix + *f->cut : (a.packets.empty() ? prefix + a.start.size() + 8 : headerEnd);
    out.transmission = split(all, at, f->duration.count() ? f->duration : kDefaultStall);
  } else {
    out.transmission.segments.push_back({std::move(all), {}});
  }
  return out;
}

Transmission collide(const std::vector<Transmission>& answers) {
  // A single answer passes through unchanged, its turnaround included; an empty list gives one
  // empty segment.
  if (answers.size() == 1) return answers.front();
  Bytes mixed;
  std::vector<Bytes> each;
  std::chrono::microseconds turnaround{0};
  for (const auto& t : answers) {
    each.push_back(t.joined());
    // The mixture waits for the slowest turnaround among the answers.
    turnaround = std::max(turnaround, t.turnaround);
    // Shorter answers are padded with zeros, so past their end the longer answer's bytes appear
    // unchanged.
    if (each.back().size() > mixed.size()) mixed.resize(each.back().size(), 0);
    for (size_t i = 0; i < each.back().size(); ++i) mixed[i] |= each.back()[i];
  }
  // Drivers fighting over the bus also break the framing: make sure the
  // mixture never reads as one intact answer.
  if (!mixed.empty() && std::any_of(each.begin(), each.end(), [&](const Bytes& b) { return b == mixed; }))
    mixed.back() ^= 0xA5;
  Transmission t;
  t.turnaround = turnaround;
  t.segments.push_back({std::move(mixed), {}});
  return t;
}

}  // namespace morvell::sim
