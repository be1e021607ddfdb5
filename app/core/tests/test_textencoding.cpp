/*
 * Checks the Windows-1251 conversions in both directions, and the decoding of file bytes that may
 * be UTF-8, UTF-8 with a byte-order mark, or Windows-1251.
 */
#include "core/textencoding.h"

#include <gtest/gtest.h>

namespace morvell {
namespace {

const QString kRussian = QString::fromUtf16(u"\u0416\u0443\u0440\u043d\u0430\u043b \u0401\u0451 \u2116");

TEST(TextEncoding, Windows1251RoundTrip) {
  const QByteArray bytes = ToWindows1251(kRussian);
  EXPECT_EQ(bytes, QByteArray("\xC6\xF3\xF0\xED\xE0\xEB \xA8\xB8 \xB9"));
  EXPECT_EQ(FromWindows1251(bytes), kRussian);
}

TEST(TextEncoding, UnknownCharactersBecomeQuestionMarks) {
  EXPECT_EQ(ToWindows1251(QString::fromUtf16(u"a\u4E2Db")), QByteArray("a?b"));
  // The byte the code page leaves undefined reads as the replacement character.
  EXPECT_EQ(FromWindows1251("a\x98" "b"), QString::fromUtf16(u"a\uFFFDb"));
}

TEST(TextEncoding, EveryByteOfTheCodePageRoundTrips) {
  QByteArray all;
  // Every byte except 0x98 must survive the round trip, and the loop's start at 1 leaves out zero.
  // 0x98 would come back as '?', because it decodes to U+FFFD and that character has no code in
  // the page.
  for (int b = 1; b < 256; ++b)
    if (b != 0x98) all.append(static_cast<char>(b));
  EXPECT_EQ(ToWindows1251(FromWindows1251(all)), all);
}

TEST(TextEncoding, FilesInEitherEncodingReadAlike) {
  EXPECT_EQ(DecodeTextFile(kRussian.toUtf8()), kRussian);
  EXPECT_EQ(DecodeTextFile(QByteArray("\xEF\xBB\xBF") + kRussian.toUtf8()), kRussian);
  EXPECT_EQ(DecodeTextFile(ToWindows1251(kRussian)), kRussian);
  EXPECT_EQ(DecodeTextFile("ascii 1;2"), QStringLiteral("ascii 1;2"));
}

}  // namespace
}  // namespace morvell
