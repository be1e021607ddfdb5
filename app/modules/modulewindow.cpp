/*
 * A modal module window with an identity strip, a Read button and, optionally, a status lamp group
 * and a reset button. ShowModule checks the module type on the operations worker and waits for it,
 * fills the strip, calls OpenReads, then runs exec. Reading loops on a separate reading worker
 * through ReadSteppedPass and posts each pass's display back, while one-off operations such as the
 * status reset run on the operations worker. Closing stops both workers and waits for them.
 */
#include "modules/modulewindow.h"

#include "core/mainwindowservice.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "devices/devicecatalogue.h"
#include "modules/moduleidentity.h"
#include "modules/modulelamp.h"
#include "modules/moduletexts.h"
#include "ui/placement.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace morvell {
namespace {

// Only the low 16 bits of the SleepRead setting are the period in ms, e.g. 0x10064 reads as 100.
constexpr uint32_t kPeriodMask = 0xFFFF;

}  // namespace

TModuleWindow::TModuleWindow(int typeCode, QWidget* parent) : QDialog(parent), typeCode_(typeCode) {
  setModal(true);
  identityGroup_ = new QGroupBox(this);
  identityGroup_->setObjectName(QStringLiteral("GroupIdentity"));
  auto* grid = new QGridLayout(identityGroup_);
  const char* captions[] = {moduletexts::kSeries, moduletexts::kType, moduletexts::kVersion, moduletexts::kNumber};
  const char* names[] = {"LabelSeries", "LabelType", "LabelVersion", "LabelNumber"};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(Utf8(captions[i]), identityGroup_), 0, i);
    // The four labels are in the order of IdentityStripTexts, which ShowModule relies on when it
    // fills them by index.
    identity_[static_cast<size_t>(i)] = new QLabel(identityGroup_);
    identity_[static_cast<size_t>(i)]->setObjectName(QLatin1String(names[i]));
    identity_[static_cast<size_t>(i)]->setStyleSheet(QStringLiteral("QLabel { color: navy; }"));
    grid->addWidget(identity_[static_cast<size_t>(i)], 1, i);
  }
  readButton_ = new QPushButton(Utf8(moduletexts::kRead), this);
  readButton_->setObjectName(QStringLiteral("ButtonRead"));
  readButton_->setToolTip(Utf8(moduletexts::kReadHint));
  readButton_->setAutoDefault(false);
  connect(readButton_, &QPushButton::clicked, this, &TModuleWindow::ToggleReading);
  KeepPlaced(this, TPlacement::Standard);
}

TModuleWindow::~TModuleWindow() = default;

// Only bits whose table entry has a label get a lamp and a row; SetLook ignores a null lamp for
// the others.
QGroupBox* TModuleWindow::MakeStatusGroup(modules::TStatusOwner owner, const QString& objectName) {
  statusOwner_ = owner;
  auto* group = new QGroupBox(this);
  group->setObjectName(objectName);
  auto* grid = new QGridLayout(group);
  const auto& table = modules::StatusTable(owner);
  int row = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (!table[static_cast<size_t>(bit)].label) continue;
    statusLamps_[static_cast<size_t>(bit)] = MakeLamp(QStringLiteral("StatusLamp%1").arg(bit), group);
    grid->addWidget(statusLamps_[static_cast<size_t>(bit)], row, 0);
    grid->addWidget(new QLabel(Utf8(table[static_cast<size_t>(bit)].label), group), row, 1);
    ++row;
  }
  return group;
}

QPushButton* TModuleWindow::MakeResetButton(const char* caption) {
  resetButton_ = new QPushButton(Utf8(caption ? caption : moduletexts::kReset), this);
  resetButton_->setObjectName(QStringLiteral("ButtonReset"));
  resetButton_->setToolTip(Utf8(moduletexts::kResetHint));
  resetButton_->setAutoDefault(false);
  connect(resetButton_, &QPushButton::clicked, this, &TModuleWindow::ResetClick);
  return resetButton_;
}

void TModuleWindow::ShowStatus(uint8_t status) {
  // A bit whose StatusLook is empty keeps its lamp's current look.
  for (int bit = 0; bit < 8; ++bit)
    if (auto look = modules::StatusLook(statusOwner_, status, bit))
      SetLook(statusLamps_[static_cast<size_t>(bit)], *look);
}

void TModuleWindow::ClearAll() {
  for (QLabel* lamp : statusLamps_) SetLook(lamp, modules::kLookOff);
  ClearData();
}

