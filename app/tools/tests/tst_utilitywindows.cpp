// The checksum comparison window through its command, and the
// reconfiguration of TTools, offscreen on a simulated transducer.
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "channels/channelslots.h"
#include "controlclicks.h"
#include "core/fixedpause.h"
#include "core/scriptedmessageservice.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "modalhelper.h"
#include "sim_line.h"
#include "tools/fmmgethexcrc.h"
#include "tools/fmmtools.h"
#include "tools/toolwindows.h"
#include "tools/utilitytexts.h"

using namespace morvell;
using namespace morvell::testing;
using morvell::sim::testing::SimLine;

// Tests the checksum command through the registry and the reconfiguration through `TTools`. Both
// use a channel A opened on the simulated line.
class UtilityWindows : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    messages_.Clear();
  }
  // Closes the channel A opened by each test.
  void cleanup() { CloseChannel(ChannelA); }

  void checksumComparedThroughItsCommand() {
    // The device's checksum is 0x00ABCDEF at address 1.
    SimLine sim("[transducer]\naddress = 1\nmetrology_crc = 0x00ABCDEF\n");
    QVERIFY(OpenChannel(ChannelA, sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF));
    TWindowRegistry registry;
    RegisterToolWindows(registry);
    registry.CreateAll();
    // Lower case still matches, one changed digit differs, and address 7 has no device, so no data
    // comes back.
    const struct {
      const char* typed;
      int address;
      bool equal;
      const char* message;
    } cases[] = {{"00abcdef", 1, true, nullptr},
                 {"00ABCDEE", 1, false, utilitytexts::kDiffers},
                 {"00ABCDEF", 7, false, utilitytexts::kNoData}};
    for (const auto& c : cases) {
      messages_.Clear();
      // The callback runs when the modal window appears. It types the number and clicks the check
      // button, which lets `Open` return.
      WhenModalShown([&c](QWidget* window) {
        Child<QLineEdit>(window, "CRCString")->setText(QString::fromLatin1(c.typed));
        Click(window, "StartCheckCRC");
      });
      TOpenRequest request;
      request.channel = ChannelOf(ChannelA);
      request.address = c.address;
      // The command is true only when the window's result is 1.
      QCOMPARE(registry.Open(QStringLiteral("HexChecksumCompare"), request), c.equal);
      auto* window = registry.Find<TfmGetHexCRC>(QStringLiteral("TfmGetHexCRC"));
      QVERIFY(!window->isVisible());
      QCOMPARE(window->Result(), c.equal ? 1 : 0);
      const auto shown = messages_.Shown();
      if (!c.message) {
        // A match shows no system box.
        QCOMPARE(messages_.Count(TShownKind::SystemBox), 0);
        continue;
      }
      QCOMPARE(messages_.Count(TShownKind::SystemBox), 1);
      // Exactly one system box was counted above, so `find_if` finds it.
      const auto box =
          std::find_if(shown.begin(), shown.end(), [](const TShown& s) { return s.kind == TShownKind::SystemBox; });
      QCOMPARE(box->caption, QString::fromUtf8(utilitytexts::kBoxCaption));
      QCOMPARE(box->text, QString::fromUtf8(c.message));
    }
  }

  void reconfigurationFromTools() {
    SimLine sim(
        "[transducer]\naddress = 2\nserial = 2838\ncoefficients = E8 03 C4 09 B9 0B A0 0F 89 13 E8 03 C4 09 B9 0B A0 "
        "0F "
        "89 13 E8 03 C4 09 B9 0B A0 0F 89 13 00 40 10 27 08\n");
    QVERIFY(OpenChannel(ChannelA, sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF));
    TRecordedPauses pauses;
    TTools tools;
    // Queues "2" as the answer to the address question asked during reconfiguration.
    messages_.Answer(QStringLiteral("2"));  // the address question
    QVERIFY(tools.ReconfigureClick(ChannelOf(ChannelA)));
    // Blocks until the reconfiguration started by the click has finished, so its messages are all
    // recorded.
    tools.WaitReconfigured();
    QCOMPARE(messages_.MessageTexts(), QStringList{QString::fromUtf8(utilitytexts::kDone)});
    messages_.Clear();
    messages_.Answer(QStringLiteral("2"));
    QVERIFY(tools.ReconfigureClick(ChannelOf(ChannelA)));
    tools.WaitReconfigured();
    // A second run on the same device reports it as already done, with its serial number.
    QCOMPARE(messages_.MessageTexts(), QStringList{QString::asprintf(utilitytexts::kAlreadyDone, 2838)});
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  TMessageServiceScope scope_{messages_};
};

QTEST_MAIN(UtilityWindows)
#include "tst_utilitywindows.moc"
