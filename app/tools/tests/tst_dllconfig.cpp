// The library configuration window, driven offscreen against a simulated line.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include "channels/channelslots.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"
#include "sim_line.h"
#include "tools/dllconfig.h"

using namespace morvell;

// Drives TfmmDllConfig against stored settings, the library's configuration calls and a simulated
// transducer on ChannelA.
class DllConfig : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    messages_.Clear();
  }
  // The channel is closed before the simulated line in sim_ is destroyed; a test without a line
  // leaves sim_ empty and reset does nothing.
  void cleanup() {
    CloseChannel(ChannelA);
    sim_.reset();
  }

  // The window says where the packet log goes: the user's state folder.
  void showsTheStateFolder() {
    // Points the state folder under the temporary directory; the label must end with state/morvell
    // below it, and the variable is removed again afterwards.
    qputenv("XDG_STATE_HOME", dir_.filePath(QStringLiteral("state")).toUtf8());
    TfmmDllConfig window;
    auto* label = window.findChild<QLabel*>("StateFolderLabel");
    QVERIFY(label != nullptr);
    QVERIFY2(label->text().endsWith(dir_.filePath(QStringLiteral("state/morvell"))), qPrintable(label->text()));
    qunsetenv("XDG_STATE_HOME");
  }

  void valuesRoundTrip() {
    // Values stored before the window loads: a delay of 70, AllowKV33 set to 0 and EnableKVForTest
    // set to 2.
    settings::IODelay.Write(70);
    settings::AllowKV33.Write(0);
    settings::EnableKVForTest.Write(2);
    TfmmDllConfig window;
    window.LoadValues();
    QCOMPARE(window.findChild<QSpinBox*>("DllTransactionTimeouValue")->value(), 70);
    // The KV31 box reads the opposite of AllowKV33: a stored 0 shows as checked, and unchecking it
    // saves a 1.
    QVERIFY(window.findChild<QCheckBox*>("KV31UseCheckBox")->isChecked());
    QVERIFY(window.findChild<QCheckBox*>("BestSwitchLimitCheckBox")->isChecked());  // default 1
    // The only radio buttons found belong to the BuldTypeRadioBox group.
    QVERIFY(window.findChild<QRadioButton*>()->parentWidget()->objectName() == "BuldTypeRadioBox");
    window.findChild<QSpinBox*>("DllTransactionTimeouValue")->setValue(15);
    window.findChild<QCheckBox*>("EnableLogCheckBox")->setChecked(true);
    window.findChild<QCheckBox*>("KV31UseCheckBox")->setChecked(false);
    // Save writes every widget back into the settings, including values the test never touched.
    window.findChild<QPushButton*>("ButtonSave")->click();
    QCOMPARE(settings::IODelay.Read(), 15);
    QCOMPARE(settings::EnableLog.Read(), 1);
    QCOMPARE(settings::AllowKV33.Read(), 1);
    // EnergyMonitorPortSpeed is written as 4 even though this test never set it.
    QCOMPARE(settings::EnergyMonitorPortSpeed.Read(), 4);
    // EnableKVForTest keeps its stored 2 through the load and save.
    QCOMPARE(settings::EnableKVForTest.Read(), 2);
    int32_t pause = -1;
    // Save also hands the timeout to the library as the request pause, which reads back as 15.
    xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &pause);
    QCOMPARE(pause, 15);
    // Trace and request pause are set back to zero in the library after the checks.
    int32_t off = 0;
    xSetDLLConfig(IO_CFG_TRACE, &off);
    xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &off);
  }

  void addressForTheSingleDevice() {
    // One transducer at address 5 that talks at 19200, while the port is opened at 9600.
    sim_.emplace("[transducer]\naddress = 5\nspeed = 19200\n");
    QVERIFY(OpenChannel(ChannelA, sim_->comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF));
    TfmmDllConfig window;
    // 7 is the new address to give to the single device found on the line.
    window.findChild<QSpinBox*>("AddressEdit")->setValue(7);
    window.findChild<QPushButton*>("ButtonSetAddress")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    QVERIFY2(messages_.MessageTexts().isEmpty(), qPrintable(messages_.MessageTexts().join("; ")));
    // After a success the edit moves one past the address just given, from 7 to 8.
    QCOMPARE(window.findChild<QSpinBox*>("AddressEdit")->value(), 8);
    const int32_t a = ChannelOf(ChannelA);
    // The port is back at its opening speed of 9600 after the address change.
    QCOMPARE(comGetSpeed(a), 9600u);
    // The 10-byte buffer receives the device's answer at its new address.
    uint8_t id[10];
    QCOMPARE(ipcCmdRun(a, 7, 8, nullptr, id, 10, 0, 0), 1);  // at its new address, at the port's speed
  }

  void clockFromTheCalendar() {
    sim_.emplace("[transducer]\naddress = 5\n");
    QVERIFY(OpenChannel(ChannelA, sim_->comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF));
    // The constructor's second argument stands in for asking the user for an address. The lambda
    // captures asked by reference, so changing asked changes the next answer.
    std::optional<int> asked = 5;
    TfmmDllConfig window(nullptr, [&] { return asked; });
    // The calendar supplies the date and the picker the time; the device clock must get both
    // together.
    window.findChild<QCalendarWidget*>("MonthCalendar1")->setSelectedDate(QDate(2030, 1, 2));
    window.findChild<QDateTimeEdit*>("DateTimePicker1")->setTime(QTime(12, 34, 56));
    window.findChild<QPushButton*>("ButtonSetClock")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    QVERIFY(messages_.MessageTexts().isEmpty());
    TSystemTime t{};
    // Reads the clock back from address 5 to check the year, day and hour that were set.
    QCOMPARE(ipcGetTimeCurrent(ChannelOf(ChannelA), 5, &t), 1);
    QCOMPARE(int(t.wYear), 2030);
    QCOMPARE(int(t.wDay), 2);
    QCOMPARE(int(t.wHour), 12);
    asked = 9;  // nobody there
    window.findChild<QPushButton*>("ButtonSetClock")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    // With no device at address 9, the only message is the address-not-found text.
    QCOMPARE(messages_.MessageTexts(), QStringList{QString::fromUtf8("Датчик с данным адресом не найден")});
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  TMessageServiceScope scope_{messages_};
  // Optional, so each test can emplace a line with its own configuration and cleanup can drop it.
  std::optional<morvell::sim::testing::SimLine> sim_;
};

QTEST_MAIN(DllConfig)
#include "tst_dllconfig.moc"
