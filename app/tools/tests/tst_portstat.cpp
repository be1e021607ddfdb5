// The port monitor and the port selection window, driven offscreen against
// the simulated line.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "channels/platformsettings.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"
#include "sim_line.h"
#include "tools/fmmportstat.h"
#include "tools/fmmusedcomports.h"
#include "tools/porttoolstexts.h"

using namespace morvell;
using morvell::sim::testing::SimLine;

namespace {

// Gives "<missing>" when no label has that name, so a missing label fails the comparison instead
// of dereferencing null.
QString Label(QWidget& window, const char* name) {
  auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QStringLiteral("<missing>");
}

// Enables all thirty ports in the library again.
void EnableAllPorts() {
  uint8_t flags[30];
  std::fill(std::begin(flags), std::end(flags), uint8_t{1});
  xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
}

// The 24 value labels of the monitor; tests check that all are emptied on close and that all fit
// inside the window.
const char* const kValueNames[] = {
    "SendByteLabelV",      "ReadByteLabelV",      "SendPKTLabelV",        "ReadFrameLabelV",     "ReadEndPKTLabelV",
    "ReadHeadPKTLabelV",   "ReadDataPKTLabelV",   "LastCommandLabelV",    "LastAddressLabelV",   "FirstSymReadLabelV",
    "NextSymReadLabelV",   "BytesWaitRead",       "BytesRealRead",        "FrameLen",            "ErrorCOMLabelV",
    "ErrorSendLabelV",     "ErrorReadLabelV",     "ErrorBadHeadLabelV",   "ErrorReadCountLabelV", "ErrorReadZeroLabelV",
    "ErrorCRC_HeadLabelV", "ErrorCRC_DataLabelV", "ErrorCRC_EndLabelV",   "SymRead3Byte"};

}  // namespace

