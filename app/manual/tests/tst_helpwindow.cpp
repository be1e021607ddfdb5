// The manual in the program: the chapters of the real manual folder and their
// pictures, the help window's contents, search and links, and the PDF.
#include "manual/helpwindow.h"
#include "manual/manual.h"
#include "manual/manuallocation.h"
#include "manual/manualpdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace morvell;

namespace {

void WriteText(const QString& path, const QString& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}

// A small manual: a title page linking a chapter with a picture, and a
// second chapter.
void MakeManual(const QDir& dir) {
  QVERIFY(dir.mkpath(QStringLiteral("images")));
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QVERIFY(picture.save(dir.filePath(QStringLiteral("images/p.png"))));
  WriteText(dir.filePath(QStringLiteral("README.md")), QStringLiteral("# Руководство\n\n[Первая](01-a.md)\n"));
  WriteText(dir.filePath(QStringLiteral("01-a.md")), QStringLiteral("# 1. Альфа\n\nтекст\n\n![Картинка](images/p.png)\n"));
  WriteText(dir.filePath(QStringLiteral("02-b.md")), QStringLiteral("# 2. Бета\n\nгруппа dialout\n"));
}

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The program looks only beside itself (share/morvell/manual), never in a
  // folder of the machine it was built on.
  void manualIsLookedForOnlyBesideTheProgram() {
    const QStringList places = ManualPlaces();
    QCOMPARE(places.size(), 1);
    QCOMPARE(places.first(), QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                             QStringLiteral("/../share/morvell/manual")));
  }

  // The build tree's manual (a link to the sources): every chapter of its
  // contents is there and every picture it shows exists.
  void sourceManualIsComplete() {
    const QString dir = FindManualDirectory({QStringLiteral(MORVELL_BUILD_TREE_MANUAL)});
    QVERIFY(!dir.isEmpty());
    TManual manual;
    QVERIFY(manual.Load(dir));
    QCOMPARE(manual.Chapters().first().fileName, QStringLiteral("README.md"));
    QVERIFY(manual.Chapters().size() > 2);
    for (const TManualChapter& chapter : manual.Chapters()) {
      QVERIFY2(!chapter.title.endsWith(QStringLiteral(".md")), qPrintable(chapter.fileName));
      if (chapter.fileName != QStringLiteral("README.md")) {
        QVERIFY2(manual.Chapters().first().markdown.contains(chapter.fileName), qPrintable(chapter.fileName));
      }
    }
    QCOMPARE(manual.MissingImages(), QStringList());
  }

  void placesWithoutManualFindNothing() {
    QTemporaryDir empty;
    QCOMPARE(FindManualDirectory({empty.path(), empty.filePath(QStringLiteral("absent"))}), QString());
    TManual manual;
    QVERIFY(!manual.Load(empty.path()));
  }

  void windowShowsContentsSearchesAndFollowsLinks() {
    QTemporaryDir dir;
    MakeManual(QDir(dir.path()));
    TManual manual;
    QVERIFY(manual.Load(dir.path()));
    THelpWindow window(manual);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    auto* contents = window.findChild<QListWidget*>(QStringLiteral("HelpContents"));
    auto* search = window.findChild<QLineEdit*>(QStringLiteral("HelpSearch"));
    auto* text = window.findChild<QTextBrowser*>(QStringLiteral("HelpText"));
    QVERIFY(contents && search && text);
    QCOMPARE(contents->count(), 3);
    QCOMPARE(contents->item(1)->text(), QStringLiteral("1. Альфа"));
    QCOMPARE(window.CurrentChapter(), 0);

    // A link of the title page opens its chapter, with its picture.
    emit text->anchorClicked(QUrl(QStringLiteral("01-a.md")));
    QCOMPARE(window.CurrentChapter(), 1);
    QVERIFY(text->toPlainText().contains(QStringLiteral("текст")));
    const QVariant image = text->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/p.png")));
    QVERIFY(image.isValid() && !image.toByteArray().isEmpty());

    // Searching keeps only the chapters holding the text and shows the first.
    QTest::keyClicks(search, QStringLiteral("DIALOUT"));
    QCOMPARE(window.CurrentChapter(), 2);
    QVERIFY(contents->item(0)->isHidden());
    QVERIFY(contents->item(1)->isHidden());
    QVERIFY(!contents->item(2)->isHidden());
    QCOMPARE(text->textCursor().selectedText(), QStringLiteral("dialout"));
    search->clear();
    for (int i = 0; i < contents->count(); ++i) QVERIFY(!contents->item(i)->isHidden());

    contents->setCurrentRow(0);
    QCOMPARE(window.CurrentChapter(), 0);
  }

  void pdfHoldsTheManual() {
    QTemporaryDir dir;
    MakeManual(QDir(dir.path()));
    TManual manual;
    QVERIFY(manual.Load(dir.path()));
    const QString pdf = dir.filePath(QStringLiteral("m.pdf"));
    QVERIFY(WriteManualPdf(manual, pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(!WriteManualPdf(manual, dir.filePath(QStringLiteral("absent/m.pdf"))));
  }
};

QTEST_MAIN(HelpWindowTest)
#include "tst_helpwindow.moc"
