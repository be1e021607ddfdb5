// The base of the engine tests that talk to a simulated line: the line from
// the test's seed, a channel open on it at 9600 baud, the settings in a
// temporary place and the messages scripted. A test names its seed (and its
// line options) as SimLineTest asks.
#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "sim_line.h"

namespace morvell::testing {

class DeviceLineTest : public morvell::sim::testing::SimLineTest {
 protected:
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

  // The identity the device at `address` answers.
  TSensorType Identity(int address) {
    TSensorType identity{};
    EXPECT_EQ(ipcGetType(handle_, address, &identity), 1);
    return identity;
  }
  // The requests the line served to `address`, and their command codes, in order.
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
  static bool Has(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }

  QTemporaryDir dir_;
  int32_t handle_ = IO4710_NO_CHANNEL;
  TScriptedMessageService service_;
  TMessageServiceScope scope_{service_};
};

}  // namespace morvell::testing
