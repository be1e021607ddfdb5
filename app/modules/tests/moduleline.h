// The line the module tests run against: one simulated module of each kind
// the module windows serve, an open channel on it, settings in a temporary
// place and the messages scripted; the texts of an outcome and a context
// that records pauses and activity texts instead of waiting.
#pragma once

#include <string>

#include "devicelinetest.h"
#include "modules/moduleoutcome.h"
#include "moduleseed.h"

#include <QStringList>

#include <vector>

namespace morvell::moduletest {

class ModuleLine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override { return ModuleSeed(); }
};

inline QStringList Texts(const TEngineOutcome& outcome) {
  QStringList texts;
  for (const auto& m : outcome.messages) texts << m.text;
  return texts;
}

// Records the pauses and activity texts instead of waiting.
struct RecordedSteps {
  std::vector<int> pauses;
  QStringList activity;
  TEngineContext steps() {
    TEngineContext s;
    s.sleep = [this](int ms) {
      pauses.push_back(ms);
      return true;
    };
    s.activity = [this](const QString& t) { activity << t; };
    return s;
  }
};

}  // namespace morvell::moduletest
