#pragma once
// Test fixture: simulated lines started in-process from seed text, each
// mapped to a COM number of the io4710 library (line n -> COM comPort + n - 1),
// with access to the request log, device state and fault injection.
//
// As a plain RAII object:
//   morvell::sim::testing::SimLine sim("[transducer]\naddress = 5\n");
//   io_handle_t h = comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
//
// As a GoogleTest base:
//   class MyTest : public morvell::sim::testing::SimLineTest {
//     std::string seed() const override { return "..."; }
//   };
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "devices/modules/module.h"
#include "devices/transducer/transducer.h"
#include "simulator.h"

namespace morvell::sim::testing {

// One transducer (model 0x4710, variant 0x17) at address 1, 9600 baud, on line 1.
inline constexpr std::string_view kDefaultSeed = "[transducer]\naddress = 1\n";

struct SimLineOptions {
  int comPort = 1;          // COM number of line 1
  std::optional<bool> wireTime = false;  // pace bytes at the line speed; nullopt: as the seed says
  bool mapPorts = true;     // hand the port map to the library
  bool shareFirmware = true;  // hand the seed's firmware constants to the library
};

class SimLine {
 public:
  // Starts the lines; throws SeedError for a bad seed, std::system_error when no pty can be had.
  explicit SimLine(std::string_view seedText = kDefaultSeed, SimLineOptions options = {});
  // Stops the lines, takes its ports out of the library's port map and gives
  // the library its default firmware constants back.
  ~SimLine();
  SimLine(const SimLine&) = delete;
  SimLine& operator=(const SimLine&) = delete;

  Simulator& simulator() { return *sim_; }
  Line& line(int number = 1);
  const std::string& path(int line = 1) { return this->line(line).path(); }
  int comPort(int line = 1) const { return options_.comPort + line - 1; }
  // This object's part of the library's port map ("1=/dev/pts/5;2=...").
  const std::string& portMap() const { return portMap_; }

  // What the line logged, once the request in hand (if any) is logged too:
  // a client may read its answer just before the line writes the entry.
  std::vector<LoggedRequest> requests(int line = 1) {
    Line& l = this->line(line);
    for (int waited = 0; l.serving() && waited < 2000; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return l.log().entries();
  }
  void clearRequests(int line = 1) { this->line(line).log().clear(); }
  // True once the line has served `count` requests (answers written); false after `timeout`.
  bool waitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5), int line = 1) {
    return this->line(line).log().waitFor(count, timeout);
  }

  // Fault in its text form, e.g. "crc-header once" or "garbage always bytes=00,05";
  // throws std::invalid_argument for a bad form or a missing device.
  void injectFault(uint16_t address, std::string_view fault, int line = 1);
  void clearFaults(uint16_t address, int line = 1);

  // Runs f(Transducer&) with the line held still; throws std::invalid_argument when there is no transducer there.
  template <typename F>
  void withTransducer(uint16_t address, F&& f, int line = 1) {
    if (!this->line(line).with<transducer::Transducer>(address, std::forward<F>(f)))
      throw std::invalid_argument("no transducer at that address");
  }

  // Runs f(modules::Module&) with the line held still (type, versions,
  // serial, status, clock correction, the listing of its own state through
  // show()); throws std::invalid_argument when there is no module there.
  template <typename F>
  void withModule(uint16_t address, F&& f, int line = 1) {
    if (!this->line(line).with<modules::Module>(address, std::forward<F>(f)))
      throw std::invalid_argument("no module at that address");
  }

  // Stops the lines early (the destructor does it otherwise).
  void stop();

 private:
  SimLineOptions options_;
  std::unique_ptr<Simulator> sim_;
  std::string portMap_;
  std::map<int, std::string> ports_;
  bool firmwareShared_ = false;
};

class SimLineTest : public ::testing::Test {
 protected:
  virtual std::string seed() const { return std::string(kDefaultSeed); }
  virtual SimLineOptions options() const { return {}; }

  void SetUp() override { sim_.emplace(seed(), options()); }
  void TearDown() override { sim_.reset(); }

  SimLine& sim() { return *sim_; }

 private:
  std::optional<SimLine> sim_;
};

}  // namespace morvell::sim::testing
