// The button bar and the menus of the main window, and which command each
// item runs.
#include "channels/channelslots.h"
#include "core/commandtable.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "main/commandrunner.h"
#include "main/fmmmain.h"
#include "main/maintexts.h"
#include "main/portmenu.h"
#include "ui/questions.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>

namespace morvell {
namespace {

// Names of the bar buttons that have none of their own, in bar order.
const char* const kBarButtonNames[] = {"ButtonCanal", "ButtonAddress", "ButtonPassword", "ButtonPort",
                                       "ButtonUSO",   "MSetMV",        "MInfoKV",        "MOp4710",
                                       "MOp471017",   "ButtonReset",   "ButtonData",     "ButtonTU",
                                       "ButtonSetpoints", "ButtonMonitor"};

}  // namespace

// Each button takes its row's objectName, or, when that is empty, the name at the same index in
// kBarButtonNames. Buttons fill the grid row by row: for example i=9 gives row 1, column 2.
void TfmMain::BuildBar() {
  // Fourteen buttons in two rows of seven, without menu arrows.
  auto* bar = new QGridLayout(mainPanel_);
  bar->setContentsMargins(1, 1, 1, 1);
  bar->setSpacing(1);
  // Removes the arrow from every menu button on the panel.
  mainPanel_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  for (int i = 0; i < BarButtonCount(); ++i) {
    const TBarButtonRow& row = BarButton(i);
    auto* button = new QToolButton(mainPanel_);
    button->setObjectName(QLatin1String(*row.objectName ? row.objectName : kBarButtonNames[i]));
    button->setText(Utf8(row.caption));
    button->setToolTip(Utf8(row.hint));
    button->setStatusTip(Utf8(row.hint));
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->addWidget(button, i / 7, i % 7);
    // Only rows with a menu caption get a menu, opened on any click. Every opening refreshes the
    // enabled states.
    if (*row.menu) {
      QMenu* menu = BuildMenu(Utf8(row.menu), button);
      button->setMenu(menu);
      button->setPopupMode(QToolButton::InstantPopup);
      connect(menu, &QMenu::aboutToShow, this, &TfmMain::RefreshCommandStates);
    }
  }
  // The buttons that run an action.
  auto button = [this](const char* name) { return mainPanel_->findChild<QToolButton*>(QLatin1String(name)); };
  // The lookups by name depend on the object names set above and are not checked for null.
  connect(button("MInfoKV"), &QToolButton::clicked, this, [] { Messages().ShowAbout(); });
  connect(button("ButtonData"), &QToolButton::clicked, this, &TfmMain::DataButtonClick);
  // This runs before the default actions are set. A placed item under ButtonTU, ButtonSetpoints or
  // ButtonMonitor therefore gives that button a split menu, whose main part still runs the action.
  AddButtonPlacedItems();
  const std::pair<const char*, TCommand> actionButtons[] = {{"ButtonTU", TCommand::ButtonTU},
                                                            {"ButtonSetpoints", TCommand::ButtonSetpoints},
                                                            {"ButtonMonitor", TCommand::ButtonMonitor}};
  for (const auto& [name, command] : actionButtons) {
    QToolButton* b = button(name);
    auto* action = new QAction(b->text(), b);
    action->setObjectName(QStringLiteral("Item") + QLatin1String(CommandRowOf(command).name));
    action->setToolTip(b->toolTip());
    action->setStatusTip(b->statusTip());
    b->setDefaultAction(action);
    b->setObjectName(QLatin1String(name));
    // Kept in actions_, so RefreshCommandStates enables them by registration like menu items.
    actions_.insert(command, action);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  }
  // Left null: ButtonData runs DataButtonClick through its clicked signal, not through an action.
  dataAction_ = nullptr;
  // Runs last, because it adds to the menus of MOp4710, ButtonPort, ButtonCanal and MSetMV, which
  // must exist by now.
  AddHiddenItems();
}

// The port button's menu is filled entirely by TPortMenu, whose ModeChanged re-enables the mode
// items. Other menus take the command rows with this menu caption in table order, then the placed
// items.
QMenu* TfmMain::BuildMenu(const QString& menuCaption, QToolButton* button) {
  auto* menu = new QMenu(button);
  menu->setObjectName(QStringLiteral("Menu") + button->objectName());
  menu->setToolTipsVisible(true);
  if (button->objectName() == QLatin1String("ButtonPort")) {
    portMenu_ = new TPortMenu(menu, *this);
    connect(portMenu_, &TPortMenu::ModeChanged, this, &TfmMain::EnableModeItems);
    return menu;
  }
  QHash<QString, QMenu*> submenus;
  for (int i = 0; i < CommandCount(); ++i) {
    const TCommandRow& row = CommandRowAt(i);
    if (Utf8(row.menu) != menuCaption) continue;
    QMenu* target = menu;
    if (*row.submenu) {
      const QString sub = Utf8(row.submenu);
      target = Submenu(menu, sub, submenus);
    }
    // The BuildOldSeries row expands into three items instead of one.
    if (row.command == TCommand::BuildOldSeries)
      AddOldSeriesItems(target);
    else
      AddItem(target, row.command);
  }
  AddPlacedItems(menu, menuCaption, submenus);
  return menu;
}

// Skips commands with no place, commands placed under a button, and commands placed in another
// menu.
void TfmMain::AddPlacedItems(QMenu* menu, const QString& menuCaption, QHash<QString, QMenu*>& submenus) {
  // The commands whose rows name their own place, after the fixed items.
  for (const QString& name : Windows().CommandNames()) {
    const TCommandOpening* opening = Windows().Opening(name);
    if (!opening || !opening->place || !opening->place->button.isEmpty() || opening->place->menu != menuCaption)
      continue;
    const TMenuPlace& place = *opening->place;
    QMenu* target = menu;
    if (!place.submenu.isEmpty()) {
      target = Submenu(menu, place.submenu, submenus);
    }
    AddPlacedItem(target, name, place);
  }
}

void TfmMain::AddButtonPlacedItems() {
  // The commands placed under a bar button's own arrow; the button's click
  // keeps its action.
  for (const QString& name : Windows().CommandNames()) {
    const TCommandOpening* opening = Windows().Opening(name);
    if (!opening || !opening->place || opening->place->button.isEmpty()) continue;
    auto* button = mainPanel_->findChild<QToolButton*>(opening->place->button);
    if (!button) continue;
    // A button without a menu gets one in split mode, so its click keeps running its own action
    // and only the arrow opens the items. Button names that are not found are skipped.
    if (!button->menu()) {
      auto* menu = new QMenu(button);
      menu->setObjectName(QStringLiteral("Menu") + button->objectName());
      menu->setToolTipsVisible(true);
      button->setMenu(menu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    AddPlacedItem(button->menu(), name, *opening->place);
  }
}

void TfmMain::AddPlacedItem(QMenu* menu, const QString& name, const TMenuPlace& place) {
  QAction* action = menu->addAction(place.caption);
  action->setObjectName(QStringLiteral("Item") + name);
  // The tooltip falls back to the caption; the status tip stays the hint even when that is empty.
  action->setToolTip(place.hint.isEmpty() ? place.caption : place.hint);
  action->setStatusTip(place.hint);
  connect(action, &QAction::triggered, this, [this, name] { RunNamedCommand(name); });
}

// Submenus are cached by caption for one BuildMenu call, so rows naming the same submenu share it.
// Every submenu of one menu gets the same object name, the parent's plus "Build".
QMenu* TfmMain::Submenu(QMenu* menu, const QString& caption, QHash<QString, QMenu*>& submenus) {
  if (QMenu* existing = submenus.value(caption)) return existing;
  QMenu* m = menu->addMenu(caption);
  m->setObjectName(menu->objectName() + QStringLiteral("Build"));
  m->setToolTipsVisible(true);
  connect(m, &QMenu::aboutToShow, this, &TfmMain::RefreshCommandStates);
  submenus.insert(caption, m);
  return m;
}

// Inserting into actions_ replaces any earlier action for the same command.
QAction* TfmMain::AddItem(QMenu* menu, TCommand command) {
  const TCommandRow& row = CommandRowOf(command);
  QAction* action = menu->addAction(Utf8(row.caption));
  action->setObjectName(QStringLiteral("Item") + QLatin1String(row.name));
  action->setToolTip(Utf8(*row.hint ? row.hint : row.caption));
  action->setStatusTip(Utf8(row.hint));
  // Production items are shown from the start; hidden ones stay hidden.
  action->setVisible(!row.hidden);
  actions_.insert(command, action);
  // Three items are made checkable, but only two are kept for their click handlers to read.
  switch (command) {
    case TCommand::SummerTimeCorrection:
      action->setCheckable(true);
      summerTimeItem_ = action;
      break;
    case TCommand::WriteTU:
      action->setCheckable(true);
      writeTUItem_ = action;
      break;
    case TCommand::TimeSyncTimer:
      action->setCheckable(true);
      break;
    default:
      break;
  }
  connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  return action;
}

// These items stay out of actions_; RefreshCommandStates enables them by the BuildOldSeries
// registration. Their click opens without checking it.
void TfmMain::AddOldSeriesItems(QMenu* menu) {
  // The sensors of the older series, one item per mode of their window.
  const std::pair<const char*, int> modes[] = {{maintexts::kOldSeriesCurrent, 2},
                                               {maintexts::kOldSeriesFrequency, 1},
                                               {maintexts::kOldSeriesVoltage, 3}};
  for (const auto& [caption, mode] : modes) {
    QAction* action = menu->addAction(Utf8(caption));
    action->setObjectName(QStringLiteral("ItemBuildOldSeries%1").arg(mode));
    oldSeriesItems_.push_back(action);
    connect(action, &QAction::triggered, this, [mode = mode] {
      const auto address = AskDeviceAddress();
      if (!address) return;
      TOpenRequest request;
      request.channel = ChannelOf(ChannelA);
      request.address = *address;
      request.extra.insert(QStringLiteral("mode"), mode);
      Windows().Open(CommandName(TCommand::BuildOldSeries), request);
    });
  }
}

void TfmMain::AddHiddenItems() {
  // Items kept in the menus but never shown.
  auto hidden = [this](const char* buttonName, const char* caption, const char* objectName) {
    auto* button = mainPanel_->findChild<QToolButton*>(QLatin1String(buttonName));
    QAction* a = button->menu()->addAction(Utf8(caption));
    a->setObjectName(QLatin1String(objectName));
    a->setVisible(false);
    return a;
  };
  hidden("MOp4710", maintexts::kVerifyItem, "ItemVerify");
  hidden("ButtonPort", maintexts::kModemItem, "ItemModem");
  QAction* reconfig = hidden("MOp4710", maintexts::kReconfigItem, "ItemReconfig");
  // Opens by the fixed name "Reconfiguration" on channel A, asking nothing.
  connect(reconfig, &QAction::triggered, this, [] {
    TOpenRequest request;
    request.channel = ChannelOf(ChannelA);
    Windows().Open(QStringLiteral("Reconfiguration"), request);
  });
  hidden("ButtonCanal", maintexts::kTwoChannelsItem, "ItemTwoChannels");
  oneSensorItem_ = hidden("MSetMV", maintexts::kOneSensorItem, "ItemOneSensor");
  oneSensorItem_->setCheckable(true);
  fixedDataItem_ = hidden("MSetMV", maintexts::kFixedDataItem, "ItemFixedData");
  fixedDataItem_->setCheckable(true);
}

// Runs at every menu opening. It calls portMenu_ without a null check, so the bar needs a
// ButtonPort row with a menu.
void TfmMain::RefreshCommandStates() {
  for (auto it = actions_.begin(); it != actions_.end(); ++it) it.value()->setEnabled(Windows().HasCommand(CommandName(it.key())));
  for (QAction* a : oldSeriesItems_) a->setEnabled(Windows().HasCommand(CommandName(TCommand::BuildOldSeries)));
  if (auto* data = mainPanel_->findChild<QToolButton*>(QStringLiteral("ButtonData")))
    data->setEnabled(liveData_->CanRead());
  portMenu_->EnablePortItems();
}

void TfmMain::EnableModeItems() {
  const bool serial = !portMenu_->ClientMode();
  // CanalSpeed follows only the client mode, not registration; Search4710 needs serial mode and a
  // registration.
  if (QAction* a = actions_.value(TCommand::CanalSpeed)) a->setEnabled(serial);
  if (QAction* a = actions_.value(TCommand::Search4710))
    a->setEnabled(serial && Windows().HasCommand(CommandName(TCommand::Search4710)));
  if (QAction* a = actions_.value(TCommand::NetClientConfig))
    a->setEnabled(Windows().HasCommand(CommandName(TCommand::NetClientConfig)));
}

void TfmMain::RunCommand(TCommand command) { RunNamedCommand(CommandName(command)); }

void TfmMain::RunNamedCommand(const QString& name) { Runner().Run(name); }

void TfmMain::RunOwnCommand(TCommand command) { Runner().RunOwn(command); }

TCommandRunner& TfmMain::Runner() {
  // Created on the first command run, so it receives the actions_ that BuildBar has already
  // filled.
  if (!commands_) commands_ = std::make_unique<TCommandRunner>(*this, actions_);
  return *commands_;
}

}  // namespace morvell
