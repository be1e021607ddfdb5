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
#include "moduleseed.h"
#include "sim_line.h"

namespace morvell::moduletest {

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
