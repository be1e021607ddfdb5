// The line the module tests run against: one simulated module of each kind
// the module windows serve, an open channel on it, settings in a temporary
// place and the messages scripted.
#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "sim_line.h"

namespace morvell::moduletest {

// Addresses of the seed below.
inline constexpr int kRk3741 = 0x10, kRk3742Old = 0x11, kRk3742Mid = 0x12, kRk3742New = 0x13, kRk3747 = 0x14,
                     kRk3751 = 0x15, kRk3760 = 0x16, kRk3794 = 0x17, kRk3795 = 0x18, kSilent = 0x30;

inline std::string ModuleSeed() {
  return "[rk3741]\naddress = 0x10\nhold_times = 01 02 03 04 05 06 07 08\n"
         "[rk3742]\naddress = 0x11\nsoftware = 14\ncounter2 = 5\ninputs = 0x05\n"
         "[rk3742]\naddress = 0x12\nsoftware = 241\nserial = 4242\nhardware = 3\n"
         "[rk3742]\naddress = 0x13\nsoftware = 242\nstable = 0x81\n"
         "test_counters = 1,2,3,4,5,6,7,8,9,4000000000\n"
         "[rk3747]\naddress = 0x14\n"
         "[rk3751]\naddress = 0x15\n"
         "[rk3760]\naddress = 0x16\npositions = 17\nposition = 3\n"
         "[rk3794]\naddress = 0x17\nvalue = 500\n"
         "[rk3794]\naddress = 0x18\ntype = 0x3795\nvalue = 980\n";
}

class ModuleLine : public morvell::sim::testing::SimLineTest {
 protected:
  std::string seed() const override { return ModuleSeed(); }
  void SetUp() override {
    SimLineTest::SetUp();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    handle_ = comOpenDevice(sim().comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    ASSERT_NE(handle_, IO4710_NO_CHANNEL);
  }
  void TearDown() override {
    comCloseDevice(handle_);
    SimLineTest::TearDown();
  }

  // The requests the line served to `address`.
  std::vector<morvell::sim::LoggedRequest> Requests(int address) {
    std::vector<morvell::sim::LoggedRequest> out;
    for (const auto& r : sim().requests())
      if (r.address == address) out.push_back(r);
    return out;
  }
  std::vector<int> Commands(int address) {
    std::vector<int> codes;
    for (const auto& r : Requests(address)) codes.push_back(r.command);
    return codes;
  }

  QTemporaryDir dir_;
  int32_t handle_ = IO4710_NO_CHANNEL;
  TScriptedMessageService service_;
  TMessageServiceScope scope_{service_};
};

}  // namespace morvell::moduletest
