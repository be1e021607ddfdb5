/*
 * Builds and runs the port menu for channel A. It holds the working-port item, a COM1 to COM20
 * open submenu, used ports, read timeout and port speed, checkable client and server items, and
 * two hidden radio groups for the canal type and the RTS mode. Click handlers write the chosen
 * values to settings and then reopen or retune the working channel. Client and server clicks also
 * store their mode and call EnablePortItems, which emits ModeChanged. LoadChecks restores the
 * checks and hidden marks from settings without running any handler.
 */
#include "main/portmenu.h"

#include "channels/channelslots.h"
#include "channels/channelstate.h"
#include "channels/channeltexts.h"
#include "channels/netservice.h"
#include "channels/workingchannel.h"
#include "core/commandtable.h"
#include "core/mainwindowservice.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "main/maintexts.h"
#include "ui/getportnum.h"
#include "ui/getspeed.h"
#include "ui/questions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace morvell {
namespace {

// The registry command of the port selection window.
const QString kUsedPortsCommand = QStringLiteral("UsedComPorts");
// The registry command of the server name dialog.
QString ServerNameCommand() { return CommandName(TCommand::NetClientConfig); }

// Returns the dialog registered under that class name; failing that, one dialog per type T is
// created on first use with the main window as parent and is reused from then on.
template <class T>
T& Dialog(const char* className) {
  if (auto* dialog = Windows().Find<T>(QLatin1String(className))) return *dialog;
  static T* fallback = new T(Windows().MainWindow());
  return *fallback;
}

}  // namespace

TPortMenu::TPortMenu(QMenu* menu, TMainWindowService& main) : QObject(menu), menu_(menu), main_(main) {
  setObjectName(QStringLiteral("PortMenu"));
  Build(menu);
}

void TPortMenu::Build(QMenu* menu) {
  // Each item made here is recorded in portItems_ under its object name so EnablePortItems can
  // find it; a tooltip is set only when the hint is not empty.
  auto add = [&](QMenu* m, const char* caption, const char* objectName, const char* hint = "") {
    QAction* a = m->addAction(Utf8(caption));
    a->setObjectName(QLatin1String(objectName));
    a->setStatusTip(Utf8(hint));
    if (*hint) a->setToolTip(Utf8(hint));
    portItems_.insert(QLatin1String(objectName), a);
    return a;
  };
  connect(add(menu, maintexts::kWorkPortItem, "ItemWorkPort"), &QAction::triggered, this, &TPortMenu::WorkPortClick);
  QMenu* open = menu->addMenu(Utf8(maintexts::kOpenPortMenu));
  open->setObjectName(QStringLiteral("MenuOpenPort"));
  open->menuAction()->setObjectName(QStringLiteral("ItemOpenPort"));
  open->menuAction()->setStatusTip(Utf8(maintexts::kOpenPortHint));
  open->menuAction()->setToolTip(Utf8(maintexts::kOpenPortHint));
  portItems_.insert(QStringLiteral("ItemOpenPort"), open->menuAction());
  // Each COM item passes its own number to OpenPortClick. The items are not kept in portItems_;
  // EnablePortItems reaches them only through ItemOpenPort.
  for (int port = 1; port <= 20; ++port) {
    QAction* a = open->addAction(QStringLiteral("COM%1").arg(port));
    a->setObjectName(QStringLiteral("ItemOpenCOM%1").arg(port));
    a->setStatusTip(Utf8(maintexts::kOpenPortHint));
    connect(a, &QAction::triggered, this, [this, port] { OpenPortClick(port); });
  }
  connect(add(menu, maintexts::kUsedPortsItem, "ItemUsedPorts"), &QAction::triggered, this,
          [] {
            // The port selection window opens for the channel currently bound to channel A.
            TOpenRequest request;
            request.channel = ChannelOf(ChannelA);
            Windows().Open(kUsedPortsCommand, request);
          });
  connect(add(menu, maintexts::kTimeoutItem, "ItemTimeout"), &QAction::triggered, this, &TPortMenu::TimeoutClick);
  connect(add(menu, maintexts::kPortSpeedItem, "ItemPortSpeed"), &QAction::triggered, this,
          &TPortMenu::PortSpeedClick);
  clientItem_ = add(menu, maintexts::kClientItem, "ItemClient", maintexts::kClientHint);
  clientItem_->setCheckable(true);
  connect(clientItem_, &QAction::triggered, this, &TPortMenu::ClientClick);
  serverItem_ = add(menu, maintexts::kServerItem, "ItemServer", maintexts::kServerHint);
  serverItem_->setCheckable(true);
  connect(serverItem_, &QAction::triggered, this, &TPortMenu::ServerClick);

  // Kept in step with the settings, never shown.
  auto marks = [&](const char* caption, const char* objectName, std::initializer_list<std::pair<const char*, int>> items) {
    QMenu* sub = menu->addMenu(Utf8(caption));
    sub->setObjectName(QLatin1String(objectName));
    sub->menuAction()->setVisible(false);
    // The group makes the checks exclusive, and each action carries its setting value in data()
    // for SyncCanalMarks to match.
    auto* group = new QActionGroup(sub);
    for (const auto& [text, value] : items) {
      QAction* a = sub->addAction(Utf8(text));
      a->setCheckable(true);
      a->setData(value);
      group->addAction(a);
    }
  };
  // The data values here are the values the CanalType and ModeRTS settings hold, matched back by
  // SyncCanalMarks.
  marks(maintexts::kCanalMenu, "MenuCanalType",
        {{maintexts::kCanalDirect, 1}, {maintexts::kCanalRadio, 2}, {maintexts::kCanalModem, 3},
         {maintexts::kCanalVirtual, 241}});
  marks(maintexts::kRtsMenu, "MenuModeRTS",
        {{maintexts::kRtsNone, 3}, {maintexts::kRtsSystem, 1}, {maintexts::kRtsDriver, 2}});
}

