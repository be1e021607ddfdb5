/*
 * Dialog for a device's setpoints and telecontrol: four tool bar actions drive TSettingTCEngine,
 * and TSettingFrame shows the engine's data. Read and Write run on worker_ through Run. Run greys
 * the actions and frame and shows the busy text; when the job ends, the finish callback restores
 * them, refreshes the frame and reports the outcome. OpenForDevice resets the engine and frame
 * before the modal loop, and done() will not close the dialog while the worker runs.
 */
#include "config/fmmmsettingtc.h"

#include "config/fmmshowsettingschema.h"
#include "config/settingframe.h"
#include "config/settingtctexts.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "ui/placement.h"
#include "ui/questions.h"

#include <QAction>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
TfmmSettingTC::TfmmSettingTC(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmmSettingTC"));
  setWindowTitle(Utf8(settingtctexts::kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  tools->setObjectName(QStringLiteral("ToolBar"));
  // This order fixes the actions_ indices 0 to 3 used by the connects below.
  const std::pair<const char*, const char*> items[] = {{"ReadAction", settingtctexts::kReadAction},
                                                       {"WriteAction", settingtctexts::kWriteAction},
                                                       {"ClearAction", settingtctexts::kClearAction},
                                                       {"SchemeAction", settingtctexts::kSchemeAction}};
  for (const auto& [name, text] : items) {
    QAction* action = tools->addAction(Utf8(text));
    action->setObjectName(QLatin1String(name));
    actions_.append(action);
  }
  connect(actions_[0], &QAction::triggered, this, &TfmmSettingTC::ReadClick);
  connect(actions_[1], &QAction::triggered, this, &TfmmSettingTC::WriteClick);
  connect(actions_[2], &QAction::triggered, this, &TfmmSettingTC::ClearClick);
  connect(actions_[3], &QAction::triggered, this, &TfmmSettingTC::SchemeClick);
  layout->addWidget(tools);
  // The frame is given engine_, a member that is already constructed at this point.
  frame_ = new TSettingFrame(engine_, this);
  layout->addWidget(frame_);
  status_ = new QStatusBar(this);
  status_->setObjectName(QStringLiteral("StatusBar"));
  status_->setSizeGripEnabled(false);
  layout->addWidget(status_);
  KeepPlaced(this, TPlacement::Standard);
}

// Refused while a sequence runs; otherwise true is returned after the modal loop, whatever its
// result.
bool TfmmSettingTC::OpenForDevice(int32_t channel, int address, const TSensorType& identity) {
  if (worker_.Running()) return false;
  engine_.SetDevice(channel, address, identity);
  ClearClick();
  exec();
  return true;
}

// One switch for both states: actions and frame are disabled while busy, and the status bar shows
// the matching text.
void TfmmSettingTC::SetBusy(bool busy) {
  for (QAction* a : actions_) a->setEnabled(!busy);
  frame_->setEnabled(!busy);
  status_->showMessage(Utf8(busy ? settingtctexts::kBusy : settingtctexts::kReady));
}

void TfmmSettingTC::Run(std::function<TEngineOutcome(const TEngineContext&)> job) {
  auto outcome = std::make_shared<TEngineOutcome>();
  SetBusy(true);
  worker_.SetActivity(Utf8(settingtctexts::kBusy));
  // The finish callback captures the outcome that the worker job fills.
  const bool started = worker_.Start(
      [job, outcome](TWorkerContext& context) {
        *outcome = job(WorkerEngineContext(context));
      },
      [this, outcome] {
        SetBusy(false);
        // The refresh comes after the job, so the frame shows what the read or write left in the
        // engine.
        frame_->Refresh();
        // A failure is shown, never left behind "Готов".
        ShowOutcome(*outcome);
      });
  // When the worker cannot start, only the controls are restored; no outcome is shown.
  if (!started) SetBusy(false);
}

void TfmmSettingTC::ReadClick() {
  if (worker_.Running()) return;
  Run([this](const TEngineContext& steps) { return engine_.Read(steps); });
}

void TfmmSettingTC::WriteClick() {
  if (worker_.Running()) return;
  // A cancelled password prompt ends the click with no device work; the password is copied into
  // the job.
  const std::optional<uint32_t> password = AskPassword();
  if (!password) return;
  const uint32_t pass = *password;
  Run([this, pass](const TEngineContext& steps) { return engine_.Write(pass, steps); });
}

// Purely local: the engine is reset and the frame rebuilt, with no device access.
void TfmmSettingTC::ClearClick() {
  if (worker_.Running()) return;
  engine_.Reset();
  frame_->Rebuild();
  status_->showMessage(Utf8(settingtctexts::kReady));
}

// Uses the registered scheme window if there is one; otherwise a temporary one, parented to this
// dialog, exists only for its modal loop.
void TfmmSettingTC::SchemeClick() {
  if (worker_.Running()) return;
  auto* scheme = Windows().Find<TfmShowSettingSchema>(QStringLiteral("TfmShowSettingSchema"));
  if (scheme) {
    scheme->exec();
    return;
  }
  TfmShowSettingSchema own(this);
  own.exec();
}

void RegisterSettingTCWindows(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmmSettingTC"), [](QWidget* main) { return new TfmmSettingTC(main); });
  registry.RegisterWindow(QStringLiteral("TfmShowSettingSchema"),
                          [](QWidget* main) { return new TfmShowSettingSchema(main); });
}

void TfmmSettingTC::done(int result) {
  // A close attempted while busy is dropped; the user closes again once the sequence has ended.
  if (worker_.Running()) return;  // the device sequence ends first, and reports
  QDialog::done(result);
}

}  // namespace morvell
