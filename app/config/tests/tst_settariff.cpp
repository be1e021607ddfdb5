// The tariff window offscreen against the simulated line: the tree read
// from a device and saved as text, a schedule file loaded and written with
// the password, a faulty file refused before any write, a journal that
// cannot be read, and the single tariff.
#include "config/fmmsettariff.h"
#include "core/displayformat.h"
#include "core/scriptedmessageservice.h"
#include "core/utf8text.h"
#include "childcontrol.h"
#include "io4710.h"
#include "modalhelper.h"
#include "sim_line.h"
#include "tariffline.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace morvell;
using namespace morvell::configtest;
using morvell::testing::WhenTrue;
using morvell::sim::testing::SimLine;

namespace {

// Simulated port for this fixture; Open opens and closes a channel on it for every window shown.
constexpr int kPort = 17;

using morvell::testing::Child;

// The tree's texts, one line per item, indented by a tab per level.
void Collect(QTreeWidgetItem* item, int depth, QString& out) {
  // Walks the tree depth first; top-level items get no tab, and each deeper level adds one.
  for (int i = 0; i < item->childCount(); ++i) {
    out += QString(depth, QLatin1Char('\t')) + item->child(i)->text(0) + QLatin1Char('\n');
    Collect(item->child(i), depth + 1, out);
  }
}

// Done once the window is idle again with its tree shown.
bool Idle(QWidget* w) {
  return Child<QPushButton>(w, "RefreshButton")->isEnabled() && !Child<QTreeWidget>(w, "TreeView1")->isHidden();
}

// Counts the command 42 requests sent to this address; each matching request adds 1, because the
// bool converts to 0 or 1.
int WritesTo(SimLine& sim, int address) {
  int writes = 0;
  for (const auto& r : sim.requests()) writes += r.address == address && r.command == 42;
  return writes;
}

}  // namespace

class SetTariffTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  TScriptedMessageService service_;
  // The tree text collected by finish just before accept; a test that never calls finish leaves it
  // as it was.
  QString tree_;
  QString startFolder_;

  // Opens the window for `address`, runs `act` once it is shown, and
  // closes it once `act` says the window is done (through `finish`).
  void Open(SimLine&, int address, std::function<void(QWidget*, std::function<void()>)> act) {
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != IO4710_NO_CHANNEL);
    TfmSetTariff window;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      // finish snapshots the tree before accepting, because the window empties the tree on close.
      act(w, [w, this] {
        tree_.clear();
        Collect(Child<QTreeWidget>(w, "TreeView1")->invisibleRootItem(), 0, tree_);
        static_cast<QDialog*>(w)->accept();
      });
    });
    QVERIFY(window.OpenForDevice(channel, address));
    // After the window closes, its tree must have no items left.
    QCOMPARE(Child<QTreeWidget>(&window, "TreeView1")->topLevelItemCount(), 0);  // emptied on close
    comCloseDevice(channel);
  }
  // Clicks `button` and calls `then` once the window is idle again.
  static void ClickThen(QWidget* w, const char* button, std::function<void()> then) {
    QTest::mouseClick(Child<QPushButton>(w, button), Qt::LeftButton);
    WhenTrue([w] { return Idle(w); }, then);
  }

 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    service_.Clear();
    // The current folder is switched to the temporary folder because the saved TreeT.txt is looked
    // for there; cleanup restores it for the next test.
    startFolder_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
  }
  void cleanup() { QDir::setCurrent(startFolder_); }

  void refreshShowsTheTreeAndSaveWritesIt() {
    TMessageServiceScope scope(service_);
    SimLine sim(kTariffSeed, {.comPort = kPort});
    bool emptyAtFirst = false, createDisabled = false;
    Open(sim, kTariffs18, [&](QWidget* w, std::function<void()> finish) {
      emptyAtFirst = Child<QTreeWidget>(w, "TreeView1")->topLevelItemCount() == 0;
      createDisabled = !Child<QPushButton>(w, "CreateButton")->isEnabled();
      // Save is clicked only after the refresh has finished, so the file holds the tree that was
      // read.
      ClickThen(w, "RefreshButton", [w, finish] {
        QTest::mouseClick(Child<QPushButton>(w, "SaveButton"), Qt::LeftButton);
        finish();
      });
    });
    QVERIFY(emptyAtFirst);
    QVERIFY(createDisabled);
    // The same two zones appear under each of the three day types, which is why zone1 and zone2
    // repeat in the expected text.
    const QString zone1 = Utf8("\t\tЗона: Тариф N03, Длительность: 00:00 - 08:01,Лимит мощности: 0.0 Ватт\n");
    const QString zone2 = Utf8("\t\tЗона: Тариф N04, Длительность: 08:01 - 24:00,Лимит мощности: 0.0 Ватт\n");
    const QString expected =
        Utf8("Тарифный сезон N01, активен до 31 Декабря\n\tТарифное расписание N01 для сезона\n\tРабочий день\n") + zone1 +
        zone2 + Utf8("\tСубботний день\n") + zone1 + zone2 + Utf8("\tВоскресенье/праздник\n") + zone1 + zone2 +
        Utf8("Исключительные календарные дни\n"
             "\t02 Января 2027 года, Суббота Тип дня:Воскресенье/праздник\n"
             "\t01 Января 2027 года, Пятница Тип дня:Воскресенье/праздник\n"
             "Линейка активных тарифов\n\t3, 4\n");
    QCOMPARE(tree_, expected);
    QFile saved(QDir(dir_.path()).filePath(QStringLiteral("TreeT.txt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file must match the tree text exactly, tabs and line ends included.
    QCOMPARE(QString::fromUtf8(saved.readAll()), expected);
    QCOMPARE(service_.MessageTexts(), QStringList{});
    bool readingShown = false;
    for (const TShown& s : service_.Shown()) readingShown |= s.kind == TShownKind::Activity && s.text == Utf8("Чтение тарифов...");
    QVERIFY(readingShown);
  }

  void aFileIsWrittenWithThePasswordAndReadBack() {
    TMessageServiceScope scope(service_);
    SimLine sim(kTariffSeed, {.comPort = kPort});
    // Answers are used in the order they are asked for: first the schedule file's path, then the
    // password.
    service_.Answer(QStringLiteral(MORVELL_TARIFF_SAMPLE));
    service_.Answer(QString::number(kTariffPassword));
    Open(sim, kTariffs18, [&](QWidget* w, std::function<void()> finish) {
      QTest::mouseClick(Child<QPushButton>(w, "LoadButton"), Qt::LeftButton);
      // The write ends with a read: the tree then holds the file's seasons.
      WhenTrue([w] { return Idle(w) && Child<QTreeWidget>(w, "TreeView1")->topLevelItemCount() == 5; }, finish, 60000);
    });
    QCOMPARE(service_.MessageTexts(), QStringList{});
    QVERIFY(tree_.startsWith(Utf8("Тарифный сезон N01, активен до 31 Марта\n")));
    QVERIFY(tree_.contains(Utf8("Тариф N02, Длительность: 07:00 - 23:00,Лимит мощности: 500.0 Ватт")));
    // Fifteen command 42 writes go to the device for this sample file.
    QCOMPARE(WritesTo(sim, kTariffs18), 7 + 2 + 3 + 3);
    int passwordAsked = 0;
    for (const TShown& s : service_.Shown()) passwordAsked += s.kind == TShownKind::AskText && s.caption == Utf8("Пароль на очистку журнала");
    QCOMPARE(passwordAsked, 1);
  }

  // A device that takes the record writes in silence: one message says the
  // device keeps nothing, and the tree shows that nothing; a tree file that
  // cannot be written says so.
  void aWriteTheDeviceDidNotKeepShowsWhatItHolds() {
    TMessageServiceScope scope(service_);
    SimLine sim(kTariffSeed, {.comPort = kPort});
    sim.injectFault(kTariffs18, "ignore-writes always cmd=42");
    QFile::remove(QDir(dir_.path()).filePath(QStringLiteral("TreeT.txt")));
    // A folder with the file's name makes the save fail, which produces the second expected
    // message; it is removed afterwards.
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("TreeT.txt")));  // a folder where the file should go
    service_.Answer(QStringLiteral(MORVELL_TARIFF_SAMPLE));
    service_.Answer(QString::number(kTariffPassword));
    Open(sim, kTariffs18, [&](QWidget* w, std::function<void()> finish) {
      QTest::mouseClick(Child<QPushButton>(w, "LoadButton"), Qt::LeftButton);
      WhenTrue([this, w] { return Idle(w) && !service_.MessageTexts().isEmpty(); },
               [w, finish] {
                 QTest::mouseClick(Child<QPushButton>(w, "SaveButton"), Qt::LeftButton);
                 finish();
               },
               60000);
    });
    QDir(dir_.path()).rmdir(QStringLiteral("TreeT.txt"));
    QCOMPARE(service_.MessageTexts(),
             (QStringList{Utf8("Тарифы: Запись и чтение не адекватны\nУстройство не хранит тарифного расписания"),
                          Utf8("Не удалось записать файл ") +
                              QDir::toNativeSeparators(QDir(dir_.path()).filePath(QStringLiteral("TreeT.txt")))}));
    QCOMPARE(tree_, QString());
    QStringList stages;
    for (const TShown& s : service_.Shown())
      if (s.kind == TShownKind::Activity && s.text.contains(Utf8("Установка тарифов: "))) stages << s.text;
    // The two progress texts must appear in this order: the write, then the read of what was
    // written.
    QCOMPARE(stages, (QStringList{Utf8("Установка тарифов: запись в устройство..."),
                                  Utf8("Установка тарифов: чтение записанного...")}));
  }

  void aFaultyFileIsRefusedBeforeAnyWrite() {
    struct Case {
      const char* file;
      const char* message;
    };
    // A null file means that no file is created, so the path given cannot be opened.
    const Case cases[] = {
        {"ZONE=24:00 01 0\nSCHEME=00 00 00\nSEASON=31-12 00\n", "Зона содержит час > 23 или минуты > 59 Зона:0"},
        {"ZONE=07:00 01 0\nZONE=23:59 13 0\nSCHEME=00 00 00\nSEASON=31-12 00\n", "Тариф  больше:12  Зона:1"},
        {"ZONE=23:59 01 0\nSCHEME=00 00 00\nSEASON=01-04 00\nSEASON=30-12 00\n", "Сезон не входит в год Сезон:1"},
        {nullptr, "Нет зоны"},  // a file that cannot be opened
    };
    for (const Case& c : cases) {
      TMessageServiceScope scope(service_);
      // The service is cleared for each case, because init runs only once for the whole loop.
      service_.Clear();
      SimLine sim(kTariffSeed, {.comPort = kPort});
      const QString path = QDir(dir_.path()).filePath(QStringLiteral("schedule.txt"));
      QFile::remove(path);
      if (c.file) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(c.file);
      }
      service_.Answer(path);
      Open(sim, kTariffs18, [&](QWidget* w, std::function<void()> finish) {
        QTest::mouseClick(Child<QPushButton>(w, "LoadButton"), Qt::LeftButton);
        // Waits for the message and then for Idle, so the window is closed only after it has
        // refused the file.
        WhenTrue([this] { return !service_.MessageTexts().isEmpty(); }, [w, finish] { WhenTrue([w] { return Idle(w); }, finish); });
      });
      QCOMPARE(service_.MessageTexts(), QStringList{Utf8(c.message)});
      // No password was asked for and no write was sent, so the file is refused before the device
      // is touched.
      QCOMPARE(service_.Count(TShownKind::AskText), 0);
      QCOMPARE(WritesTo(sim, kTariffs18), 0);
    }
  }

  void aJournalThatCannotBeReadIsNamedAndTheRestShown() {
    TMessageServiceScope scope(service_);
    SimLine sim(kTariffSeed, {.comPort = kPort});
    Open(sim, kBrokenSchemes, [&](QWidget* w, std::function<void()> finish) {
      ClickThen(w, "RefreshButton", finish);
    });
    // Exactly one error box names journal 6, while the rest of the tree is still read and shown.
    QCOMPARE(service_.Count(TShownKind::SystemBox), 1);
    for (const TShown& s : service_.Shown())
      if (s.kind == TShownKind::SystemBox) {
        QCOMPARE(s.caption, Utf8("Ошибка"));
        QCOMPARE(s.text, Utf8("Ошибка чтения:") + JournalName(6));
      }
    QVERIFY(tree_.startsWith(Utf8("Тарифный сезон N01, активен до 31 Декабря\n")));
  }

  void oneTariffAfterThePasswordAndNothingWithoutIt() {
    TMessageServiceScope scope(service_);
    SimLine sim(kTariffSeed, {.comPort = kPort});
    // The first click gets a cancelled prompt and the second gets the password, so only the second
    // click writes.
    service_.Answer(QVariant());        // cancelled: only a read
    service_.Answer(QStringLiteral("0"));
    Open(sim, kSmallZones, [&](QWidget* w, std::function<void()> finish) {
      ClickThen(w, "OneTariffButton", [w, finish] {
        QVERIFY(Child<QTreeWidget>(w, "TreeView1")->topLevelItemCount() == 0);
        ClickThen(w, "OneTariffButton", [w, finish] {
          WhenTrue([w] { return Idle(w) && Child<QTreeWidget>(w, "TreeView1")->topLevelItemCount() > 0; }, finish);
        });
      });
    });
    QCOMPARE(service_.MessageTexts(), QStringList{});
    // The second click sends four command 42 writes, leaving one tariff that covers the whole day.
    QCOMPARE(WritesTo(sim, kSmallZones), 4);
    QVERIFY(tree_.contains(Utf8("Зона: Тариф N01, Длительность: 00:00 - 24:00")));
    QVERIFY(tree_.endsWith(Utf8("Линейка активных тарифов\n\t1\n")));
  }
};

QTEST_MAIN(SetTariffTest)
#include "tst_settariff.moc"
