// What every module window shares: the caption from the catalogue, the
// identity strip, the type check before it is shown, the reading toggle with
// its worker at the "SleepRead" period, the status lamps of the status byte
// and the status reset. A panel adds its controls, its own reads on opening
// and its reading pass; its button operations run on a second worker beside
// the reading one (the library's channel lock orders their exchanges).
#pragma once

#include "core/worker.h"
#include "io4710.h"
#include "modules/moduleoperations.h"
#include "modules/moduleoutcome.h"
#include "modules/rules/statuslamps.h"

#include <QDialog>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace morvell {

class TModuleWindow : public QDialog {
  Q_OBJECT

 public:
  ~TModuleWindow() override;

  // Checks the module's type, fills the identity strip, makes the panel's
  // own reads and shows the window modally. False (after the messages) when
  // the window was not shown.
  bool ShowModule(int32_t channel, int address);

  int32_t Channel() const { return channel_; }
  int Address() const { return address_; }
  bool Reading() const { return reading_.Running(); }
  // The reading toggle's worker and the operations' worker (tests wait on them).
  TWorker& ReadingWorker() { return reading_; }
  TWorker& OperationWorker() { return operations_.Worker(); }

 protected:
  // `typeCode`: the module type the window serves (its caption and check).
  TModuleWindow(int typeCode, QWidget* parent);

  // What a reading pass gives back: whether its last read succeeded, and
  // what to show of the answers it did read (run on the window's thread,
  // holding copies of them).
  struct TPass {
    bool ok = false;
    std::function<void()> show;
    int pauseMs = -1;  // the pause after the pass; -1: the reading period
  };
  // The pass of one read: ok when `answer` came, and `show` given a copy of it.
  template <typename TAnswer, typename TShow>
  static TPass PassOf(const std::optional<TAnswer>& answer, TShow show) {
    TPass pass;
    pass.ok = answer.has_value();
    if (answer) pass.show = [show, a = *answer] { show(a); };
    return pass;
  }

  // Layout pieces the panels place.
  QGroupBox* IdentityGroup() const { return identityGroup_; }
  QGroupBox* MakeStatusGroup(modules::TStatusOwner owner, const QString& objectName = QStringLiteral("GroupStatus"));
  QPushButton* ReadButton() const { return readButton_; }
  // "&Сброс" with its hint (or the caption given): the status reset.
  QPushButton* MakeResetButton(const char* caption = nullptr);
  void ShowStatus(uint8_t status);
  // The identity the type check read on opening.
  const TModuleType& ModuleIdentity() const { return moduleIdentity_; }

  // Hooks. Opening step 3 (main thread, may use RunAndWait): false keeps the
  // window hidden. For a panel that checks another type (the sensor window).
  virtual bool OpenReads() { return true; }
  virtual int ExpectedType() const { return typeCode_; }
  // Empties the data labels and puts the lamps off (the status lamps are done here).
  virtual void ClearData() {}
  // The reading pass, on the reading worker: only the channel, the address
  // and the panel's atomics may be touched.
  virtual TPass ReadPass() = 0;
  // The pass for a panel that pauses between its reads (`steps` pauses and
  // tells a stop); by default ReadPass().
  virtual TPass ReadSteppedPass(const TEngineContext& steps) {
    (void)steps;
    return ReadPass();
  }
  // Main thread, after the cycle started / after it has ended and was cleared.
  virtual void ReadingStarted() {}
  virtual void ReadingStopped(bool byButton) { (void)byButton; }
  // The type code shown in status panel 2 while reading; 0 shows none.
  virtual int PanelType() const { return typeCode_; }
  // Runs once before the cycle's first pass and once after its last, on the worker.
  virtual void WorkerEdges() {}

  // A button's operation on the operations worker: `disable` is disabled
  // meanwhile, the outcome's messages are shown, then `done` runs here.
  void RunOperation(QPushButton* disable, std::function<TEngineOutcome(const TEngineContext&)> job,
                    std::function<void(const TEngineOutcome&)> done = {});
  // For opening only: runs `job` on the operations worker and waits for it.
  TEngineOutcome RunAndWait(std::function<TEngineOutcome(const TEngineContext&)> job);

  void StartReading();
  void StopReading(bool byButton);
  void ToggleReading();

  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;

  int typeCode_;

 private:
  void ResetClick();
  void ClearAll();

  int32_t channel_ = -1;
  int address_ = -1;
  TModuleType moduleIdentity_{};
  QGroupBox* identityGroup_ = nullptr;
  std::array<QLabel*, 4> identity_{};
  QPushButton* readButton_ = nullptr;
  QPushButton* resetButton_ = nullptr;
  modules::TStatusOwner statusOwner_ = modules::TStatusOwner::Rk3742;
  std::array<QLabel*, 8> statusLamps_{};
  TWorker reading_;
  TModuleOperations operations_;
  bool stopByButton_ = false;
};

}  // namespace morvell
