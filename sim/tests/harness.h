#pragma once
// A simulator started from seed text, with a raw client's exchange that waits
// for the line to finish each request instead of sleeping.
#include <gtest/gtest.h>

#include <string_view>

#include "raw_client.h"
#include "seed/seed.h"
#include "simulator.h"

namespace morvell::sim::test {

class Harness {
 public:
  explicit Harness(std::string_view seed) : sim_(loadSeed(seed)) { sim_.start(); }

  Simulator& sim() { return sim_; }
  Line& line(int n = 1) { return *sim_.line(n); }
  RawClient client(uint32_t baud = 9600, int n = 1) { return RawClient(line(n).path(), baud); }

  // Sends one request, waits until the line has served it and returns what came back.
  Bytes exchange(RawClient& c, uint16_t address, uint8_t command, std::array<uint8_t, kParamCount> p = {}) {
    const uint64_t before = line().log().total();
    c.send(address, command, p);
    EXPECT_TRUE(line().log().waitForTotal(before + 1, std::chrono::seconds(10))) << "request not served";
    // Nothing was put on the line: no need to listen for it.
    if (lastRequest().answers == 0) return c.readUntilQuiet(std::chrono::milliseconds(0));
    return c.readUntilQuiet();
  }

  LoggedRequest lastRequest() { return line().log().entries().back(); }

 private:
  Simulator sim_;
};

}  // namespace morvell::sim::test
