// The default message service: the one a program gets while none is
// installed. Without the shared dialogs it shows nothing and answers no, so a
// logic test never waits on a window; a default handed in takes its place, and
// an installed service comes before both.
#include "core/messageservice.h"
#include "core/scriptedmessageservice.h"

#include <gtest/gtest.h>

namespace morvell {
namespace {

TScriptedMessageService& Standard() {
  static TScriptedMessageService service;
  return service;
}

TMessageService& StandardService() { return Standard(); }

TEST(DefaultMessageService, WithoutOneNothingIsShownAndEveryQuestionIsNo) {
  EXPECT_FALSE(Messages().Confirm(QStringLiteral("Continue?"), QStringLiteral("Question")));
  EXPECT_FALSE(Messages().AskText(TTextQuestion{}).has_value());
  EXPECT_FALSE(Messages().ShowError(QStringLiteral("failed")));
}

TEST(DefaultMessageService, AHandedInDefaultServesUntilAServiceIsInstalled) {
  SetDefaultMessageService(&StandardService);
  Messages().ShowError(QStringLiteral("to the default"));
  {
    TScriptedMessageService installed;
    TMessageServiceScope scope(installed);
    Messages().ShowInfo(QStringLiteral("to the installed one"));
    EXPECT_EQ(installed.MessageTexts(), QStringList{QStringLiteral("to the installed one")});
  }
  Messages().ShowInfo(QStringLiteral("back to the default"));
  SetDefaultMessageService(nullptr);
  EXPECT_EQ(Standard().MessageTexts(),
            (QStringList{QStringLiteral("to the default"), QStringLiteral("back to the default")}));
}

}  // namespace
}  // namespace morvell
