/*
 * Checks the fixed message texts and the helpers that show or ask them. The CannedMessages fixture
 * installs a scripted service through a scope for each test, so every shown message or question is
 * recorded instead of displayed, and answers come from a queue. CannedTexts compares each built
 * text with its exact expected string. The other tests cover hex formatting, the cut of long
 * texts, the return values of the helpers and the order in which answers are used.
 */
#include "core/messages.h"
#include "core/scriptedmessageservice.h"

#include <gtest/gtest.h>

namespace morvell {
namespace {

class CannedMessages : public ::testing::Test {
 protected:
  TScriptedMessageService shown_;
  // Members are built in declaration order and destroyed in reverse, so the service exists before
  // the scope installs it and the scope ends before the service goes.
  TMessageServiceScope scope_{shown_};
};

struct TextCase {
  const char* name;
  QString (*build)();
  QString expected;
};

class CannedTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(CannedTexts, ExactText) { EXPECT_EQ(GetParam().build(), GetParam().expected); }

// Addresses are upper-case hex, padded to two digits (0x0A gives 0A, 0xab gives AB, 0x1FF keeps
// three); model codes are padded to four (0x517 gives 0517) and the configuration address to four
// (0x0B gives 000B). Network codes 2 and 53 each have their own text, other codes share one.
INSTANTIATE_TEST_SUITE_P(
    Table, CannedTexts,
    ::testing::Values(
        TextCase{"noAnswer0A", [] { return TextNoAnswer(0x0A); },
                 QStringLiteral("Устройство c адресом 0A (Hex) - не ответило")},
        TextCase{"noAnswerFF", [] { return TextNoAnswer(0xFF); },
                 QStringLiteral("Устройство c адресом FF (Hex) - не ответило")},
        TextCase{"threeDigits", [] { return TextDeviceNotListed(0x1FF); },
                 QStringLiteral("Датчик с адресом 1FF (Hex) не существует")},
        TextCase{"energy", [] { return TextEnergyCountersCleared(5); },
                 QStringLiteral("Счетчики энергии для датчика c адресом 05 (Hex) - установлены в '0'")},
        TextCase{"newAddress", [] { return TextNewAddressGiven(0xab); }, QStringLiteral("Датчик ответивший на адрес FF получил новый адрес AB")},
        TextCase{"portNumber", [] { return TextPortCannotBeOpened(12); },
                 QStringLiteral("COM порт N12 открыть невозможно")},
        TextCase{"writeCheck", [] { return TextWriteCheckFailed(QStringLiteral("X")); },
                 QStringLiteral("X: Запись и чтение не адекватны")},
        TextCase{"wrongModel", [] { return TextWrongModel(3, 0x517, 0x4710); },
                 QStringLiteral("Устройство c адресом 03 модель серии 0517, необходимо 4710")},
        TextCase{"configuration", [] { return TextConfigurationReadFailed(0x3742, 0x0B); },
                 QStringLiteral("Ошибка чтения конфигурации:Устройство 3742, Адрес:000B")},
        TextCase{"net2", [] { return TextNetworkChannelFailure(2, QStringLiteral("PC7")); },
                 QStringLiteral("На компьютере (PC7) отсутствует поддержка сервера")},
        TextCase{"net53", [] { return TextNetworkChannelFailure(53, QStringLiteral("PC7")); },
                 QStringLiteral("Компьютер с именем (PC7) не найден")},
        TextCase{"netOther", [] { return TextNetworkChannelFailure(5, QStringLiteral("PC7")); },
                 QStringLiteral("Сетевой канал не активизирован")}),
    [](const auto& info) { return std::string(info.param.name); });

// The two no-free-port texts look the same but one spells the letter before OM with Cyrillic Es
// 0x0421 and the other with Latin C, so they compare unequal.
TEST(CannedTexts, CyrillicAndLatinCOmKeptApart) {
  const QString cyrillic = TextNoFreePortCyrillic();
  const QString latin = TextNoFreePort();
  const qsizetype at = cyrillic.indexOf(QStringLiteral("OM"));
  ASSERT_GT(at, 0);
  EXPECT_EQ(cyrillic.at(at - 1).unicode(), 0x0421);  // Cyrillic capital Es
  EXPECT_EQ(latin.at(latin.indexOf(QStringLiteral("OM")) - 1).unicode(), u'C');
  EXPECT_NE(cyrillic, latin);
}

TEST(CannedTexts, HexTextOfNegativeValues) {
  // The width is a minimum: -1 is written as its 32-bit two's complement, eight F digits.
  EXPECT_EQ(HexText(-1, 2), QStringLiteral("FFFFFFFF"));
  EXPECT_EQ(HexText(0, 4), QStringLiteral("0000"));
}

// Error helpers return false and information helpers true; each shows exactly one message,
// recorded in call order.
TEST_F(CannedMessages, ErrorsGiveFalseInformationTrue) {
  EXPECT_FALSE(MsgNoAnswer(0x0A));
  EXPECT_TRUE(MsgEnergyCountersCleared(1));
  EXPECT_FALSE(MsgNoOpenPort());
  EXPECT_TRUE(MsgDataFixed());
  const std::vector<TShown> shown = shown_.Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].kind, TShownKind::Error);
  EXPECT_EQ(shown[0].text, TextNoAnswer(0x0A));
  EXPECT_EQ(shown[1].kind, TShownKind::Information);
  EXPECT_EQ(shown[3].text, QStringLiteral("Данные зафиксированны для всех датчиков в канале"));
}

