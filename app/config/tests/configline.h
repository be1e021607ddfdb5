// The line the engine tests of this folder run against: one simulated
// transducer of each model group, an open channel on it, settings in a
// temporary place and the messages scripted.
#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "sim_line.h"

namespace morvell::configtest {

// Addresses of the seed below.
inline constexpr int kVariant06 = 1, kVariant18 = 2, kVariant05 = 3, kModel517 = 4, kVariant17 = 5, kVariant17Old = 6;

class ConfigLine : public morvell::sim::testing::SimLineTest {
 protected:
  std::string seed() const override {
    return "[transducer]\naddress = 1\nvariant = 0x06\nconfig = 00 11 22 33 44 55 66 77 88\n"
           "[transducer]\naddress = 2\nvariant = 0x18\nconfig = 00 01 02 03 04 05 06 07 08\n"
           "[transducer]\naddress = 3\nvariant = 0x05\n"
           "[transducer]\naddress = 4\nmodel = 0x0517\nvariant = 0x21\n"
           "[transducer]\naddress = 5\nvariant = 0x17\nversion = 23\nconfig = 00 80 00 10 20 5A 00 33 C3\n"
           "[transducer]\naddress = 6\nvariant = 0x17\nversion = 12\n";
  }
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

  TSensorType Identity(int address) {
    TSensorType identity{};
    EXPECT_EQ(ipcGetType(handle_, address, &identity), 1);
    return identity;
  }
  // The command codes the line served to `address`, in order.
  std::vector<int> Commands(int address) {
    std::vector<int> codes;
    for (const auto& r : sim().requests())
      if (r.address == address) codes.push_back(r.command);
    return codes;
  }
  static bool Has(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }

  QTemporaryDir dir_;
  int32_t handle_ = IO4710_NO_CHANNEL;
  TScriptedMessageService service_;
  TMessageServiceScope scope_{service_};
};

}  // namespace morvell::configtest
