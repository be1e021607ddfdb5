// Channel management: the working channel from the settings, its status text
// and failure messages, the library's settings, and the network service.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include "channels/channelhost.h"
#include "channels/channelslots.h"
#include "channels/channelstate.h"
#include "channels/librarysetup.h"
#include "channels/netservice.h"
#include "channels/platformsettings.h"
#include "channels/portaccess.h"
#include "channels/workingchannel.h"
#include "core/scriptedmessageservice.h"
#include "freetcpport.h"
#include "io4710.h"
#include "netserver.h"
#include "sim_line.h"

using namespace morvell;

namespace {

// Records what channel management asks of a main window, so tests can check the status text, its
// failure flag and the stop count. Its ServerModeFailed clears the "Сервер" flag, standing in for
// the menu item.
class RecordingHost : public TChannelHost {
 public:
  void StopLiveData() override { ++stops; }
  void SetChannelText(const QString& t, bool f) override {
    text = t;
    failure = f;
  }
  bool ClientMode() const override { return client; }
  bool ServerMode() const override { return server; }
  void ServerModeFailed() override { server = false; }
  int stops = 0;
  QString text;
  bool failure = false;
  bool client = false, server = false;
};

class Channels : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings go to a temporary folder, so every test starts from the keys' defaults.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    SetChannelHost(&host_);
    // A simulated line with one transducer at address 2, serial 777.
    sim_.emplace("[transducer]\naddress = 2\nserial = 777\n");
    // COM1 is mapped to the simulated line, and the library gets the map before any channel opens.
    settings::ComPortMap.Write(QStringLiteral("1=%1").arg(QString::fromStdString(sim_->path())));
    ApplyLibrarySettings();
  }
  void TearDown() override {
    // The server is shut first and both slots closed while host_ is still registered. The
    // simulated line goes last, after every channel on it is closed.
    ShutdownNetServer();
    CloseChannel(ChannelA);
    CloseChannel(ChannelB);
    SetChannelHost(nullptr);
    sim_.reset();
  }
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  TMessageServiceScope scope_{messages_};
  RecordingHost host_;
  std::optional<morvell::sim::testing::SimLine> sim_;
};

}  // namespace

TEST(ChannelText, Table) {
  // The library's port names keep the "\\.\COM1" form, so the text shows it unchanged.
  EXPECT_EQ(OpenChannelText(1, "\\\\.\\COM1", 9600, false), "DR-\\\\.\\COM1:9600");
  EXPECT_EQ(OpenChannelText(2, "\\\\.\\COM3", 19200, false), "RM-\\\\.\\COM3:19200");
  EXPECT_EQ(OpenChannelText(3, "P", 1200, false), "MD-P:1200");
  EXPECT_EQ(OpenChannelText(241, "P", 1200, false), "VC-P:1200");
  // Mode 7 has no short name, so the text starts with the dash.
  EXPECT_EQ(OpenChannelText(7, "P", 1200, false), "-P:1200");
  EXPECT_EQ(OpenChannelText(4, "\\\\stand", 10000, false), "\\\\stand");
  EXPECT_EQ(OpenChannelText(1, "\\\\.\\COM1", 9600, true), "\\\\.\\COM1:9600 srv");
  EXPECT_EQ(OpenFailureReason(2), QString::fromUtf8("Рабочий порт не обнаружен"));
  EXPECT_EQ(OpenFailureReason(5), QString::fromUtf8("Нет доступа (порт блокирован)"));
  EXPECT_EQ(OpenFailureReason(87), QString::fromUtf8("Порт открыть невозможно"));
  // Indexes other than 0 and 1 give -1 rather than a slot.
  EXPECT_EQ(ChannelOf(2), -1);
  EXPECT_EQ(ChannelOf(-1), -1);
}

