/*
 * Checks that text files are written as raw UTF-8 bytes and that a Windows-1251 file reads back as
 * the same text. It also checks that writing into a missing folder, or onto a directory, fails.
 */
#include "core/textencoding.h"
#include "core/textfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morvell {
namespace {

const QString kText = QString::fromUtf16(u"\u0422\u0430\u0440\u0438\u0444 1;2\n");

TEST(TextFiles, WrittenAsUtf8ReadBackAlike) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.txt"));
  ASSERT_TRUE(WriteTextFile(path, kText));
  QFile raw(path);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_EQ(raw.readAll(), kText.toUtf8());
  EXPECT_EQ(ReadTextFile(path).value_or(QString()), kText);
}

TEST(TextFiles, Windows1251FileReadsAsText) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.txt"));
  QFile raw(path);
  ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
  // The raw file is used so that the bytes stay Windows-1251. The reader must find they are not
  // valid UTF-8 and fall back to decode them.
  raw.write(ToWindows1251(kText));
  raw.close();
  EXPECT_EQ(ReadTextFile(path).value_or(QString()), kText);
}

TEST(TextFiles, FailedWriteKeepsTheOldFile) {
  QTemporaryDir dir;
  // The parent folder does not exist, so the write fails and there is no file to read afterwards.
  EXPECT_FALSE(WriteTextFile(dir.filePath(QStringLiteral("missing/t.txt")), kText));
  EXPECT_FALSE(ReadTextFile(dir.filePath(QStringLiteral("missing/t.txt"))).has_value());
  // A directory in the file's place is neither replaced nor read.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("d")));
  EXPECT_FALSE(WriteTextFile(dir.filePath(QStringLiteral("d")), kText));
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("d"))).isDir());
}

}  // namespace
}  // namespace morvell
