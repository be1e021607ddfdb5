// The archive viewer driven offscreen against a simulated variant 0x18
// transducer: a journal read into the grid, saved as CSV and read back, the
// report saved and printed to PDF, a cancelled clear, and a long read that
// keeps the window open until Stop ends it.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "journals/fmmaginfo.h"
#include "journals/fmmagview.h"
#include "journals/journaltablemodel.h"
#include "sim_line.h"

using namespace morvell;
using morvell::sim::testing::SimLine;

namespace {

constexpr int kPort = 14;
constexpr uint8_t kClearArchive = 29;
const char kSeed[] =
    "[transducer]\naddress = 5\nvariant = 0x18\nversion = 12\nconfig = 00 00 00 00 00 01 00 00 00\n"
    "archive4_clear_method = password\npassword1 = 77\n";

// The cells of one CSV row (quoted cells with doubled quotes).
QStringList CsvCells(const QString& row) {
  QStringList cells;
  QString cell;
  bool quoted = false;
  for (int i = 0; i < row.size(); ++i) {
    const QChar c = row[i];
    if (quoted) {
      if (c == QLatin1Char('"') && i + 1 < row.size() && row[i + 1] == QLatin1Char('"')) {
        cell += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(',')) {
      cells << cell;
      cell.clear();
    } else {
      cell += c;
    }
  }
  cells << cell;
  return cells;
}

// Closes the channel however the test ends.
struct TChannel {
  int32_t handle;
  ~TChannel() {
    if (handle != IO4710_NO_CHANNEL) comCloseDevice(handle);
  }
};

QPushButton* Button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(QLatin1String(name)); }

}  // namespace

class MagViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path()); }

  void readsAJournalAndSavesItAsCsv() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    TChannel closer{channel};
    QVERIFY(channel != IO4710_NO_CHANNEL);
    TSensorType identity{};
    QCOMPARE(ipcGetType(channel, 5, &identity), 1);

    TfmMagView window;
    QVERIFY(window.Prepare(channel, 5, identity));
    window.show();
    QTRY_VERIFY(!window.Reading());  // the information read
    auto* list = window.findChild<QComboBox*>("JornalListBox");
    QCOMPARE(list->count(), 12);
    QCOMPARE(list->currentData().toInt(), 0x04);
    QVERIFY(Button(window, "ClearButton")->isEnabled());  // the password clear method

    QSignalSpy finished(&window, &TfmMagView::ReadFinished);
    QTest::mouseClick(Button(window, "GetButton"), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    auto* view = window.findChild<QTableView*>("ListBoxData");
    QVERIFY(view->isVisible());
    QCOMPARE(view->model()->rowCount(), 20);
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    QCOMPARE(view->model()->index(0, 1).data().toString(), QStringLiteral("Сработала уставка 1"));
    QCOMPARE(window.findChild<QProgressBar*>("ProgressBar")->value(), 20);
    QVERIFY(service_.Shown().empty() || service_.Count(TShownKind::Error) == 0);

    // CSV: the shown columns, one row per record, UTF-8.
    const QString csv = dir_.filePath("events.csv");
    service_.Answer(csv);
    QTest::mouseClick(Button(window, "CsvButton"), Qt::LeftButton);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 21);
    const QStringList headers = CsvCells(rows[0]);
    QCOMPARE(headers, (QStringList{"№", "Событие", "Дата фиксации", "Данные", "Hz", "TC и ТУ"}));
    const QStringList first = CsvCells(rows[1]);
    QCOMPARE(first.size(), headers.size());
    QCOMPARE(first[0], QStringLiteral("1"));
    QCOMPARE(first[1], QStringLiteral("Сработала уставка 1"));
    for (int row = 1; row < rows.size(); ++row) {
      const QStringList cells = CsvCells(rows[row]);
      QCOMPARE(cells.size(), headers.size());
      for (int c = 0; c < cells.size(); ++c)  // the sixth section is hidden and left out
        QCOMPARE(cells[c], view->model()->index(row - 1, c).data().toString());
    }
    QVERIFY2(first[4].contains(QLatin1Char('.')), qPrintable(first[4]));  // C locale frequency

    // The report saved (RTF) and printed (to PDF).
    const QString rtf = dir_.filePath("events.rtf");
    service_.Answer(rtf);
    QTest::mouseClick(Button(window, "SaveButton"), Qt::LeftButton);
    QVERIFY(QFile::exists(rtf));
    const QString pdf = dir_.filePath("events.pdf");
    service_.Answer(pdf);
    QTest::mouseClick(Button(window, "PrintButton"), Qt::LeftButton);
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QVERIFY(printed.read(4) == "%PDF");

    // A cancelled password leaves the journal as it was.
    sim.clearRequests();
    service_.Answer(true);       // "Очистить журнал?"
    service_.Answer(QVariant()); // the password: cancelled
    QTest::mouseClick(Button(window, "ClearButton"), Qt::LeftButton);
    QCOMPARE(view->model()->rowCount(), 20);
    for (const auto& r : sim.requests()) QVERIFY(r.command != kClearArchive);

    // The information panel.
    QTest::mouseClick(Button(window, "InfoButton"), Qt::LeftButton);
    QTRY_VERIFY(window.findChild<QWidget*>("InfoMBox")->isVisible());
    QCOMPARE(window.findChild<QLabel*>("RecordCount")->text(), QStringLiteral("20"));
    QCOMPARE(window.findChild<QLabel*>("MClear")->text(), QStringLiteral("Пароль"));
    QVERIFY(!Button(window, "GetButton")->isEnabled());
    QTest::mouseClick(Button(window, "InfoCloseButton"), Qt::LeftButton);
    QVERIFY(!window.findChild<QWidget*>("InfoMBox")->isVisible());
    QVERIFY(Button(window, "GetButton")->isEnabled());

    // The right password clears it.
    service_.Answer(true);
    service_.Answer(QStringLiteral("77"));
    QTest::mouseClick(Button(window, "ClearButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Reading() && Button(window, "GetButton")->isEnabled(), 10000);
    QCOMPARE(window.findChild<QLabel*>("RecordCount")->text(), QStringLiteral("20"));  // shown before the clear
    QTest::mouseClick(Button(window, "InfoButton"), Qt::LeftButton);
    QTRY_COMPARE(window.findChild<QLabel*>("RecordCount")->text(), QStringLiteral("0"));
    QTest::mouseClick(Button(window, "InfoCloseButton"), Qt::LeftButton);
    QCOMPARE(service_.Count(TShownKind::SystemBox), 0);
    window.close();
  }

  void aLongReadKeepsTheWindowOpenUntilStopped() {
    TMessageServiceScope scope(service_);
    SimLine sim(std::string(kSeed) + "archive4_fill = 512\n", {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    TChannel closer{channel};
    TSensorType identity{};
    QCOMPARE(ipcGetType(channel, 5, &identity), 1);
    TfmMagView window;
    QVERIFY(window.Prepare(channel, 5, identity));
    window.show();
    QTRY_VERIFY(!window.Reading());
    QSignalSpy finished(&window, &TfmMagView::ReadFinished);
    QTest::mouseClick(Button(window, "GetButton"), Qt::LeftButton);
    QVERIFY(window.Reading());
    QVERIFY(!Button(window, "ExitButton")->isEnabled());
    window.close();
    QVERIFY(window.isVisible());
    QTest::mouseClick(Button(window, "StopButton"), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    QVERIFY(window.Model().rowCount() < 512);
    QCOMPARE(service_.Count(TShownKind::SystemBox), 0);  // a stop is no failure
    window.close();
    QVERIFY(!window.isVisible());
  }

  void olderWindowOffersTheJournalsAsRadioButtons() {
    TSensorType identity{};
    identity.model = 0x4710;
    identity.variant = 0x17;
    identity.version = 0x19;
    identity.serial = 12345;
    TfmMagInfo window(nullptr);
    window.Prepare(1, 5, identity);
    QCOMPARE(window.findChild<QLabel*>("LabelInfo")->text(), QStringLiteral("Устройство 4710-1719. Серийный номер: 12345"));
    QCOMPARE(window.CheckedCode(), 0);
    auto* day = window.findChild<QRadioButton*>("RadioMAGAZINE_A_DAY");
    QVERIFY(day->isEnabled());
    day->setChecked(true);
    QCOMPARE(window.CheckedCode(), 0x09);
    identity.variant = 0x05;
    window.Prepare(1, 5, identity);
    QVERIFY(!day->isEnabled());
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService service_;
};

QTEST_MAIN(MagViewTest)
#include "tst_magview.moc"
