// A reference port for tests: records what the exchange does to it, answers
// each request with the next scripted byte stream, and keeps time on a fake
// clock (a read that cannot be satisfied takes its whole time-out).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "referenceport.h"
#include "xmodemcrc.h"

namespace morvell::testing {

struct TScriptedPortState {
  std::vector<std::string> calls;             // "open 1 9600", "speed 115200", "rts", "purge", "write 02 04 ...", "close"
  std::deque<std::vector<uint8_t>> answers;   // one stream per request written
  std::deque<uint8_t> incoming;
  std::vector<std::vector<uint8_t>> written;  // every request, whole
  int64_t clockMs = 0;
  bool openFails = false, speedFails = false, stateFails = false, purgeFails = false, writeFails = false;
  int opens = 0, closes = 0;
};

class TScriptedReferencePort final : public TReferencePort {
 public:
  explicit TScriptedReferencePort(std::shared_ptr<TScriptedPortState> state) : s_(std::move(state)) {}

  bool Open(int port, uint32_t baud) override {
    s_->calls.push_back("open " + std::to_string(port) + " " + std::to_string(baud));
    if (s_->openFails) return false;
    ++s_->opens;
    return true;
  }
  bool SetSpeed(uint32_t baud) override {
    s_->calls.push_back("speed " + std::to_string(baud));
    return !s_->speedFails;
  }
  bool SetHandshakeState() override {
    s_->calls.push_back("rts");
    return !s_->stateFails;
  }
  bool ClearErrors() override { return true; }
  bool Purge() override {
    s_->calls.push_back("purge");
    s_->incoming.clear();
    return !s_->purgeFails;
  }
  bool Write(const uint8_t* data, int length) override {
    std::string text = "write";
    char hex[4];
    for (int i = 0; i < length; ++i) {
      std::snprintf(hex, sizeof hex, " %02X", data[i]);
      text += hex;
    }
    s_->calls.push_back(text);
    if (s_->writeFails) return false;
    s_->written.emplace_back(data, data + length);
    if (!s_->answers.empty()) {
      for (uint8_t b : s_->answers.front()) s_->incoming.push_back(b);
      s_->answers.pop_front();
    }
    return true;
  }
  int Read(uint8_t* buffer, int length, int timeoutMs) override {
    int n = 0;
    while (n < length && !s_->incoming.empty()) {
      buffer[n++] = s_->incoming.front();
      s_->incoming.pop_front();
    }
    if (n < length) s_->clockMs += timeoutMs;
    return n;
  }
  void Close() override {
    if (closed_) return;
    closed_ = true;
    ++s_->closes;
    s_->calls.push_back("close");
  }

 private:
  std::shared_ptr<TScriptedPortState> s_;
  bool closed_ = false;
};

inline TReferencePortFactory ScriptedPorts(std::shared_ptr<TScriptedPortState> state) {
  return [state] { return std::make_unique<TScriptedReferencePort>(state); };
}

// An answer frame: 02, status, L, data, CRC high byte first.
inline std::vector<uint8_t> AnswerFrame(const std::vector<uint8_t>& data, uint8_t status = 0x00) {
  std::vector<uint8_t> f{0x02, status, static_cast<uint8_t>(data.size()), static_cast<uint8_t>(data.size() >> 8)};
  f.insert(f.end(), data.begin(), data.end());
  const uint16_t crc = XmodemCrc(f.data(), f.size());
  f.push_back(static_cast<uint8_t>(crc >> 8));
  f.push_back(static_cast<uint8_t>(crc));
  return f;
}

}  // namespace morvell::testing
