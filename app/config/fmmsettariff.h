// The tariff window: the schedule stored in a transducer as a tree, a new
// schedule loaded from a text file, checked and written, the device reset
// to one tariff, the tree saved as text. A face over TTariffEngine; the
// device work runs on the worker.
#pragma once

#include "config/tariffengine.h"
#include "core/worker.h"
#include "tarifftree.h"

#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;
class QTreeWidget;

namespace morvell {

class TWindowRegistry;

class TfmSetTariff : public QDialog {
  Q_OBJECT

 public:
  explicit TfmSetTariff(QWidget* parent = nullptr);

  // Shows the window modally for the device; the tree stays empty until
  // "Обновить".
  bool OpenForDevice(int32_t channel, int address);

  const TTariffEngine& Engine() const { return engine_; }

  void done(int result) override;

 private:
  // Runs `job` on the worker with the main window's activity text, then
  // `after` here with its outcome.
  void Run(const QString& activity, std::function<TEngineOutcome(const TEngineContext&)> job,
           std::function<void(const TEngineOutcome&)> after);
  void SetBusy(bool busy);
  void ShowTree(const std::vector<TTreeNode>& nodes);
  void ClearTree();
  // The journal-clearing password; nothing when cancelled or not a number.
  std::optional<uint32_t> AskPassword();

  void RefreshClick();
  void OneTariffClick();
  void LoadClick();
  void SaveClick();
  void WriteSchedule(const QString& path);
  // The tree as read back after a write, then the write's one message.
  void ShowWritten(const TEngineOutcome& outcome);

  TTariffEngine engine_;
  TWorker worker_;
  std::vector<TTreeNode> nodes_;
  QTreeWidget* tree_ = nullptr;
  QPushButton* collapse_ = nullptr;
  QPushButton* expand_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QPushButton* oneTariff_ = nullptr;
  QPushButton* load_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* create_ = nullptr;
};

// Registers "TfmSetTariff" and the command "Настройка тарифов".
void RegisterTariffWindow(TWindowRegistry& registry);

}  // namespace morvell
