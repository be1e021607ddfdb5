/*
 * Builds the tariff window and drives TTariffEngine through the worker. Every device action goes
 * through Run, which greys the buttons, starts the job on the worker and then, on this thread,
 * restores the buttons and hands the outcome to a follow-up. Refresh reads the device and rebuilds
 * the tree from the engine's schedule. Load reads the layout first, then parses the chosen file,
 * checks it, asks the password and writes; One tariff asks the password and resets. After either
 * write, ShowWritten shows the schedule as the engine holds it afterwards, and nodes_ keeps the
 * last tree shown so Save can write it as text.
 */
#include "config/fmmsettariff.h"

#include "config/settarifftexts.h"
#include "core/commandtable.h"
#include "core/inputcheck.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/textfiles.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/devicechoice.h"
#include "tariffscheduleparser.h"
#include "ui/placement.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

// Auto-default is off so Enter in the dialog does not press whichever button has focus and start a
// device sequence.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(Utf8(caption), parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

// Mirrors the node tree recursively: each node becomes an item under `parent` and its children
// become that item's children, so the widget has the same depth as `nodes`.
void AddNodes(QTreeWidgetItem* parent, const std::vector<TTreeNode>& nodes) {
  for (const TTreeNode& node : nodes) {
    auto* item = new QTreeWidgetItem(parent, QStringList{QString::fromStdString(node.text)});
    AddNodes(item, node.children);
  }
}

}  // namespace

TfmSetTariff::TfmSetTariff(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmSetTariff"));
  setWindowTitle(Utf8(settarifftexts::kCaption));
  auto* layout = new QVBoxLayout(this);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("TreeView1"));
  tree_->setHeaderHidden(true);
  layout->addWidget(tree_);

  auto* buttons = new QHBoxLayout;
  collapse_ = Button("CollapseButton", settarifftexts::kCollapse, this);
  expand_ = Button("ExpandButton", settarifftexts::kExpand, this);
  refresh_ = Button("RefreshButton", settarifftexts::kRefresh, this);
  oneTariff_ = Button("OneTariffButton", settarifftexts::kOneTariff, this);
  load_ = Button("LoadButton", settarifftexts::kLoad, this);
  save_ = Button("SaveButton", settarifftexts::kSave, this);
  create_ = Button("CreateButton", settarifftexts::kCreate, this);
  create_->setEnabled(false);  // nothing to create yet
  for (QPushButton* b : {collapse_, expand_, refresh_, oneTariff_, load_, save_, create_}) buttons->addWidget(b);
  layout->addLayout(buttons);

  // Collapse and expand act on the tree widget directly and need no device or worker.
  connect(collapse_, &QPushButton::clicked, tree_, &QTreeWidget::collapseAll);
  connect(expand_, &QPushButton::clicked, tree_, &QTreeWidget::expandAll);
  connect(refresh_, &QPushButton::clicked, this, &TfmSetTariff::RefreshClick);
  connect(oneTariff_, &QPushButton::clicked, this, &TfmSetTariff::OneTariffClick);
  connect(load_, &QPushButton::clicked, this, &TfmSetTariff::LoadClick);
  connect(save_, &QPushButton::clicked, this, &TfmSetTariff::SaveClick);
  resize(720, 480);
  KeepPlaced(this, TPlacement::BelowButtons);
}

// Refused while an earlier sequence still runs. Otherwise it binds the engine to the device,
// empties the tree and blocks in exec; true only means the window was shown, whatever was done in
// it.
bool TfmSetTariff::OpenForDevice(int32_t channel, int address) {
  if (worker_.Running()) return false;
  engine_.SetDevice(channel, address);
  ClearTree();
  exec();
  return true;
}

void TfmSetTariff::done(int result) {
  if (worker_.Running()) return;  // the device sequence ends first
  // Clearing both the tree and the engine means the next opening, possibly for another device,
  // starts with nothing from this one.
  ClearTree();
  engine_.Clear();
  QDialog::done(result);
}

void TfmSetTariff::Run(const QString& activity, std::function<TEngineOutcome(const TEngineContext&)> job,
                       std::function<void(const TEngineOutcome&)> after) {
  // The outcome is shared because two lambdas need it: the worker job writes it, and the
  // completion callback, which runs after the job, reads it.
  auto outcome = std::make_shared<TEngineOutcome>();
  SetBusy(true);
  worker_.SetActivity(activity);
  const bool started = worker_.Start([job, outcome](TWorkerContext& context) { *outcome = job(WorkerEngineContext(context)); },
                                     [this, outcome, after] {
                                       SetBusy(false);
                                       after(*outcome);
                                     });
  // When the worker does not start, `after` is never called, so its clean-up is done here: buttons
  // back, the tree shown again (Refresh hides it) and the activity text removed.
  if (!started) {
    SetBusy(false);
    tree_->show();
    Messages().HideActivity();
  }
}

void TfmSetTariff::SetBusy(bool busy) {
  // create_ is not in this list, so the busy state never changes it.
  for (QPushButton* b : {collapse_, expand_, refresh_, oneTariff_, load_, save_}) b->setEnabled(!busy);
}

void TfmSetTariff::ShowTree(const std::vector<TTreeNode>& nodes) {
  // nodes_ keeps its own copy for Save; the widget is rebuilt from it rather than patched.
  nodes_ = nodes;
  tree_->clear();
  AddNodes(tree_->invisibleRootItem(), nodes_);
}

void TfmSetTariff::ClearTree() {
  tree_->collapseAll();
  tree_->clear();
  nodes_.clear();
}

