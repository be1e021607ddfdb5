// The archive viewer driven offscreen against a simulated variant 0x18
// transducer: a journal read into the grid, saved as CSV and read back, the
// report saved and printed to PDF, a cancelled clear, and a long read that
// keeps the window open until Stop ends it.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QFile>
#include <QGroupBox>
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
#include "modalhelper.h"
#include "sim_line.h"

using namespace morvell;
using morvell::sim::testing::SimLine;

namespace {

// Port shared by the simulator and the channel each TJournalLine opens.
constexpr int kPort = 14;
// Command number of the archive clear request; the cancelled clear below must send no request with
// it.
constexpr uint8_t kClearArchive = 29;
// One transducer at address 5 whose archive 4 is cleared by password, the password being 77, the
// value entered later for the successful clear.
const char kSeed[] =
    "[transducer]\naddress = 5\nvariant = 0x18\nversion = 12\nconfig = 00 00 00 00 00 01 00 00 00\n"
    "archive4_clear_method = password\npassword1 = 77\n";

// The cells of one CSV row (quoted cells with doubled quotes).
QStringList CsvCells(const QString& row) {
  // Cells are built character by character; quoted switches on at an opening quote and off at a
  // closing one, so commas inside quotes stay in the cell.
  QStringList cells;
  QString cell;
  bool quoted = false;
  for (int i = 0; i < row.size(); ++i) {
    const QChar c = row[i];
    if (quoted) {
      // Inside a quoted cell, two quotes in a row add one quote and skip the second; for example
      // "a""b",c gives the cells a"b and c.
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
  // The last cell has no comma after it, so it is appended after the loop; an empty row therefore
  // yields one empty cell.
  cells << cell;
  return cells;
}

// A test's simulated line, a channel open on it (closed however the test
// ends) and the identity the device at address 5 answers (empty when none).
struct TJournalLine {
  // Declared first, so the simulator is built before channel opens on its port and is destroyed
  // only after the destructor has closed the channel.
  SimLine sim;
  int32_t channel;
  // Zero-initialised; it stays zero when the port cannot be opened and is reset to zero when
  // ipcGetType does not return 1.
  TSensorType identity{};

  explicit TJournalLine(const std::string& seed)
      : sim(seed, {.comPort = kPort}), channel(comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr)) {
    if (channel != IO4710_NO_CHANNEL && ipcGetType(channel, 5, &identity) != 1) identity = {};
  }
  ~TJournalLine() {
    if (channel != IO4710_NO_CHANNEL) comCloseDevice(channel);
  }
  // True only with an open channel and a nonzero model, which is how the tests tell that the
  // device at address 5 answered.
  bool Answered() const { return channel != IO4710_NO_CHANNEL && identity.model != 0; }
};

// Returns nullptr when the window has no push button with that object name.
QPushButton* Button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(QLatin1String(name)); }

// Clicks the middle of the section's header; sectionViewportPosition gives the section's current
// position in the viewport, so the click lands on the right section.
void ClickHeader(QTableView* view, int section) {
  QHeaderView* header = view->horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                           header->height() / 2));
}

// Reads cells through the view's model in row order, so the list follows the order the grid shows
// after sorting.
QStringList Column(QTableView* view, int column) {
  QStringList cells;
  for (int r = 0; r < view->model()->rowCount(); ++r) cells << view->model()->index(r, column).data().toString();
  return cells;
}

}  // namespace

class MagViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Settings go into the temporary folder for the whole test case; dir_ also holds the exported
  // files.
  void initTestCase() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path()); }

  void readsAJournalAndSavesItAsCsv() {
    TMessageServiceScope scope(service_);
    TJournalLine line(kSeed);
    QVERIFY(line.Answered());
    // The bindings refer to the members of line, so the channel stays open until line is destroyed
    // at the end of the test.
    auto& [sim, channel, identity] = line;

    TfmMagView window;
    QVERIFY(window.Prepare(channel, 5, identity));
    window.show();
    // Prepare starts reading the device information; the journal list and buttons are only checked
    // once that read is over.
    QTRY_VERIFY(!window.Reading());  // the information read
    auto* list = window.findChild<QComboBox*>("JornalListBox");
    // Twelve journals are offered for this device, and the one selected first has code 0x04.
    QCOMPARE(list->count(), 12);
    QCOMPARE(list->currentData().toInt(), 0x04);
    QVERIFY(Button(window, "ClearButton")->isEnabled());  // the password clear method

    // The spy is made before the click, so a ReadFinished emitted during the read is not missed.
    QSignalSpy finished(&window, &TfmMagView::ReadFinished);
    QTest::mouseClick(Button(window, "GetButton"), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    auto* view = window.findChild<QTableView*>("ListBoxData");
    QVERIFY(view->isVisible());
    QCOMPARE(view->model()->rowCount(), 20);
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    QCOMPARE(view->model()->index(0, 1).data().toString(), QStringLiteral("Сработала уставка 1"));
    // The bar's value counts records read; 20 matches the row count.
    QCOMPARE(window.findChild<QProgressBar*>("ProgressBar")->value(), 20);
    // Every shown column is at least its given width and wide enough for its texts.
    for (int c = 0; c < view->model()->columnCount(); ++c) {
      // Hidden columns are skipped; only shown ones must be wide enough for the text of the first
      // row.
      if (view->isColumnHidden(c)) continue;
      const QString cell = view->model()->index(0, c).data().toString();
      QVERIFY2(view->columnWidth(c) >= view->fontMetrics().horizontalAdvance(cell), qPrintable(cell));
    }
    QVERIFY(view->columnWidth(2) >= 146);  // "Дата фиксации" of variant 0x18
    // Passes when nothing was shown at all, or when something was shown but none of it is an
    // error.
    QVERIFY(service_.Shown().empty() || service_.Count(TShownKind::Error) == 0);

    // CSV: the shown columns, one row per record, UTF-8 with its mark, the
    // times also in ISO 8601 beside the shown ones.
    const QString csv = dir_.filePath("events.csv");
    // The scripted service returns this path as the answer to the save dialog the CSV button
    // opens.
    service_.Answer(csv);
    QTest::mouseClick(Button(window, "CsvButton"), Qt::LeftButton);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file must begin with the three bytes of the UTF-8 byte order mark.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The mark is cut off before decoding, and SkipEmptyParts drops the empty piece after the
    // final CR LF.
    const QStringList rows = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One header row and one row for each of the 20 records.
    QCOMPARE(rows.size(), 21);
    const QStringList headers = CsvCells(rows[0]);
    QCOMPARE(headers,
             (QStringList{"№", "Событие", "Дата фиксации", "Дата фиксации, ISO 8601", "Данные", "Hz", "TC и ТУ"}));
    const QStringList first = CsvCells(rows[1]);
    QCOMPARE(first.size(), headers.size());
    QCOMPARE(first[0], QStringLiteral("1"));
    QCOMPARE(first[1], QStringLiteral("Сработала уставка 1"));
    QCOMPARE(first[5].trimmed(), QStringLiteral("50.000"));  // the mains frequency the device recorded
    // The ISO column holds date, time and milliseconds in this pattern; anything else fails to
    // parse.
    QVERIFY2(QDateTime::fromString(first[3], QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).isValid(), qPrintable(first[3]));
    for (int row = 1; row < rows.size(); ++row) {
      QStringList cells = CsvCells(rows[row]);
      QCOMPARE(cells.size(), headers.size());
      // With the ISO cell removed, the remaining cells line up with the model's columns and must
      // equal their shown texts.
      cells.removeAt(3);
      for (int c = 0; c < cells.size(); ++c)  // the sixth section is hidden and left out
        QCOMPARE(cells[c], view->model()->index(row - 1, c).data().toString());
    }
    // The frequency uses a dot whatever the locale, unlike the shown columns.
    QVERIFY2(first[5].contains(QLatin1Char('.')), qPrintable(first[5]));  // C locale frequency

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
    // A PDF file begins with the four bytes %PDF.
    QVERIFY(printed.read(4) == "%PDF");

    // A cancelled password leaves the journal as it was.
    sim.clearRequests();
    service_.Answer(true);       // "Очистить журнал?"
    // An empty QVariant answers the password prompt as cancelled, after the confirmation was
    // answered yes.
    service_.Answer(QVariant()); // the password: cancelled
    QTest::mouseClick(Button(window, "ClearButton"), Qt::LeftButton);
    QCOMPARE(view->model()->rowCount(), 20);
    for (const auto& r : sim.requests()) QVERIFY(r.command != kClearArchive);

    // The information panel.
    QTest::mouseClick(Button(window, "InfoButton"), Qt::LeftButton);
    QTRY_VERIFY(window.findChild<QWidget*>("InfoMBox")->isVisible());
    QCOMPARE(window.findChild<QLabel*>("RecordCount")->text(), QStringLiteral("20"));
    QCOMPARE(window.findChild<QLabel*>("MClear")->text(), QStringLiteral("Пароль"));
    // Get is disabled while the information panel is open and enabled again once it is closed.
    QVERIFY(!Button(window, "GetButton")->isEnabled());
    QTest::mouseClick(Button(window, "InfoCloseButton"), Qt::LeftButton);
    QVERIFY(!window.findChild<QWidget*>("InfoMBox")->isVisible());
    QVERIFY(Button(window, "GetButton")->isEnabled());

    // The right password clears it.
    service_.Answer(true);
    service_.Answer(QStringLiteral("77"));
    QTest::mouseClick(Button(window, "ClearButton"), Qt::LeftButton);
    // After the clear the window reads the journal again, now empty.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Reading() && Button(window, "GetButton")->isEnabled(), 10000);
    // The label keeps the count from before the clear until the panel is opened again.
    QCOMPARE(window.findChild<QLabel*>("RecordCount")->text(), QStringLiteral("20"));  // shown before the clear
    QTest::mouseClick(Button(window, "InfoButton"), Qt::LeftButton);
    QTRY_COMPARE(window.findChild<QLabel*>("RecordCount")->text(), QStringLiteral("0"));
    QTest::mouseClick(Button(window, "InfoCloseButton"), Qt::LeftButton);
    // No system box appeared anywhere in the test, neither for the cancelled clear nor for the
    // successful one.
    QCOMPARE(service_.Count(TShownKind::SystemBox), 0);
    window.close();
  }

  void aLongReadKeepsTheWindowOpenUntilStopped() {
    TMessageServiceScope scope(service_);
    // 512 records make the read last long enough to be stopped part way.
    TJournalLine line(std::string(kSeed) + "archive4_fill = 512\n");
    QVERIFY(line.Answered());
    auto& [sim, channel, identity] = line;
    TfmMagView window;
    QVERIFY(window.Prepare(channel, 5, identity));
    window.show();
    QTRY_VERIFY(!window.Reading());
    QSignalSpy finished(&window, &TfmMagView::ReadFinished);
    QTest::mouseClick(Button(window, "GetButton"), Qt::LeftButton);
    // Reading starts on the click itself, and Exit is disabled while it runs.
    QVERIFY(window.Reading());
    QVERIFY(!Button(window, "ExitButton")->isEnabled());
    // Closing during a read is refused, so the window stays visible.
    window.close();
    QVERIFY(window.isVisible());
    QTest::mouseClick(Button(window, "StopButton"), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    // The stop ended the read before all 512 records arrived.
    QVERIFY(window.Model().rowCount() < 512);
    QCOMPARE(service_.Count(TShownKind::SystemBox), 0);  // a stop is no failure
    // The bar says what was read, never a full table.
    auto* progress = window.findChild<QProgressBar*>("ProgressBar");
    QCOMPARE(progress->text(), QStringLiteral("%1 из 512 · чтение остановлено").arg(window.Model().rowCount()));
    // The bar stays short of its maximum after a stop.
    QVERIFY(progress->value() < progress->maximum());
    window.close();
    // Once the read has ended, the same close call hides the window.
    QVERIFY(!window.isVisible());
  }

  // A device that falls silent in the middle of a journal: the box, and the
  // bar says how much of the table is there.
  void aReadCutShortSaysHowMuchWasRead() {
    TMessageServiceScope scope(service_);
    service_.Clear();
    TJournalLine line(std::string(kSeed) + "archive4_fill = 100\n");
    QVERIFY(line.Answered());
    auto& [sim, channel, identity] = line;
    TfmMagView window;
    QVERIFY(window.Prepare(channel, 5, identity));
    window.show();
    QTRY_VERIFY(!window.Reading());
    // Injected after the information read, so the device falls silent only during the journal
    // read.
    sim.injectFault(5, "silence always cmd=31 after=3");
    QSignalSpy finished(&window, &TfmMagView::ReadFinished);
    QTest::mouseClick(Button(window, "GetButton"), Qt::LeftButton);
    QVERIFY(finished.wait(30000));
    const int rows = window.Model().rowCount();
    // Some records arrived before the silence, but not all 100.
    QVERIFY(rows > 0 && rows < 100);
    auto* progress = window.findChild<QProgressBar*>("ProgressBar");
    QCOMPARE(progress->text(), QStringLiteral("%1 из 100 · чтение прервано ошибкой").arg(rows));
    // Value equals the rows read and the maximum is the 100 seeded records, so the bar shows the
    // part that is there.
    QCOMPARE(progress->value(), rows);
    QCOMPARE(progress->maximum(), 100);
    // Exactly one box reports the interrupted read.
    QCOMPARE(service_.Count(TShownKind::SystemBox), 1);
    window.close();
    service_.Clear();
  }

  // A record the formatter refuses: its own box, then the stage the read
  // ended at. An unreadable profile configuration: its own box alone.
  void readProblemsShowTheirBoxes() {
    // Each case gives extra seed lines, an optional fault, the journal to open, how many system
    // boxes must appear and the text of the last one.
    struct TCase {
      const char* extraSeed;
      const char* fault;
      int journal;
      int boxes;
      QString lastBox;
    } cases[] = {
        {"archive4_shape = 13,50\narchive4_fill = 5\n", nullptr, 0x04, 2,
         QString::fromUtf8("Ошибка видеовывода записи журнала")},
        {"", "silence always cmd=49", 0x10, 1, QString::fromUtf8("Ошибка чтения конфигурации профилей")},
    };
    for (const TCase& c : cases) {
      // Cleared on every pass, so each case counts only its own boxes.
      service_.Clear();
      TMessageServiceScope scope(service_);
      TJournalLine line(std::string(kSeed) + c.extraSeed);
      QVERIFY(line.Answered());
      auto& [sim, channel, identity] = line;
      TfmMagView window;
      // Passing the journal code to Prepare selects it, which Code() confirms.
      QVERIFY(window.Prepare(channel, 5, identity, c.journal));
      QCOMPARE(window.Code(), c.journal);
      window.show();
      QTRY_VERIFY(!window.Reading());
      // Injected after the information read, so only the journal read meets the silence.
      if (c.fault) sim.injectFault(5, c.fault);
      QSignalSpy finished(&window, &TfmMagView::ReadFinished);
      QTest::mouseClick(Button(window, "GetButton"), Qt::LeftButton);
      QVERIFY(finished.wait(20000));
      QStringList boxes;
      // Only system boxes are collected, in the order shown, so last() is the final box.
      for (const TShown& shown : service_.Shown())
        if (shown.kind == TShownKind::SystemBox) boxes << shown.text;
      QCOMPARE(boxes.size(), c.boxes);
      QCOMPARE(boxes.last(), c.lastBox);
      window.close();
    }
    service_.Clear();
  }

  void aHeaderClickSortsNumbersAsNumbersAndDatesAsDates() {
    TMessageServiceScope scope(service_);
    TJournalLine line(kSeed);
    QVERIFY(line.Answered());
    auto& [sim, channel, identity] = line;
    TfmMagView window;
    QVERIFY(window.Prepare(channel, 5, identity));
    window.show();
    QTRY_VERIFY(!window.Reading());
    QSignalSpy finished(&window, &TfmMagView::ReadFinished);
    QTest::mouseClick(Button(window, "GetButton"), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    QTRY_VERIFY(!window.Reading());
    auto* view = window.findChild<QTableView*>("ListBoxData");
    QCOMPARE(view->model()->rowCount(), 20);
    QStringList numbers;
    for (int n = 1; n <= 20; ++n) numbers << QString::number(n);
    // The same numbers from 20 down to 1, for descending sorts.
    QStringList reversed(numbers.rbegin(), numbers.rend());

    // The number column: 1, 2 .. 20 (not 1, 10, 11 ..), then the other way.
    ClickHeader(view, 0);
    QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), 0);
    // The order of the first click is taken from the indicator rather than assumed, and each check
    // follows it.
    const Qt::SortOrder first = view->horizontalHeader()->sortIndicatorOrder();
    QTRY_COMPARE(Column(view, 0), first == Qt::AscendingOrder ? numbers : reversed);
    ClickHeader(view, 0);
    QTRY_COMPARE(Column(view, 0), first == Qt::AscendingOrder ? reversed : numbers);

    // The date column ("dd/mm/yyyy ..."): the events are an hour apart, so
    // time order is record order even where the day or month changes.
    ClickHeader(view, 2);
    // The events are an hour apart, so sorting by date must give the same order as sorting by
    // number.
    const bool ascending = view->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
    QTRY_COMPARE(Column(view, 0), ascending ? numbers : reversed);
    ClickHeader(view, 2);
    QTRY_COMPARE(Column(view, 0), ascending ? reversed : numbers);
    // A third click: the order of the read.
    ClickHeader(view, 2);
    // The third click removes the sort indicator, section -1, and the rows return to the order
    // they were read in.
    QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), -1);
    QTRY_COMPARE(Column(view, 0), numbers);

    // A sorted grid stays sorted by its column when the journal is read again.
    ClickHeader(view, 0);
    // A second click is made only when the first gave ascending, so the grid ends up sorted
    // descending.
    if (view->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder) ClickHeader(view, 0);
    QTest::mouseClick(Button(window, "GetButton"), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    QTRY_VERIFY(!window.Reading());
    // The descending sort survives the new read, so the numbers come back as 20 down to 1.
    QTRY_COMPARE(Column(view, 0), reversed);
    window.close();
  }

  void moduleJournalsAreListedAndRead() {
    TMessageServiceScope scope(service_);
    // The identity is not read from the device here but built by hand below.
    TJournalLine line("[rk3743]\naddress = 5\n");
    const int32_t channel = line.channel;
    TSensorType identity{};  // as the module's window opens the viewer
    identity.model = 0x4710;
    identity.variant = 0xCB;
    TfmMagView window;
    QVERIFY(window.Prepare(channel, 5, identity));
    window.show();
    QTRY_VERIFY(!window.Reading());
    auto* list = window.findChild<QComboBox*>("JornalListBox");
    // Three journals are listed for this variant, the third with code 0x12.
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->itemData(2).toInt(), 0x12);
    QSignalSpy finished(&window, &TfmMagView::ReadFinished);
    auto* view = window.findChild<QTableView*>("ListBoxData");
    const struct {
      int code;
      int rows;
      QStringList headers;
    } journals[] = {
        {0x04, 20, {"№", "Событие", "Дата фиксации", "Данные", "TC и ТУ"}},
        {0x0E, 3, {"№", "Выключение", "Включение"}},
        {0x12, 12, {"№", "Дата события", "Номер ТС", "Время дребезга"}},
    };
    // For each journal: select, read, then compare the row count and the headers of the shown
    // columns.
    for (const auto& j : journals) {
      QVERIFY(window.SelectJournal(j.code));
      QTRY_VERIFY(!window.Reading());
      QTest::mouseClick(Button(window, "GetButton"), Qt::LeftButton);
      QVERIFY(finished.wait(20000));
      QTRY_VERIFY(!window.Reading());
      QCOMPARE(view->model()->rowCount(), j.rows);
      QStringList shown;
      for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c)) shown << view->model()->headerData(c, Qt::Horizontal).toString();
      QCOMPARE(shown, j.headers);
      // Every cell except the number column must be free of the word "Ошибка".
      for (int r = 0; r < j.rows; ++r)
        for (int c = 1; c < shown.size(); ++c)
          QVERIFY2(!view->model()->index(r, c).data().toString().contains(QStringLiteral("Ошибка")),
                   qPrintable(view->model()->index(r, c).data().toString()));
    }
    QCOMPARE(service_.Count(TShownKind::SystemBox), 0);
    window.close();
  }

  void olderWindowOffersTheJournalsAsRadioButtons() {
    // No line is opened; the information window is only given an identity and channel number.
    TSensorType identity{};
    identity.model = 0x4710;
    identity.variant = 0x17;
    identity.version = 0x19;
    identity.serial = 12345;
    TfmMagInfo window(nullptr);
    window.Prepare(1, 5, identity);
    // The label is built from the model, variant, version and serial set above.
    QCOMPARE(window.findChild<QLabel*>("LabelInfo")->text(), QStringLiteral("Устройство 4710-1719. Серийный номер: 12345"));
    // Nothing is checked at first, which reads as code 0.
    QCOMPARE(window.CheckedCode(), 0);
    auto* day = window.findChild<QRadioButton*>("RadioMAGAZINE_A_DAY");
    QVERIFY(day->isEnabled());
    day->setChecked(true);
    QCOMPARE(window.CheckedCode(), 0x09);
    // Preparing the same window again with variant 0x05 disables the day journal's button.
    identity.variant = 0x05;
    window.Prepare(1, 5, identity);
    QVERIFY(!day->isEnabled());
  }

  // "  Инфо" opens the viewer on the checked journal with its information
  // panel, once the information has been read.
  void olderWindowsInfoButtonShowsTheCheckedJournalsPanel() {
    TMessageServiceScope scope(service_);
    TJournalLine line(kSeed);
    QVERIFY(line.Answered());
    auto& [sim, channel, identity] = line;
    TfmMagView viewer;
    // The information window is given the viewer it opens.
    TfmMagInfo window(&viewer);
    window.Prepare(channel, 5, identity);
    window.findChild<QRadioButton*>("RadioMAGAZINE_A_DAY")->setChecked(true);
    bool panelShown = false, listHidden = false;
    QString recordSize;
    // The callback runs when the viewer is shown modally; it records what it sees and then rejects
    // the dialog, otherwise the click below would not return.
    morvell::testing::WhenModalShown([&](QWidget* shown) {
      auto* panel = shown->findChild<QGroupBox*>("InfoMBox");
      // Waits until the panel is visible and the information read is over before the labels are
      // read.
      morvell::testing::WhenTrue([panel, &viewer] { return panel->isVisible() && !viewer.Reading(); },
                                 [&, shown, panel] {
                                   panelShown = panel->isVisible();
                                   listHidden = !shown->findChild<QTableView*>("ListBoxData")->isVisible();
                                   recordSize = shown->findChild<QLabel*>("RecordSize")->text();
                                   // Rejecting ends the modal viewer, so control returns to the
                                   // click at the next step.
                                   static_cast<QDialog*>(shown)->reject();
                                 });
    });
    QTest::mouseClick(Button(window, "InfoButton"), Qt::LeftButton);
    // The viewer was opened on the code of the checked day journal.
    QCOMPARE(viewer.Code(), 0x09);
    QVERIFY(panelShown);
    QVERIFY(listHidden);
    QVERIFY(!recordSize.isEmpty());
    // The Info button is enabled again after the viewer closes.
    QVERIFY(Button(window, "InfoButton")->isEnabled());
    QCOMPARE(service_.Count(TShownKind::SystemBox), 0);
  }

 private:
  // Holds the settings for the test case and the CSV, RTF and PDF files written by the tests.
  QTemporaryDir dir_;
  TScriptedMessageService service_;
};

QTEST_MAIN(MagViewTest)
#include "tst_magview.moc"
