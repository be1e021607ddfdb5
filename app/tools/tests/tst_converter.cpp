// The interface converter window offscreen on the working channel: the
// search and the speed write with the channel's stored speed following, and
// the production form with its serial number question.
#include <QComboBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "channels/channelslots.h"
#include "controlclicks.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "sim_line.h"
#include "tools/fmmconverter.h"
#include "tools/utilitytexts.h"

using namespace morvell;
using namespace morvell::testing;
using morvell::sim::testing::SimLine;

namespace {

// Selects the entry whose text is the decimal speed. If no entry matches, findText gives -1 and
// setCurrentIndex(-1) leaves no current item instead of failing, so a missing speed only shows up
// later as a wrong currentText.
void Choose(QWidget& window, const char* list, uint32_t speed) {
  auto* box = Child<QComboBox>(window, list);
  box->setCurrentIndex(box->findText(QString::number(speed)));
}

}  // namespace

// Every test opens ChannelA on its own simulated converter and drives a TConverter window against
// it, with settings kept in a temporary folder.
class ConverterWindow : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    // Native user-scope settings go into dir_ before each test, so the stored port speeds read and
    // written here never reach the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    // Clears the scripted messages so that counts and texts reflect only the current test.
    messages_.Clear();
  }
  // Closes ChannelA after every test so that the next test's OpenChannel starts from a closed
  // slot.
  void cleanup() { CloseChannel(ChannelA); }

  void findThenSetTheChannelFollowing() {
    // The simulated device answers under the section rk3744 with an RS-232 speed of 2400, serial
    // 77 and a manufacture day, while the channel itself is opened at 9600.
    SimLine sim("[rk3744]\nspeed = 2400\nserial = 77\nmade = 2024-05-17\n");
    QVERIFY(OpenChannel(ChannelA, sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF));
    TConverter window;
    // The false argument leaves the production form out, so BuildButton stays hidden; the second
    // test passes true and sees it.
    window.Prepare(ChannelOf(ChannelA), false);
    QVERIFY(!Child<QWidget>(window, "BuildButton")->isVisibleTo(&window));
    // Set is only enabled once a search has found the converter.
    QVERIFY(!Enabled(&window, "SetButton"));
    Click(&window, "FindButton");
    // The search runs in the background, so QTRY polls until Busy clears.
    QTRY_VERIFY(!window.Busy());
    QCOMPARE(Child<QComboBox>(window, "Speed232")->currentText(), QStringLiteral("2400"));
    QCOMPARE(Child<QComboBox>(window, "Speed485")->currentText(), QStringLiteral("9600"));
    // The model label is built from the number in the section name, 0x3744, and the two further
    // arguments 1 and 1.
    QCOMPARE(Text(&window, "LabelModel"), QString::asprintf(utilitytexts::kModelFormat, 0x3744, 1, 1));
    QCOMPARE(Text(&window, "LabelSN"), QStringLiteral("77"));
    // The stored date is shown as day/month/year, with the month's leading zero dropped.
    QCOMPARE(Text(&window, "LabelDate"), QStringLiteral("17/5/2024"));
    // The speed found on the device replaces the stored speed of channel A.
    QCOMPARE(settings::ComPortSpeedA.Read(), 2400);
    QVERIFY(Enabled(&window, "SetButton"));

    Choose(window, "Speed232", 19200);
    Choose(window, "Speed485", 4800);
    Click(&window, "SetButton");
    QTRY_VERIFY(!window.Busy());
    QCOMPARE(messages_.Count(TShownKind::Error), 0);
    // After Set, the open channel runs at the new RS-232 speed and the stored speed follows it,
    // while the RS-485 choice stays as it was chosen.
    QCOMPARE(comGetSpeed(ChannelOf(ChannelA)), 19200u);
    QCOMPARE(settings::ComPortSpeedA.Read(), 19200);
    QCOMPARE(Child<QComboBox>(window, "Speed485")->currentText(), QStringLiteral("4800"));
  }

  void productionAsksTheSerialNumberUntilItFits() {
    SimLine sim("[rk3744]\nspeed = 9600\n");
    QVERIFY(OpenChannel(ChannelA, sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF));
    // The operator types 70000 first (refused), then 4242; the next time leaves with "Выход".
    QList<QVariant> typed{70000u, 4242u, QVariant()};
    int asked = 0;
    // Replaces the serial number dialog: on success it writes the serial and the hardware value
    // onto the object passed under "values" in the request's extra map.
    Windows().RegisterCommand(TConverter::SerialNumberCommand(), [&](const TOpenRequest& r) {
      ++asked;
      const QVariant serial = typed.takeFirst();
      if (serial.isNull()) return false;
      auto* values = r.extra.value(QStringLiteral("values")).value<QObject*>();
      values->setProperty("serial", serial);
      values->setProperty("hardware", 2u);
      return true;
    });
    TConverter window;
    window.Prepare(ChannelOf(ChannelA), true);
    QVERIFY(Child<QWidget>(window, "BuildButton")->isVisibleTo(&window));
    Click(&window, "BuildButton");
    QTRY_VERIFY(!window.Busy());
    // 70000 is refused once with a single BadInput message and the question is asked again; 4242
    // is then accepted, so there are two questions in all.
    QCOMPARE(asked, 2);
    QCOMPARE(messages_.Count(TShownKind::BadInput), 1);
    QVERIFY(window.PreparedIdentity());
    QCOMPARE(window.PreparedIdentity()->serial, 4242);
    // The prepared identity takes its day from today's date.
    QCOMPARE(window.PreparedIdentity()->day, QDate::currentDate().day());
    QVERIFY(Enabled(&window, "SetButton"));
    Click(&window, "SetButton");
    QTRY_VERIFY(!window.Busy());
    QCOMPARE(messages_.MessageTexts(), QStringList{QString::fromUtf8(utilitytexts::kConfigured)});

    // Left with "Выход": Set stays disabled.
    Click(&window, "BuildButton");
    QTRY_VERIFY(!window.Busy());
    QVERIFY(!window.PreparedIdentity());
    QVERIFY(!Enabled(&window, "SetButton"));
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  // scope_ is initialised from messages_, which is declared before it, so the service exists
  // before the scope and outlives it.
  TMessageServiceScope scope_{messages_};
};

QTEST_MAIN(ConverterWindow)
#include "tst_converter.moc"
