// The server selection window, driven offscreen.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "channels/netservice.h"
#include "channels/platformsettings.h"
#include "core/scriptedmessageservice.h"
#include "freetcpport.h"
#include "io4710.h"
#include "tools/fmmservernt.h"

using namespace morvell;

// Tests the server selection window. Each test builds its own window and calls `Prepare` before
// reading any child widget.
class ServerSelection : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    // Redirects the user settings into the temporary directory, so every test starts from a store
    // of its own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    // Two entries separated by ';'. The first carries a description after the comma, and the
    // second has none, which the list shows as an empty part after "; ".
    settings::NetServers.Write(QStringLiteral("127.0.0.1,Floor 2;stand-7"));
    settings::ServerName.Write(QString());
    // The same free port goes to the server and client configuration and to the settings, so a
    // connection try fails unless a test starts a server on it.
    int32_t port = morvell::testing::FreeTcpPort();  // nobody listens there
    xSetDLLConfig(IO_CFG_NET_PORT, &port);
    xSetDLLConfig(IO_CFG_NET_CLIENT_PORT, &port);
    settings::NetPort.Write(port);
    messages_.Clear();
  }
  // Stops the server that `connectingToARunningServer` starts; this runs after every test.
  void cleanup() { ShutdownNetServer(); }

  void selectingAndAccepting() {
    TfmServerNT window;
    window.Prepare();
    auto* list = window.findChild<QListWidget*>("ListServer");
    auto* label = window.findChild<QLabel*>("LabelSelectServer");
    auto* select = window.findChild<QPushButton*>("ButtonSelect");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral(" 127.0.0.1; Floor 2"));
    QCOMPARE(list->item(1)->text(), QStringLiteral(" stand-7; "));
    QVERIFY(!select->isEnabled());
    list->setCurrentRow(1);
    // Return on the list chooses the current row. The label then shows the name with its leading
    // space, and only now is the select button enabled.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(label->text(), QStringLiteral(" stand-7"));
    QVERIFY(select->isEnabled());
    select->click();
    // The stored name has neither the leading space nor the description.
    QCOMPARE(settings::ServerName.Read(), QStringLiteral("stand-7"));
    QCOMPARE(window.result(), int(QDialog::Accepted));
  }

  void connectingWhereNoServiceRuns() {
    TfmServerNT window;
    window.Prepare();
    auto* list = window.findChild<QListWidget*>("ListServer");
    emit list->itemDoubleClicked(list->item(0));
    window.findChild<QPushButton*>("ButtonConnect")->click();
    // `Trying` stays true while the connection try runs; the wait allows up to 15 s for it to
    // fail.
    QVERIFY(QTest::qWaitFor([&] { return !window.Trying(); }, 15000));
    QCOMPARE(messages_.MessageTexts(),
             QStringList{QString::fromUtf8("Компьютер 127.0.0.1 в данный момент не поддерживает сетевой сервис")});
    QVERIFY(settings::ServerName.Read().isEmpty());
    // No channel is left open after the failed try.
    QCOMPARE(portGetCount(), 0);
  }

  // Closed while the try runs and opened again at once: the old try's end
  // leaves the new window waiting for a choice, and nothing is stored.
  void aTryGivenUpLeavesTheReopenedWindowAlone() {
    // A server on a free port whose port is given to both configuration entries, so the try is
    // still pending right after the click.
    morvell::testing::TSilentTcpServer hung;
    int32_t port = hung.Port();
    xSetDLLConfig(IO_CFG_NET_PORT, &port);
    xSetDLLConfig(IO_CFG_NET_CLIENT_PORT, &port);
    TfmServerNT window;
    window.Prepare();
    auto* list = window.findChild<QListWidget*>("ListServer");
    emit list->itemDoubleClicked(list->item(0));
    window.findChild<QPushButton*>("ButtonConnect")->click();
    QVERIFY(window.Trying());
    // Rejecting and then preparing the same object again stands for closing the window and
    // reopening it while the old try still runs.
    window.reject();
    window.Prepare();
    QVERIFY(QTest::qWaitFor([&] { return !window.Trying(); }, 30000));
    // After the old try ends, nothing is chosen in the reopened window, so both buttons stay
    // disabled while the list stays usable.
    QVERIFY(!window.findChild<QPushButton*>("ButtonSelect")->isEnabled());
    QVERIFY(!window.findChild<QPushButton*>("ButtonConnect")->isEnabled());
    QVERIFY(list->isEnabled());
    QVERIFY(settings::ServerName.Read().isEmpty());
    QVERIFY(messages_.MessageTexts().isEmpty());
    QCOMPARE(portGetCount(), 0);
  }

  void connectingToARunningServer() {
    // Starts the net server on the configured port before the window tries it.
    QVERIFY(StartNetServer(true));
    TfmServerNT window;
    window.Prepare();
    auto* list = window.findChild<QListWidget*>("ListServer");
    emit list->itemDoubleClicked(list->item(0));
    window.findChild<QPushButton*>("ButtonConnect")->click();
    QVERIFY(QTest::qWaitFor([&] { return !window.Trying(); }, 15000));
    QVERIFY(messages_.MessageTexts().isEmpty());
    // A successful try stores the chosen server and accepts the dialog without any message.
    QCOMPARE(settings::ServerName.Read(), QStringLiteral("127.0.0.1"));
    QCOMPARE(portGetCount(), 0);  // the test channel is closed again
    QCOMPARE(window.result(), int(QDialog::Accepted));
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  TMessageServiceScope scope_{messages_};
};

QTEST_MAIN(ServerSelection)
#include "tst_servernt.moc"