void TPortMenu::SyncCanalMarks() {
  // Checks the item whose data equals the setting; when no item matches, the fallback value is
  // checked instead. Example: a CanalType of 5 matches nothing, so the item carrying 1 is checked.
  // A missing submenu is skipped.
  auto mark = [this](const char* menuName, int value, int otherwise) {
    auto* menu = menu_->findChild<QMenu*>(QLatin1String(menuName));
    if (!menu) return;
    bool any = false;
    for (QAction* a : menu->actions()) any = any || a->data().toInt() == value;
    for (QAction* a : menu->actions()) a->setChecked(a->data().toInt() == (any ? value : otherwise));
  };
  mark("MenuCanalType", settings::CanalType.Read(), 1);
  mark("MenuModeRTS", settings::ModeRTS.Read(), 3);
}

bool TPortMenu::ClientMode() const { return clientItem_->isChecked(); }
bool TPortMenu::ServerMode() const { return serverItem_->isChecked(); }
void TPortMenu::SetServerMode(bool on) {
  serverItem_->setChecked(on);
  EnablePortItems();
}

// setChecked does not emit triggered, so loading the checks runs no click handler and reopens no
// channel.
void TPortMenu::LoadChecks() {
  clientItem_->setChecked(settings::NetClient.Read() != 0);
  serverItem_->setChecked(settings::NetServer.Read() != 0);
  SyncCanalMarks();
}

void TPortMenu::EnablePortItems() {
  // The serial items are enabled only while client mode is off; the used-ports item also needs its
  // window command to be registered.
  const bool serial = !clientItem_->isChecked();
  for (const char* name : {"ItemWorkPort", "ItemPortSpeed", "ItemOpenPort"})
    if (QAction* a = portItems_.value(QLatin1String(name))) a->setEnabled(serial);
  if (QAction* a = portItems_.value(QStringLiteral("ItemUsedPorts")))
    a->setEnabled(serial && Windows().HasCommand(kUsedPortsCommand));
  emit ModeChanged();
}

