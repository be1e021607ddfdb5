// The report writer: an RTF file through the save dialog, or printing.
#include "core/reportwriter.h"
#include "core/scriptedmessageservice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace morvell;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing output fails
// the later prefix and content checks.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ReportWriterTest : public QObject {
  Q_OBJECT

 private slots:
  // One test object, and so one scripted service, serves every slot, so each test starts with the
  // service emptied.
  void init() { shown_.Clear(); }

  void savesAnRtfFileAndEmptiesTheReport() {
    TReportWriter report;
    report.AddLine(QString::fromUtf16(u"\u0416\u0443\u0440\u043d\u0430\u043b {1}"));
    report.AddLine(QStringLiteral("50.000"));
    // The scripted answer is the path the save dialog returns. It has no extension, so the writer
    // is expected to add one.
    shown_.Answer(dir_.filePath(QStringLiteral("report")));

    QVERIFY(report.Output(TReportWriter::kSave));

    QVERIFY(report.Lines().isEmpty());
    const std::vector<TShown> shown = shown_.Shown();
    QCOMPARE(shown.size(), size_t{1});
    QCOMPARE(shown[0].kind, TShownKind::SaveFile);
    QCOMPARE(shown[0].caption, QStringLiteral("Запись файла  в  формате  RTF "));
    // The default extension is added to a name without one.
    const QByteArray rtf = ReadFile(dir_.filePath(QStringLiteral("report.rtf")));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.contains("\\u1046?\\u1091?\\u1088?\\u1085?\\u1072?\\u1083? \\{1\\}\\par"));
    QVERIFY(rtf.contains("50.000\\par"));
  }

  void cancelledSaveWritesNothingButEmptiesTheReport() {
    TReportWriter report;
    report.AddLine(QStringLiteral("x"));
    // No answer is scripted here, and the test treats that as a cancelled dialog: nothing is
    // saved, the report still empties and no message is shown.
    QVERIFY(!report.Output(TReportWriter::kSave));
    QVERIFY(report.Lines().isEmpty());
    QCOMPARE(shown_.MessageTexts(), QStringList());
  }

  void failedSaveIsReported() {
    TReportWriter report;
    report.AddLine(QStringLiteral("x"));
    shown_.Answer(dir_.filePath(QStringLiteral("missing/folder/report.rtf")));
    QVERIFY(!report.Output(TReportWriter::kSave));
    QCOMPARE(shown_.Count(TShownKind::Error), 1);
    QCOMPARE(shown_.MessageTexts(), QStringList{QStringLiteral("Файл не записан")});
  }

  void otherModesPrint() {
    TReportWriter report;
    report.AddLine(QStringLiteral("printed line"));
    const QString pdf = dir_.filePath(QStringLiteral("printed.pdf"));
    shown_.Answer(pdf);
    // Any mode other than kSave prints. The scripted answer names the PDF file the print goes to,
    // which is then checked by its header.
    QVERIFY(report.Output(2));
    QVERIFY(report.Lines().isEmpty());
    QVERIFY(ReadFile(pdf).startsWith("%PDF"));
    QCOMPARE(shown_.Count(TShownKind::Print), 1);
  }

  void cancelledPrintPrintsNothing() {
    TReportWriter report;
    report.AddLine(QStringLiteral("x"));
    QVERIFY(!report.Output(0));
    QVERIFY(report.Lines().isEmpty());
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService shown_;
  // Declared after shown_, so the scope is built from a service that already exists and is
  // destroyed before that service is.
  TMessageServiceScope scope_{shown_};
};

QTEST_MAIN(ReportWriterTest)
#include "tst_reportwriter.moc"