class PortStat : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    settings::SleepRead.Write(20);
    // Every port starts out selected in the settings, which selectAllToggles relies on.
    for (int port = 1; port <= settings::kUseComCount; ++port) settings::UseCOM(port).Write(true);
    messages_.Clear();
  }
  void cleanup() { EnableAllPorts(); }

  // StatText formats by row index: row 0 in decimal, row 7 as two hex digits (8 becomes "08"), row
  // 8 in hex without cutting it short (0x1AB becomes "1AB"), row 16 as a hex mask and row 28 in
  // decimal.
  void valueFormats_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("bytes sent, decimal") << 0 << 300u << QStringLiteral("300");
    QTest::newRow("last command, two hex digits") << 7 << 8u << QStringLiteral("08");
    QTest::newRow("last address, wide") << 8 << 0x1ABu << QStringLiteral("1AB");
    QTest::newRow("line error mask") << 16 << 0x10u << QStringLiteral("10");
    QTest::newRow("length errors, decimal") << 28 << 12u << QStringLiteral("12");
  }
  void valueFormats() {
    QFETCH(int, index);
    QFETCH(uint, value);
    QFETCH(QString, text);
    QCOMPARE(TfmPortStat::StatText(index, value), text);
  }

  void monitorShowsTheExchange() {
    SimLine sim("[transducer]\naddress = 1\n");
    const int32_t channel = comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != -1);
    TfmPortStat window;
    window.StartMonitor(channel);
    // The title is the monitor caption followed by the channel's port name.
    QCOMPARE(window.windowTitle(),
             QString::fromUtf8(porttools::kMonitorCaption) + QString::fromUtf8(comGetPortName(channel)));
    TDeviceType identity{};
    // Three identity requests to address 1 should show three packets sent, command 08 and address
    // 01.
    for (int i = 0; i < 3; ++i) QVERIFY(kvGetType(channel, 1, &identity) != IO_MODEL_NONE);
    QTRY_COMPARE(Label(window, "SendPKTLabelV"), QStringLiteral("3"));
    QTRY_COMPARE(Label(window, "LastCommandLabelV"), QStringLiteral("08"));
    QCOMPARE(Label(window, "LastAddressLabelV"), QStringLiteral("01"));
    QCOMPARE(Label(window, "ErrorCRC_HeadLabelV"), QStringLiteral("0"));

    // A damaged answer moves the error counters.
    sim.injectFault(1, "crc-header once");
    kvGetType(channel, 1, &identity);
    QTRY_COMPARE(Label(window, "ErrorCRC_HeadLabelV"), QStringLiteral("1"));

    // The reset button sets the counters to zero, so the next request counts as 1.
    window.findChild<QPushButton*>("SetContactNoise")->click();
    QTRY_COMPARE(Label(window, "SendPKTLabelV"), QStringLiteral("0"));
    QCOMPARE(Label(window, "ErrorCRC_HeadLabelV"), QStringLiteral("0"));
    QVERIFY(kvGetType(channel, 1, &identity) != IO_MODEL_NONE);
    QTRY_COMPARE(Label(window, "SendPKTLabelV"), QStringLiteral("1"));

    // Closing stops the monitor and empties every value; nothing shows up afterwards.
    window.reject();
    QVERIFY(!window.MonitorRunning());
    // An exchange after closing, followed by a 100 ms wait, must leave every value empty.
    QVERIFY(kvGetType(channel, 1, &identity) != IO_MODEL_NONE);
    QTest::qWait(100);
    for (const char* name : kValueNames) QCOMPARE(Label(window, name), QString());
    comCloseDevice(channel);
  }

  void everyRowFitsTheWindow() {
    TfmPortStat window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const char* name : kValueNames) {
      const QLabel* value = window.findChild<QLabel*>(QLatin1String(name));
      QVERIFY(value != nullptr);
      QVERIFY2(window.rect().contains(value->geometry()), name);
    }
    auto* reset = window.findChild<QPushButton*>("SetContactNoise");
    QVERIFY(window.rect().contains(reset->geometry()));
    window.reject();
  }

  // Closing the channel under a running monitor keeps the last values shown; only closing the
  // window empties them.
  void monitorOfAClosedChannelKeepsItsValues() {
    SimLine sim("[transducer]\naddress = 1\n");
    const int32_t channel = comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    TfmPortStat window;
    window.StartMonitor(channel);
    TDeviceType identity{};
    QVERIFY(kvGetType(channel, 1, &identity) != IO_MODEL_NONE);
    QTRY_COMPARE(Label(window, "SendPKTLabelV"), QStringLiteral("1"));
    comCloseDevice(channel);
    QTest::qWait(100);
    QCOMPARE(Label(window, "SendPKTLabelV"), QStringLiteral("1"));
    window.reject();
    QCOMPARE(Label(window, "SendPKTLabelV"), QString());
  }

  // init selected every port, so LoadSelection checks all thirty boxes. The first click clears
  // them all and the button then offers select-all; the second checks them all and it offers
  // clear-all.
  void selectAllToggles() {
    TfmUsedComPort window;
    window.LoadSelection();
    auto* button = window.findChild<QPushButton*>("CheckAllButton");
    QCOMPARE(window.findChildren<QCheckBox*>(QRegularExpression("^CheckCOM\\d+$")).size(), 30);
    QCOMPARE(window.findChild<QCheckBox*>("CheckCOM30")->text(), QStringLiteral("COM30"));
    button->click();
    for (int port = 1; port <= 30; ++port)
      QVERIFY(!window.findChild<QCheckBox*>(QStringLiteral("CheckCOM%1").arg(port))->isChecked());
    QCOMPARE(button->text(), QString::fromUtf8(porttools::kSelectAll));
    button->click();
    for (int port = 1; port <= 30; ++port)
      QVERIFY(window.findChild<QCheckBox*>(QStringLiteral("CheckCOM%1").arg(port))->isChecked());
    QCOMPARE(button->text(), QString::fromUtf8(porttools::kClearAll));
    // Nothing is stored until saved: all cleared again, the settings untouched.
    button->click();
    QVERIFY(settings::UseCOM(1).Read());
  }

  void savingOnlyCom3RefusesCom1() {
    SimLine sim("[transducer]\nline = 1\naddress = 1\n[transducer]\nline = 3\naddress = 2\n");
    settings::ComPortMap.Write(QString::fromStdString(sim.portMap()));
    TfmUsedComPort window;
    window.LoadSelection();
    for (QCheckBox* box : window.findChildren<QCheckBox*>(QRegularExpression("^CheckCOM\\d+$")))
      box->setChecked(box->objectName() == QLatin1String("CheckCOM3"));
    // Save stores each box as that port's UseCOM and applies it, so COM1 can no longer be opened
    // while COM3 still can.
    window.findChild<QPushButton*>("ButtonSave")->click();
    QVERIFY(settings::UseCOM(3).Read());
    QVERIFY(!settings::UseCOM(1).Read());
    QVERIFY(!settings::UseCOM(30).Read());
    QCOMPARE(comOpenDevice(1, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr), -1);
    const int32_t com3 = comOpenDevice(3, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(com3 != -1);
    comCloseDevice(com3);
  }

  void choosingADevicePath() {
    // The simulated line is created with comPort 1.
    SimLine sim("[transducer]\naddress = 1\n", {.comPort = 1});
    // Empties the port map both in the settings and in the library, so COM7 only reaches the line
    // through the mapping saved below.
    settings::ComPortMap.Write(QString());
    xSetDLLConfig(IO_CFG_PORT_MAP, const_cast<char*>(""));
    TfmUsedComPort window;
    window.LoadSelection();
    auto* com = window.findChild<QComboBox*>("PortMapCom");
    auto* path = window.findChild<QComboBox*>("PortMapPath");
    com->setCurrentIndex(6);  // COM7
    path->setEditText(QString::fromStdString(sim.path()));  // a pseudo-terminal is typed, not listed
    window.findChild<QPushButton*>("ButtonSave")->click();
    // The map is saved as "7=" followed by the typed path.
    QCOMPARE(settings::ComPortMap.Read(), QStringLiteral("7=") + QString::fromStdString(sim.path()));
    const int32_t channel = comOpenDevice(7, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != -1);
    TDeviceType identity{};
    QVERIFY(kvGetType(channel, 1, &identity) != IO_MODEL_NONE);
    comCloseDevice(channel);
    // The path box follows the selected COM: unmapped COM1 shows an empty path, and going back to
    // COM7 shows its path again.
    com->setCurrentIndex(0);
    QCOMPARE(path->currentText(), QString());
    com->setCurrentIndex(6);
    QCOMPARE(path->currentText(), QString::fromStdString(sim.path()));
  }

  void portMapText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normal");
    QTest::newRow("empty") << QString() << QString();
    // Pairs come out sorted by COM number, so "3=…;1=…" becomes "1=…;3=…".
    QTest::newRow("pairs") << QStringLiteral("3=/dev/ttyUSB0;1=/dev/pts/4") << QStringLiteral("1=/dev/pts/4;3=/dev/ttyUSB0");
    // Spaces around numbers and paths are trimmed, and blank lines, a non-numeric COM and an empty
    // path are all dropped.
    QTest::newRow("lines and blanks") << QStringLiteral(" 2 = /dev/ttyS1 \n\nx=/dev/a\n5=") << QStringLiteral("2=/dev/ttyS1");
  }
  void portMapText() {
    QFETCH(QString, text);
    QFETCH(QString, normal);
    QCOMPARE(TfmUsedComPort::FormatPortMap(TfmUsedComPort::ParsePortMap(text)), normal);
  }

  void candidatePaths() {
    QTemporaryDir root;
    QDir dir(root.path());
    dir.mkpath(QStringLiteral("serial/by-id"));
    // tty0 is left out of the result. The order is by-id names first, then ttyUSB, ttyACM and
    // ttyS, with ttyS2 before ttyS10.
    for (const char* name : {"ttyS10", "ttyS2", "ttyUSB0", "ttyACM1", "tty0", "serial/by-id/usb-FTDI-if00"}) {
      QFile f(dir.filePath(QString::fromLatin1(name)));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString r = root.path();
    QCOMPARE(TfmUsedComPort::CandidatePaths(r, r + QStringLiteral("/sys")),
             QStringList({r + "/serial/by-id/usb-FTDI-if00", r + "/ttyUSB0", r + "/ttyACM1", r + "/ttyS2", r + "/ttyS10"}));
  }

  // A USB adapter under its by-id name: listed with its maker, model and
  // serial, and mapped to a COM number by that stable name.
  void adapterListedByNameWithItsUsbStrings() {
    QTemporaryDir root;
    QDir dir(root.path());
    // A fake sysfs: the adapter folder holds its USB strings as files, and ttyUSB0 sits in an
    // interface folder below it.
    const QString adapter = QStringLiteral("sys/devices/usb1/1-2");
    dir.mkpath(adapter + QStringLiteral("/1-2:1.0/ttyUSB0"));
    dir.mkpath(QStringLiteral("sys/class/tty/ttyUSB0"));
    dir.mkpath(QStringLiteral("dev/serial/by-id"));
    const QList<QPair<QString, QString>> strings = {{"idVendor", "067b"}, {"idProduct", "2303"},
                                                    {"manufacturer", "Prolific"}, {"product", "USB-Serial"},
                                                    {"serial", "PL0042"}};
    for (const auto& [name, text] : strings) {
      QFile f(dir.filePath(adapter + QLatin1Char('/') + name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(text.toUtf8() + '\n');
    }
    QVERIFY(QFile(dir.filePath(QStringLiteral("dev/ttyUSB0"))).open(QIODevice::WriteOnly));
    // class/tty/ttyUSB0/device links to the interface folder, from which the adapter's strings are
    // found one level up.
    QVERIFY(QFile::link(dir.filePath(adapter + QStringLiteral("/1-2:1.0/ttyUSB0")),
                        dir.filePath(QStringLiteral("sys/class/tty/ttyUSB0/device"))));
    const QString byId = dir.filePath(QStringLiteral("dev/serial/by-id/usb-Prolific_USB-Serial_PL0042-if00-port0"));
    // A relative link, as by-id entries use, that resolves to dev/ttyUSB0.
    QVERIFY(QFile::link(QStringLiteral("../../ttyUSB0"), byId));

    settings::ComPortMap.Write(QString());
    TfmUsedComPort window;
    // Scans the fake dev and sys trees instead of the real ones.
    window.SetPortRoots({dir.filePath(QStringLiteral("dev")).toStdString(), dir.filePath(QStringLiteral("sys")).toStdString()});
    window.LoadSelection();
    auto* com = window.findChild<QComboBox*>("PortMapCom");
    auto* path = window.findChild<QComboBox*>("PortMapPath");
    auto* description = window.findChild<QLabel*>("PortMapDescription");
    QVERIFY(description);
    // ttyUSB0 can be reached both directly and through the by-id link, but it is listed once,
    // under the by-id name.
    QCOMPARE(path->count(), 1);  // the adapter once, by its stable name
    QCOMPARE(path->itemText(0), byId);
    // Built as manufacturer and product, then vendor:product in brackets, then the serial and the
    // kernel name.
    const QString expected = QStringLiteral("Prolific USB-Serial (067b:2303), serial PL0042, ttyUSB0");
    QCOMPARE(path->itemData(0, Qt::ToolTipRole).toString(), expected);
    com->setCurrentIndex(3);  // COM4
    path->setCurrentIndex(0);
    QCOMPARE(description->text(), expected);
    window.findChild<QPushButton*>("ButtonSave")->click();
    // The mapping is saved with the stable by-id name, not ttyUSB0.
    QCOMPARE(settings::ComPortMap.Read(), QStringLiteral("4=") + byId);
    path->setEditText(QStringLiteral("/dev/pts/77"));
    // A typed path that is not in the list has no description.
    QCOMPARE(description->text(), QString());
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  // scope_ is declared after messages_, so it is built from a service that already exists and is
  // destroyed before it.
  TMessageServiceScope scope_{messages_};
};

QTEST_MAIN(PortStat)
#include "tst_portstat.moc"
