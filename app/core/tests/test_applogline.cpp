/*
 * Tests FormatLogLine and AppendLogLine: the line layout, how the size limit chooses between
 * appending and starting the file anew, accumulation of successive lines, and failure on paths
 * that cannot take a file. Each test writes into its own QTemporaryDir, so its files go away with
 * the test. The size table runs once per case, each instance named after its case.
 */
#include "core/applogline.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morvell {
namespace {

// An empty array when the file cannot be opened, so a missing file compares as empty content.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT macros need a void function; a failed one returns from this helper only, not from the
// calling test.
void WriteSize(const QString& path, qint64 size) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(QByteArray(size, 'x')), size);
}

// One whole line: the text 150, 25 blanks, a dd.MM.yyyy date, an hour of one or two digits,
// minutes and seconds, and a single line feed at the very end.
const QRegularExpression kLine(QStringLiteral("^150 {25}\\d\\d\\.\\d\\d\\.\\d{4} \\d{1,2}:\\d\\d:\\d\\d\\n$"));

TEST(AppendLogLine, LineIsTextBlanksDateTimeAndOneLineFeed) {
  const QByteArray line = FormatLogLine(QStringLiteral("150"), QDateTime(QDate(2008, 3, 5), QTime(4, 2, 9)));
  // The hour is not padded: four o'clock prints as 4:02:09 while minutes and seconds keep two
  // digits.
  EXPECT_EQ(line, QByteArray("150") + QByteArray(25, ' ') + "05.03.2008 4:02:09\n");
}

struct SizeCase {
  const char* name;
  qint64 existing;  // -1: no file
  // True when, afterwards, the file should hold nothing but the new line.
  bool expectOnlyNewLine;
};

class LogSizeTable : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LogSizeTable, LimitDecidesBetweenAppendAndNewFile) {
  const SizeCase c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Err.log"));
  if (c.existing >= 0) WriteSize(path, c.existing);

  ASSERT_TRUE(AppendLogLine(QStringLiteral("150"), path, kCrashLogLimit));

  const QByteArray content = ReadAll(path);
  if (c.expectOnlyNewLine) {
    EXPECT_TRUE(kLine.match(QString::fromUtf8(content)).hasMatch()) << content.left(80).toStdString();
  } else {
    // An appended file keeps its old bytes unchanged in front of the new line.
    ASSERT_GT(content.size(), c.existing);
    EXPECT_EQ(content.left(c.existing), QByteArray(c.existing, 'x'));
    EXPECT_TRUE(kLine.match(QString::fromUtf8(content.mid(c.existing))).hasMatch());
  }
}

// Cases around the crash-log boundary: a file of 800000 bytes is still appended to, one of 800001
// is replaced by the new line, and a missing file gets just that line.
INSTANTIATE_TEST_SUITE_P(CrashLog, LogSizeTable,
                         ::testing::Values(SizeCase{"missing", -1, true}, SizeCase{"empty", 0, false},
                                           SizeCase{"atLimit", 800000, false},
                                           SizeCase{"oneByteOver", 800001, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppendLogLine, PlainFormAppendsWithoutLimit) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ref.log"));
  // 900000 bytes is above the crash-log boundary, so a larger file afterwards shows that the
  // two-argument form applies no limit.
  WriteSize(path, 900000);
  ASSERT_TRUE(AppendLogLine(QStringLiteral("150"), path));
  EXPECT_GT(QFileInfo(path).size(), 900000);
}

TEST(AppendLogLine, SuccessiveLinesAccumulate) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Err.log"));
  ASSERT_TRUE(AppendLogLine(QStringLiteral("150"), path, kCrashLogLimit));
  ASSERT_TRUE(AppendLogLine(QStringLiteral("65535"), path, kCrashLogLimit));
  const QList<QByteArray> lines = ReadAll(path).split('\n');
  ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest after the last LF
  EXPECT_TRUE(lines[0].startsWith("150 "));
  EXPECT_TRUE(lines[1].startsWith("65535 "));
}

TEST(AppendLogLine, UnwritableGivesFalseAndWritesNothing) {
  QTemporaryDir dir;
  // A directory in the place of the file cannot be opened as one.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Err.log")));
  // Both forms, with and without a limit, report the failure.
  EXPECT_FALSE(AppendLogLine(QStringLiteral("150"), dir.filePath(QStringLiteral("Err.log")), kCrashLogLimit));
  EXPECT_FALSE(AppendLogLine(QStringLiteral("150"), dir.filePath(QStringLiteral("Err.log"))));
  // A missing folder cannot hold a new file.
  EXPECT_FALSE(AppendLogLine(QStringLiteral("150"), dir.filePath(QStringLiteral("none/Err.log"))));
}

}  // namespace
}  // namespace morvell