void TPortMenu::WorkPortClick() {
  // Up to 30 free ports are asked for; a count of zero or less shows the no-free-port message and
  // opens no dialog.
  int32_t ports[30] = {};
  if (comGetFree(ports, 30) <= 0) {
    MsgNoFreePortCyrillic();
    return;
  }
  const int port = Dialog<TGetPortNum>("TGetPortNum").Ask();
  // A port number of 0 is taken as no choice, and the setting stays as it was.
  if (port == 0) return;
  settings::ComPortA.Write(port);
  ReopenWorkingChannel();
}

void TPortMenu::OpenPortClick(int port) {
  // The port is opened once only as a probe and closed again at once; the setting is written and
  // the channel reopened only if that open succeeded.
  const int32_t probe = __comOpenDevice(port, IO_CANAL_DIRECT);
  if (probe == IO4710_NO_CHANNEL) {
    Messages().ShowError(Utf8(texts::kCannotOpenCom) + QString::number(port));
    return;
  }
  comCloseDevice(probe);
  settings::ComPortA.Write(port);
  ReopenWorkingChannel();
}

void TPortMenu::TimeoutClick() {
  // Nothing is written or sent when no number comes back.
  const auto value = AskSettingNumber(maintexts::kTimeoutCaption, maintexts::kTimeoutLabel, settings::TimeOutConstant);
  if (!value) return;
  settings::TimeOutConstant.Write(*value);
  // The setting keeps the value as typed, while the channel gets ReadTimeoutConstant of that value
  // plus 100.
  comSetTimeOutConstant(ChannelOf(ChannelA), ReadTimeoutConstant(*value) + 100);
}

void TPortMenu::PortSpeedClick() {
  const TSpeedChoice choice =
      Dialog<TGetSpeed>("TGetSpeed").Ask(Utf8(texts::kSetPortSpeedCaption), ChannelOf(ChannelA));
  // A speed of 0 is taken as no choice, so reading is not stopped.
  if (choice.speed == 0) return;
  // Reading stops before the speed changes, and this method does not resume it.
  main_.StopReading(false);
  // The speed is stored only when comSetSpeed returns 1, so a refused speed leaves the stored
  // setting untouched.
  if (comSetSpeed(ChannelOf(ChannelA), choice.speed) == 1) {
    settings::ComPortSpeedA.Write(static_cast<int32_t>(choice.speed));
    ShowChannelState(ChannelOf(ChannelA), false);
  } else {
    Messages().SystemBox(main_.Window()->windowTitle(), Utf8(texts::kInvalidSpeed), TBoxButtons::Ok, TBoxIcon::Error);
  }
}

void TPortMenu::ClientClick() {
  // The item has already toggled.
  if (!clientItem_->isChecked()) {
    ReopenWorkingChannel();
  } else if (settings::ServerName.Read().isEmpty()) {
    // With no server name stored, the server name dialog opens and the item stays checked, so
    // NetClient is written as 1.
    Messages().ShowInfo(Utf8(texts::kServerNameUndefined));
    Windows().Open(ServerNameCommand());
  } else {
    Messages().ShowActivity(Utf8(texts::kSearchingServer));
    // If the network open fails, the item is unchecked and the channel is reopened once more, so a
    // failed attempt stores 0.
    if (!ReopenWorkingChannel()) {
      MsgNetworkChannelFailure();
      clientItem_->setChecked(false);
      ReopenWorkingChannel();
    }
  }
  EnablePortItems();
  settings::NetClient.Write(clientItem_->isChecked() ? 1 : 0);
  // This runs on every path, including those that never showed an activity.
  Messages().HideActivity();
}

void TPortMenu::ServerClick() {
  // The item has already toggled: it shows the state wanted.
  const bool wasServing = !serverItem_->isChecked();
  if (wasServing) {
    StopNetServer();
  } else if (comGetCanalMode(ChannelOf(ChannelA)) == IO_CANAL_NETWORK) {
    Messages().ShowError(Utf8(texts::kClientModeRunning));
    serverItem_->setChecked(false);
    return;
  } else if (!StartNetServer(false)) {
    serverItem_->setChecked(false);
    return;
  } else {
    ShowChannelState(ChannelOf(ChannelA), false);
  }
  EnablePortItems();
  settings::NetServer.Write(serverItem_->isChecked() ? 1 : 0);
}

}  // namespace morvell