// A refused port is told apart by the device file: the port map's path, else
// the library's own default name; only a file this user may not open gets the
// dialout hint.
TEST(ChannelText, RefusedPortTellsAboutDialout) {
  // The map mixes spaces around the number and the path, a non-numeric number ("x") and an empty
  // path ("12=").
  const QString map = QStringLiteral("1=/dev/ttyUSB0; 3 = /dev/serial/by-id/usb-X ;x=/tmp/no;12=");
  EXPECT_EQ(ComPortDevicePath(1, map), QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(ComPortDevicePath(3, map), QStringLiteral("/dev/serial/by-id/usb-X"));
  EXPECT_EQ(ComPortDevicePath(2, map), QStringLiteral("/dev/ttyS1"));
  EXPECT_EQ(ComPortDevicePath(12, map), QStringLiteral("/dev/ttyS11"));

  QTemporaryDir dir;
  const QString device = dir.filePath(QStringLiteral("ttyTEST"));
  QFile file(device);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString mapped = QStringLiteral("4=") + device;
  // A missing file is not refused; only an existing file this user may not open is.
  EXPECT_FALSE(PortAccessDenied(dir.filePath(QStringLiteral("absent"))));
  EXPECT_FALSE(PortAccessDenied(device));
  // The temporary file is still readable and writable here, so error 5 keeps the busy-port text.
  EXPECT_EQ(OpenFailureReason(5, 4, mapped), QString::fromUtf8("Нет доступа (порт блокирован)"));
  EXPECT_EQ(OpenFailureReason(2, 4, mapped), QString::fromUtf8("Рабочий порт не обнаружен"));
  // A file only its owner may open; the superuser checks it as "nobody".
  ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  // ExeOther on the folder lets another user reach the file, so its refusal comes from the file's
  // own permissions.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ExeOther));
  const auto refused = [&] {
    const QString reason = OpenFailureReason(5, 4, mapped);
    return PortAccessDenied(device) && reason.contains(QStringLiteral("dialout")) && reason.contains(device);
  };
  // A non-root user is refused by the owner-only file directly; root would pass access() and
  // checks from a child process instead.
  if (::geteuid() != 0) {
    EXPECT_TRUE(refused());
    return;
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child exits 0 only when it dropped to that user and the file was refused with the
    // dialout hint.
    const bool asNobody = ::setgid(65534) == 0 && ::setuid(65534) == 0;
    ::_exit(asNobody && refused() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// CanalType 2 should open as "RM" on the simulated COM1 at 9600. The stored timeout is 40, below
// the lower bound.
TEST_F(Channels, WorkingChannelFromTheSettings) {
  settings::CanalType.Write(2);
  settings::TimeOutConstant.Write(40);
  ASSERT_TRUE(ReopenWorkingChannel());
  // The live data is stopped once before the channel is reopened.
  EXPECT_EQ(host_.stops, 1);
  EXPECT_EQ(host_.text, "RM-\\\\.\\COM1:9600");
  EXPECT_FALSE(host_.failure);
  const int32_t a = ChannelOf(0);
  EXPECT_EQ(comGetCanalMode(a), 2);
  // The test reads the timeout in effect by setting a new one and checking the value returned,
  // 100.
  EXPECT_EQ(comSetTimeOutConstant(a, 300), 100);  // a stored 40 opens with 100
  uint8_t id[10];
  // A command to the simulated transducer at address 2 must succeed over the reopened channel.
  EXPECT_EQ(ipcCmdRun(a, 2, 8, nullptr, id, 10, 0, 0), 1);
  EXPECT_TRUE(RequireWorkingChannel());
  EXPECT_TRUE(messages_.MessageTexts().isEmpty());
}

// A line service asked for by the settings that cannot start at start-up
// (its port taken) says so, and its menu item goes off.
TEST_F(Channels, ServiceThatDoesNotStartIsToldAndUnchecked) {
  // The socket holds the port, so the service cannot bind its listener; it is closed at the end.
  const auto [taken, port] = morvell::testing::LoopbackSocket(1);
  settings::NetPort.Write(port);
  host_.server = true;
  ASSERT_TRUE(ReopenWorkingChannel());
  EXPECT_FALSE(IsNetServerRunning());
  // The failed start must reach the host through ServerModeFailed, turning the "Сервер" flag off.
  EXPECT_FALSE(host_.server);
  ASSERT_EQ(messages_.MessageTexts().size(), 1);
  // Only the prefix is compared, since the reason after it comes from the failed start.
  EXPECT_TRUE(messages_.MessageTexts()[0].startsWith(QString::fromUtf8("Сервер запустить не удалось: ")))
      << messages_.MessageTexts()[0].toStdString();
  ::close(taken);
}

TEST_F(Channels, FailuresNameThePortAndTheReason) {
  settings::ComPortA.Write(5);
  // COM5 is mapped to a file that does not exist, so the open fails with error 2.
  settings::ComPortMap.Write(QStringLiteral("5=/dev/no-such-port"));
  ApplyPortMap();
  EXPECT_FALSE(ReopenWorkingChannel());
  EXPECT_EQ(host_.text, QString::fromUtf8("Порт не открыт"));
  EXPECT_TRUE(host_.failure);
  ASSERT_EQ(messages_.MessageTexts().size(), 1);
  EXPECT_EQ(messages_.MessageTexts()[0], QString::fromUtf8("Morvell ERROR N2: COM5: Рабочий порт не обнаружен"));

  messages_.Clear();
  settings::ComPortA.Write(1);
  settings::ComPortMap.Write(QStringLiteral("1=%1").arg(QString::fromStdString(sim_->path())));
  ApplyPortMap();
  // Another holder opens COM1 first, so the reopen fails with error 5. The file is accessible, so
  // the text is the busy-port one and not the dialout hint.
  const int32_t elsewhere = __comOpenDevice(1, 1);  // somebody else holds the port
  ASSERT_NE(elsewhere, -1);
  EXPECT_FALSE(ReopenWorkingChannel());
  EXPECT_EQ(messages_.MessageTexts().value(0), QString::fromUtf8("Morvell ERROR N5: COM1: Нет доступа (порт блокирован)"));
  comCloseDevice(elsewhere);

  messages_.Clear();
  // Both reopens failed, so slot A is empty and each check shows its own message in turn.
  EXPECT_FALSE(RequireWorkingChannel());
  EXPECT_FALSE(RequireAnyChannel());
  EXPECT_EQ(messages_.MessageTexts(),
            (QStringList{QString::fromUtf8("Нет открытого COM порта"), QString::fromUtf8("В системе нет активных каналов связи")}));
}

TEST_F(Channels, LibraryGetsItsSettings) {
  // COM21 is switched on and COM3 off, so both changes can be read back through _IsComUsed.
  settings::UseCOM(21).Write(true);
  settings::UseCOM(3).Write(false);
  settings::IODelay.Write(120);
  settings::WriteInt(QStringLiteral("FwFactoryUnlock"), 0x0A0B0C0D);
  ApplyLibrarySettings();
  EXPECT_EQ(_IsComUsed(21), 1);
  EXPECT_EQ(_IsComUsed(3), 0);
  int32_t pause = 0;
  xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &pause);
  EXPECT_EQ(pause, 120);
  TFirmwareConst unlock{IO_FW_FACTORY_UNLOCK, 0};
  xSetDLLConfig(IO_CFG_GET_FIRMWARE, &unlock);
  EXPECT_EQ(unlock.value, 0x0A0B0C0Du);
  TFirmwareConst guard{IO_FW_TU_GUARD, 0};
  xSetDLLConfig(IO_CFG_GET_FIRMWARE, &guard);
  EXPECT_EQ(guard.value, 0x5AA5u);  // unset: the library's own value stays
  // The opposite values are applied again, so the library's process-wide state does not carry this
  // test's values into later tests.
  settings::UseCOM(21).Write(false);
  settings::UseCOM(3).Write(true);
  settings::WriteInt(QStringLiteral("FwFactoryUnlock"), 0x4D6F7276);
  settings::IODelay.Write(0);
  ApplyLibrarySettings();
}

// With the "Сервер" flag on, the reopen is expected to start the service on a free port.
TEST_F(Channels, ServedLineReachesAClient) {
  const uint16_t port = morvell::testing::FreeTcpPort();
  settings::NetPort.Write(port);
  ApplyLibrarySettings();
  host_.server = true;
  ASSERT_TRUE(ReopenWorkingChannel());
  EXPECT_TRUE(IsNetServerRunning());
  EXPECT_EQ(host_.text, "\\\\.\\COM1:9600 srv");
  // Another program's client channel, here in the same process as channel B.
  ASSERT_TRUE(OpenChannel(ChannelB, 1, 10000, IO_CANAL_NETWORK, IO_RTS_OFF, "\\\\127.0.0.1\\pipe\\Morvell"));
  // A probe of the same server is handed channel B's own channel: closing
  // the probe must leave channel B open.
  const int32_t probe = comOpenDevice(1, 10000, IO_CANAL_NETWORK, IO_RTS_OFF, "\\\\127.0.0.1\\pipe\\Morvell");
  // The library hands the probe channel B's own handle, which is why CloseLooseChannel must not
  // close it.
  EXPECT_EQ(probe, ChannelOf(1));
  CloseLooseChannel(probe);
  EXPECT_NE(comGetPortName(ChannelOf(1)), nullptr);
  uint8_t direct[10] = {}, remote[10] = {};
  // The same command goes directly over channel A and through the server over channel B, and the
  // replies must match byte for byte.
  ASSERT_EQ(ipcCmdRun(ChannelOf(0), 2, 8, nullptr, direct, 10, 0, 0), 1);
  ASSERT_EQ(ipcCmdRun(ChannelOf(1), 2, 8, nullptr, remote, 10, 0, 0), 1);
  EXPECT_EQ(0, memcmp(direct, remote, 10));
  EXPECT_TRUE(StopNetServer());
  EXPECT_EQ(messages_.MessageTexts().value(0), QString::fromUtf8("Сервер Morvell остановлен"));
  EXPECT_EQ(host_.text, "DR-\\\\.\\COM1:9600");
  // A second stop with nothing running fails with its own message.
  EXPECT_FALSE(StopNetServer());
  EXPECT_EQ(messages_.MessageTexts().value(1), QString::fromUtf8("Сервер остановить не удалось"));
  // The client connected before the stop is still served, and a restart keeps it.
  ASSERT_EQ(ipcCmdRun(ChannelOf(1), 2, 8, nullptr, remote, 10, 0, 0), 1);
  // A quiet restart shows no message; the client connected to the stopped server must still be
  // answered.
  ASSERT_TRUE(StartNetServer(true));
  EXPECT_EQ(ipcCmdRun(ChannelOf(1), 2, 8, nullptr, remote, 10, 0, 0), 1);
  EXPECT_EQ(0, memcmp(direct, remote, 10));
  CloseChannel(ChannelB);
  ShutdownNetServer();
}

TEST_F(Channels, ServerListComesFromTheSettings) {
  // "bad name" fails the host name check because of its space, the empty entry is skipped, and
  // "stand-2" has no comment.
  settings::NetServers.Write(QStringLiteral("stand-1,Участок 1;bad name;;stand-2"));
  QStringList seen;
  ListNetworkServers([&](const QString& name, const QString& comment) { seen << name + "|" + comment; });
  EXPECT_EQ(seen, (QStringList{QString::fromUtf8("stand-1|Участок 1"), "stand-2|"}));
  // "x\pipe" names a line the library does not know, so -1 is returned before any registration.
  EXPECT_EQ(OpenRegisteredChannel(QStringLiteral("x\\pipe"), QStringLiteral("AAA")), -1);
  // A server with several lines is offered once per line.
  settings::NetServers.Write(QStringLiteral("box\\Morvell2,Ввод 2;box\\pipe\\Morvell3;box\\Bay;box\\Morvell1"));
  seen.clear();
  ListNetworkServers([&](const QString& name, const QString& comment) { seen << name + "|" + comment; });
  // Only the "Morvell2" and "pipe\Morvell3" entries pass the library's line name check; "box\Bay"
  // and "box\Morvell1" are left out.
  EXPECT_EQ(seen, (QStringList{QString::fromUtf8("box\\Morvell2|Ввод 2"), "box\\pipe\\Morvell3|"}));
  EXPECT_EQ(ServerPipePath(QStringLiteral("box")), "\\\\box\\pipe\\Morvell");
  EXPECT_EQ(ServerPipePath(QStringLiteral("box\\Morvell2")), "\\\\box\\pipe\\Morvell2");
  EXPECT_EQ(ServerPipePath(QStringLiteral("box\\pipe\\Morvell3")), "\\\\box\\pipe\\Morvell3");
}

// A line of a server with several is reached on the port its name gives
// (NetPort + its number), and no registration stands in for a line not there.
TEST_F(Channels, NamedLineOfAServerWithSeveral) {
  const uint16_t port = morvell::testing::FreeTcpPort();
  // The free port must be above 2, so NetPort can be set two below it.
  ASSERT_GT(port, 2);
  settings::NetPort.Write(port - 2);
  ApplyLibrarySettings();
  // The second server serves its own direct channel to the simulated line, apart from the slots.
  const int32_t line = comOpenDevice(1, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(line, -1);
  net::ServerConfig config;
  config.port = port;
  net::NetServer second(config, [line](uint16_t address, uint8_t command, const uint8_t* params, uint8_t* data,
                                       int32_t expected, uint8_t pre, uint32_t value) {
    return ipcCmdRun(line, address, command, params, data, expected, pre, value);
  });
  ASSERT_TRUE(second.start());
  // No service listens at NetPort itself, so the channel can only come from the second server's
  // port.
  const int32_t h = OpenServerChannel(QStringLiteral("127.0.0.1\\Morvell2"), 255, 19200);
  ASSERT_NE(h, -1);
  uint8_t direct[10] = {}, remote[10] = {};
  ASSERT_EQ(ipcCmdRun(line, 2, 8, nullptr, direct, 10, 0, 0), 1);
  ASSERT_EQ(ipcCmdRun(h, 2, 8, nullptr, remote, 10, 0, 0), 1);
  EXPECT_EQ(0, memcmp(direct, remote, 10));
  comCloseDevice(h);
  // Nothing listens for "Morvell3", and a line other than the first gets no registration fallback,
  // so the result is -1.
  EXPECT_EQ(OpenServerChannel(QStringLiteral("127.0.0.1\\Morvell3"), 255, 19200), -1);
  second.stop();
  comCloseDevice(line);
}

// The lower bound is the program's; the upper one is the library's own.
TEST(ChannelTimeout, StoredConstantIsBounded) {
  // Values below 100 are raised to 100; larger ones, up to near INT32_MAX, pass through unchanged.
  const std::pair<int32_t, int32_t> cases[] = {{40, 100}, {-5, 100}, {5000, 5000}, {2147483600, 2147483600}};
  for (const auto& [stored, taken] : cases) EXPECT_EQ(ReadTimeoutConstant(stored), taken) << stored;
}