// The question starts at "0" and takes unsigned input. The answer is trimmed before conversion, so
// " 12 " gives 12, while text or a value above 4294967295 fails. A cancel returns nothing without
// a message; a non-number signals bad input first. In both cases the caller does nothing.
std::optional<uint32_t> TfmSetTariff::AskPassword() {
  TTextQuestion question;
  question.caption = Utf8(settarifftexts::kPasswordCaption);
  question.label = Utf8(settarifftexts::kPasswordLabel);
  question.initialText = QStringLiteral("0");
  question.inputKind = kInputUnsigned;
  question.password = true;
  const std::optional<QString> answer = Messages().AskText(question);
  if (!answer) return std::nullopt;
  bool numeric = false;
  const uint32_t password = answer->trimmed().toUInt(&numeric);
  if (!numeric) {
    Messages().SignalBadInput();
    return std::nullopt;
  }
  return password;
}

// Ignored while a sequence runs. The tree and the engine's data are cleared and the tree is hidden
// before the read; the follow-up rebuilds it from whatever the engine holds even when the read
// failed, so a partial read is still shown.
void TfmSetTariff::RefreshClick() {
  if (worker_.Running()) return;
  const QString activity = Utf8(settarifftexts::kReading);
  Messages().ShowActivity(activity);
  ClearTree();
  engine_.Clear();
  tree_->hide();
  Run(
      activity, [this](const TEngineContext&) { return engine_.Read(); },
      [this](const TEngineOutcome& outcome) {
        ShowOutcome(outcome);
        ShowTree(BuildTariffTree(engine_.Schedule()));  // whatever was read
        tree_->show();
        Messages().HideActivity();
      });
}

// The activity text goes up before the password question. A cancel or a bad password takes it down
// and re-reads the device through RefreshClick, so the tree again shows what the device holds.
void TfmSetTariff::OneTariffClick() {
  if (worker_.Running()) return;
  const QString activity = Utf8(settarifftexts::kOneTariffActivity);
  Messages().ShowActivity(activity);
  const std::optional<uint32_t> password = AskPassword();
  if (!password) {
    Messages().HideActivity();
    RefreshClick();
    return;
  }
  Run(
      activity, [this, password](const TEngineContext& steps) { return engine_.SetOneTariff(*password, steps); },
      [this](const TEngineOutcome& outcome) { ShowWritten(outcome); });
}

// An empty path means the file dialog was cancelled. The device layout is read first, and the file
// is handled by WriteSchedule only when that read succeeds.
void TfmSetTariff::LoadClick() {
  if (worker_.Running()) return;
  const QString path = Messages().AskOpenFileName(Utf8(settarifftexts::kLoad), QStringLiteral("*.*"));
  if (path.isEmpty()) return;
  Run(
      Utf8(settarifftexts::kWriting), [this](const TEngineContext&) { return engine_.ReadLayout(); },
      [this, path](const TEngineOutcome& outcome) {
        ShowOutcome(outcome);
        if (outcome.ok) WriteSchedule(path);
      });
}

void TfmSetTariff::WriteSchedule(const QString& path) {
  // A file that cannot be opened gives an empty schedule, which the check refuses.
  QFile file(path);
  const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  // The parser sees the bytes through a string_view over `text`, which stays alive for the whole
  // call.
  const TTariffSchedule schedule = ParseTariffSchedule(std::string_view(text.constData(), size_t(text.size())));
  // The check runs on this thread before the password is asked, so a rejected file causes no
  // further device traffic.
  if (const TEngineOutcome checked = engine_.Check(schedule); !checked.ok) {
    ShowOutcome(checked);
    return;
  }
  const QString activity = Utf8(settarifftexts::kWriting);
  Messages().ShowActivity(activity);
  const std::optional<uint32_t> password = AskPassword();
  if (!password) {
    Messages().HideActivity();
    return;
  }
  // The schedule and the password are captured by value, so the worker job keeps its own copies
  // after this method returns.
  Run(
      activity,
      [this, schedule, password](const TEngineContext& steps) { return engine_.Write(schedule, *password, steps); },
      [this](const TEngineOutcome& outcome) { ShowWritten(outcome); });
}

void TfmSetTariff::ShowWritten(const TEngineOutcome& outcome) {
  // The engine has read the schedule back: the tree shows what the device
  // holds, never what was meant to be written.
  ShowTree(BuildTariffTree(engine_.Schedule()));
  tree_->show();
  Messages().HideActivity();
  ShowOutcome(outcome);
}

// Needs neither the worker nor a device: nodes_ is whatever the tree last showed. The file name is
// fixed and resolved against the current directory, and a failure reports the full path in native
// form.
void TfmSetTariff::SaveClick() {
  const QString path = QDir::current().filePath(Utf8(settarifftexts::kTreeFile));
  if (!WriteTextFile(path, QString::fromStdString(TreeText(nodes_))))
    Messages().ShowError(Utf8(settarifftexts::kTreeFileFailed) + QDir::toNativeSeparators(path));
}

void RegisterTariffWindow(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmSetTariff"), [](QWidget* main) { return new TfmSetTariff(main); });
  // For each command the window is looked up by name and opened only if it exists. The opening's
  // ask step is built for the Tariffs capability.
  registry.RegisterCommand(CommandName(TCommand::Tariffs), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmSetTariff>(QStringLiteral("TfmSetTariff"));
    return window && window->OpenForDevice(r.channel, r.address);
  }, TCommandOpening{.repaint = true, .ask = AskDeviceStep(TCapability::Tariffs)});
}

}  // namespace morvell
