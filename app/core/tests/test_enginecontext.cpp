// The engine contract: an empty context pauses through the fixed-pause seam
// in slices that a stop ends, a given sleep replaces it, and an outcome keeps
// its messages in order.
#include <gtest/gtest.h>

#include <QString>

#include <vector>

#include "core/enginecontext.h"
#include "core/fixedpause.h"

using namespace morvell;

TEST(EngineContext, PausesGoThroughTheSeamInSlicesUntilAStop) {
  TRecordedPauses pauses;
  TEngineContext context;
  EXPECT_TRUE(context.Pause(600));
  EXPECT_TRUE(context.Pause(0));
  EXPECT_EQ(pauses.Pauses(), (std::vector<int>{250, 250, 100}));

  pauses.Clear();
  int asked = 0;
  context.stopped = [&asked] { return ++asked > 2; };  // stopped during the second slice
  EXPECT_FALSE(context.Pause(1000));
  EXPECT_EQ(pauses.Pauses(), (std::vector<int>{250, 250}));
}

TEST(EngineContext, AGivenSleepReplacesTheSeamAndEmptyPartsDoNothing) {
  TRecordedPauses pauses;
  std::vector<int> slept;
  TEngineContext context;
  context.Show(QStringLiteral("nothing shown"));
  context.Hide();
  context.Progress(3);
  EXPECT_FALSE(context.Stopped());
  context.sleep = [&slept](int ms) {
    slept.push_back(ms);
    return ms < 100;
  };
  EXPECT_TRUE(context.Pause(20));
  EXPECT_FALSE(context.Pause(300));
  EXPECT_EQ(slept, (std::vector<int>{20, 300}));
  EXPECT_TRUE(pauses.Pauses().empty());
}

TEST(EngineOutcome, MessagesStayInOrder) {
  TEngineOutcome outcome;
  outcome.Error(QStringLiteral("a")).Info(QStringLiteral("b")).Box(QStringLiteral("caption"), QStringLiteral("c")).Fail();
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.Texts(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  EXPECT_EQ(outcome.messages[2].kind, TEngineMessageKind::Box);
  EXPECT_EQ(outcome.messages[2].caption, QStringLiteral("caption"));
}
