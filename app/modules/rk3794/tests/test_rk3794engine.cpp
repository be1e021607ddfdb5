// The sensor module engine against the simulated line: the data, the range
// points and the zero shift.
#include "modules/tests/moduleline.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/rk3794/rk3794engine.h"
#include "modules/rk3794/rk3794texts.h"

namespace morvell::moduletest {
namespace {

using ModuleEngines = ModuleLine;

TEST_F(ModuleEngines, SensorPointsAndShift) {
  TRk3794Engine engine(handle_, kRk3795);
  EXPECT_TRUE(engine.SetRangePoint(1));
  EXPECT_TRUE(engine.SetZeroShift(0x1234));
  const auto data = engine.ReadData();
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ((*data)[1] | ((*data)[2] << 8), 980);
  EXPECT_EQ((*data)[3], 2);  // the zero-shift stage
  sim().injectFault(kRk3795, "silence once cmd=160");
  EXPECT_FALSE(engine.SetRangePoint(0));
}

}  // namespace
}  // namespace morvell::moduletest
