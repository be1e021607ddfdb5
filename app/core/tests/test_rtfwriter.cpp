#include "core/rtfwriter.h"

#include <gtest/gtest.h>

namespace morvell {
namespace {

struct EscapeCase {
  const char16_t* text;
  const char* rtf;
};

class RtfEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(RtfEscapes, TextToControlWords) {
  EXPECT_EQ(RtfEscape(QString::fromUtf16(GetParam().text)), QByteArray(GetParam().rtf));
}

INSTANTIATE_TEST_SUITE_P(Table, RtfEscapes,
                         ::testing::Values(EscapeCase{u"plain 1.5", "plain 1.5"},
                                           EscapeCase{u"{a}\\b", "\\{a\\}\\\\b"},
                                           EscapeCase{u"\u0416\u0451", "\\u1046?\\u1105?"},
                                           EscapeCase{u"a\tb", "a\\tab b"},
                                           // Above 32767 the number is negative.
                                           EscapeCase{u"\uFFFD", "\\u-3?"}));

// Each line is followed by a paragraph mark and a newline inside one group, so the opening and
// closing braces balance.
TEST(RtfDocument, LinesAreParagraphsOfOneDocument) {
  const QByteArray rtf = RtfDocument({QStringLiteral("one"), QStringLiteral("two")});
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
  EXPECT_TRUE(rtf.trimmed().endsWith('}'));
  EXPECT_TRUE(rtf.contains("one\\par\ntwo\\par\n"));
  EXPECT_EQ(rtf.count('{'), rtf.count('}'));
}

}  // namespace
}  // namespace morvell