TEST_F(CannedMessages, LongTextIsCutTo255Characters) {
  // 300 Cyrillic characters are 600 bytes in UTF-8: the cut counts characters.
  const QString text(300, QChar(0x0416));
  Messages().ShowError(text);
  const QString cut = shown_.MessageTexts().value(0);
  EXPECT_EQ(cut.size(), 255);
  EXPECT_EQ(cut, text.left(255));
}

TEST_F(CannedMessages, CutNeverSplitsACharacterOutsideTheBasicPlane) {
  QString text(254, QLatin1Char('a'));
  text += QString::fromUtf16(u"\U0001F600\U0001F600");
  // 254 letters plus two surrogate pairs are 258 UTF-16 units; a cut at 255 would fall inside the
  // first pair, so the whole pair is kept and the result has 256 units.
  EXPECT_EQ(CutMessageText(text), text.left(256));
  EXPECT_EQ(CutMessageText(QStringLiteral("short")), QStringLiteral("short"));
}

// Journal errors are shown as a system box with a caption and return true; code 8 takes the
// invalid-code journal text.
TEST_F(CannedMessages, JournalErrorsUseTheSystemBox) {
  EXPECT_TRUE(JournalReadError(4));
  EXPECT_TRUE(JournalClearError(8));
  const std::vector<TShown> shown = shown_.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, TShownKind::SystemBox);
  EXPECT_EQ(shown[0].caption, QStringLiteral("Ошибка"));
  EXPECT_EQ(shown[0].text, QStringLiteral("Ошибка чтения:Журнал событий"));
  EXPECT_EQ(shown[1].text, QStringLiteral("Ошибка очистки:Неверный код журнала"));
}

// Queued answers are used in the order the questions come; once the queue is empty every question
// gets no.
TEST_F(CannedMessages, ConfirmationsTakeTheirAnswersInOrder) {
  shown_.Answer(true);
  shown_.Answer(false);
  EXPECT_TRUE(AskExitProgram());
  EXPECT_FALSE(AskClearJournal());
  EXPECT_FALSE(AskDestroyAdjustment());  // no answer left: no
  const std::vector<TShown> shown = shown_.Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, QStringLiteral("Завершить работу?"));
  EXPECT_EQ(shown[0].caption, QStringLiteral("Выход из программы"));
  EXPECT_EQ(shown[2].caption, QStringLiteral("Уничтожит настройку прибора !"));
}

}  // namespace
}  // namespace morvell