bool TModuleWindow::ShowModule(int32_t channel, int address) {
  // A second call while shown or while either worker runs returns false and changes nothing.
  if (isVisible() || reading_.Running() || operations_.Running()) return false;
  setWindowTitle(DeviceTypeName(ExpectedType()));
  for (QLabel* label : identity_) label->clear();
  channel_ = channel;
  address_ = address;
  ClearAll();
  readButton_->setText(Utf8(moduletexts::kRead));
  readButton_->setToolTip(Utf8(moduletexts::kReadHint));

  // The check is shared with the job through a shared_ptr, so the identity can still be read after
  // RunAndWait.
  auto check = std::make_shared<TModuleCheck>();
  const int expected = ExpectedType();
  const TEngineOutcome checked = RunAndWait([channel, address, expected, check](const TEngineContext&) {
    *check = CheckModuleType(channel, address, expected);
    return CheckOutcome(*check, address, expected);
  });
  // The messages of a failed check are shown here, and the window then returns false without
  // opening.
  ShowOutcome(checked);
  if (!checked.ok) return false;
  moduleIdentity_ = check->identity;
  const auto strip = IdentityStripTexts(check->identity);
  for (size_t i = 0; i < strip.size(); ++i) identity_[i]->setText(strip[i]);
  // OpenReads can still refuse the opening after the strip has been filled.
  if (!OpenReads()) return false;
  exec();
  return true;
}

void TModuleWindow::RunOperation(QPushButton* disable, TModuleOperations::TJob job,
                                 std::function<void(const TEngineOutcome&)> done) {
  operations_.Run(disable, std::move(job), std::move(done));
}

TEngineOutcome TModuleWindow::RunAndWait(TModuleOperations::TJob job) { return operations_.RunAndWait(std::move(job)); }

void TModuleWindow::ResetClick() {
  // Copied so the job uses the values as they were at the click.
  const int32_t channel = channel_;
  const int address = address_;
  const int type = typeCode_;
  RunOperation(resetButton_, [channel, address, type](const TEngineContext&) {
    return ResetModuleStatus(channel, address, type);
  });
}

void TModuleWindow::ToggleReading() {
  if (reading_.Running()) StopReading(true);
  else StartReading();
}

void TModuleWindow::StartReading() {
  if (reading_.Running()) return;
  const int period = static_cast<int>(static_cast<uint32_t>(settings::SleepRead.Read()) & kPeriodMask);
  const int address = address_;
  stopByButton_ = false;
  const bool started = reading_.Start(
      [this, period, address](TWorkerContext& context) {
        // WorkerEdges runs on the worker thread both before the loop and after it.
        WorkerEdges();
        const TEngineContext steps = WorkerEngineContext(context);
        while (!context.Stopped()) {
          TPass pass = ReadSteppedPass(steps);
          // A stop asked during the pass drops its result, so nothing is shown after the stop.
          if (context.Stopped()) break;
          // pass.show and the main window's read status are posted through the context instead of
          // running on the worker.
          context.Post([pass, address] {
            if (pass.show) pass.show();
            if (TMainWindowService* main = MainWindowService()) main->ShowReadStatus(address, pass.ok);
          });
          // A pass may choose its own pause, and a negative pauseMs falls back to the setting's
          // period; a false from Sleep means stopped.
          if (!context.Sleep(pass.pauseMs >= 0 ? pass.pauseMs : period)) break;
        }
        WorkerEdges();
      },
      [this] {
        // The Devices status text is cleared only when the button stopped the run and the window
        // has a panel type.
        if (TMainWindowService* main = MainWindowService()) {
          main->ClearReadStatus();
          if (stopByButton_ && PanelType() != 0) main->SetStatusText(TStatusPanel::Devices, QString());
        }
        ClearAll();
        // ReadingStopped learns whether the button or closing ended the run.
        ReadingStopped(stopByButton_);
      });
  // A refused start keeps the Read caption and notifies nothing.
  if (!started) return;
  readButton_->setText(Utf8(moduletexts::kStop));
  readButton_->setToolTip(Utf8(moduletexts::kStopHint));
  if (PanelType() != 0)
    if (TMainWindowService* main = MainWindowService()) main->ShowModuleType(PanelType());
  ReadingStarted();
}

void TModuleWindow::StopReading(bool byButton) {
  if (!reading_.Running()) return;
  // Set before Stop, so the finishing callback sees the reason.
  stopByButton_ = byButton;
  reading_.Stop();
  // The caption goes back to Read at once, before the worker has ended.
  readButton_->setText(Utf8(moduletexts::kRead));
  readButton_->setToolTip(Utf8(moduletexts::kReadHint));
}

void TModuleWindow::done(int result) {
  // Reading is stopped as not by the button and joined first, then the operations worker is
  // stopped and joined.
  if (reading_.Running()) {
    StopReading(false);
    reading_.Wait();
  }
  operations_.StopAndWait();
  QDialog::done(result);
}

// Every close goes through done, so both workers end before the window closes.
void TModuleWindow::closeEvent(QCloseEvent* event) {
  done(QDialog::Rejected);
  event->accept();
}

}  // namespace morvell
