// A tariff schedule from the main window: "Настройка тарифов" asks the
// address and opens the tariff window for the device; "Загрузить" writes
// the sample schedule of the manual with the journal-clearing password and
// the tree then shows what the device holds; "Записать" leaves it in
// TreeT.txt.
#include "config/fmmsettariff.h"
#include "core/commandtable.h"
#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "mainwindowrig.h"
#include "modalhelper.h"
#include "ui/questions.h"
#include "windowlist.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace morvell;
using morvell::testing::TMainWindowRig;
using morvell::testing::WhenModalShown;

namespace {

// Transducer 2 with a password and a password-based clearing method for archive 7, which starts
// with two records. After the load the test expects seven.
constexpr char kSeed[] =
    "[transducer]\naddress = 2\nvariant = 0x18\npassword1 = 4321\n"
    "archive7_clear_method = password\narchive7_records = 08 00 03 00 00 00, 17 3B 04 00 00 00\n";

}  // namespace

class TariffSchedule : public QObject {
  Q_OBJECT

 private:
  TMainWindowRig rig_;
  TScriptedMessageService& service_ = rig_.service;
  // Holds the TreeT.txt written by "Записать". The folder is removed with the test object.
  QTemporaryDir folder_;

 private slots:
  void initTestCase() { rig_.Prepare(kSeed); }
  void cleanupTestCase() { rig_.Release(); }

  void loadTheSampleFromTheMenu() {
    QVERIFY(rig_.Start(RegisterProgramWindows));
    const QString start = QDir::currentPath();
    // The window writes TreeT.txt into the current directory, so the directory is switched to the
    // temporary folder here and restored after Trigger returns.
    QDir::setCurrent(folder_.path());
    SetAddressAsked(false);
    SetOneSensor(false);
    // Three answers queued in the order the questions come: the address, then the sample file,
    // then the password. A different order would hand the wrong text to each question.
    service_.Answer(QStringLiteral("2"));
    service_.Answer(QStringLiteral(MORVELL_TARIFF_SAMPLE));
    service_.Answer(QStringLiteral("4321"));
    int seasons = 0;
    WhenModalShown([&](QWidget* modal) {
      auto* window = qobject_cast<TfmSetTariff*>(modal);
      QVERIFY(window != nullptr);
      auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
      auto* refresh = window->findChild<QPushButton*>(QStringLiteral("RefreshButton"));
      window->findChild<QPushButton*>(QStringLiteral("LoadButton"))->click();
      // Waits up to 60 s for the load and the re-read to finish. It ends when RefreshButton is
      // enabled again and the tree has five top-level items.
      QVERIFY(QTest::qWaitFor([&] { return refresh->isEnabled() && tree->topLevelItemCount() == 5; }, 60000));
      // Two of the top-level items are not seasons, so with five items this gives 3.
      seasons = tree->topLevelItemCount() - 2;
      window->findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
      window->close();
    });
    QVERIFY(rig_.Trigger(TCommand::Tariffs));
    QDir::setCurrent(start);
    // Stricter than an error count: no message of any kind may have been shown during the whole
    // command.
    QCOMPARE(service_.MessageTexts(), QStringList{});
    QCOMPARE(seasons, 3);
    int zones = 0;
    // Looks at the simulator's own archive 7 rather than the window, so the device's state is what
    // gets compared.
    rig_.Sim().withTransducer(2, [&](sim::transducer::Transducer& t) { zones = t.archives().find(7)->valid(); });
    QCOMPARE(zones, 7);
    QFile saved(QDir(folder_.path()).filePath(QStringLiteral("TreeT.txt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Only the first line of the saved tree is checked. It names the first season.
    QVERIFY(QString::fromUtf8(saved.readAll()).startsWith(QString::fromUtf8("Тарифный сезон N01, активен до 31 Марта\n")));
    rig_.Stop();
  }
};

QTEST_MAIN(TariffSchedule)
#include "tst_tariff_schedule.moc"
