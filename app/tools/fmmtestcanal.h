// The channel test window: the chosen speeds, cycles and packets, and the
// results per speed. The sequence is TChannelTestEngine's, on the worker;
// the window maps its reports to the labels.
#pragma once

#include <QDialog>
#include <QVector>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "core/worker.h"
#include "tools/channeltestengine.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace morvell {

class TfmTestCanal : public QDialog {
  Q_OBJECT
 public:
  static constexpr const uint32_t (&kSpeeds)[8] = kChannelTestSpeeds;
  enum TResult { NotTested = 0, Passed = 1, Failed = 2 };

  explicit TfmTestCanal(QWidget* parent = nullptr);
  ~TfmTestCanal() override;

  // Takes the ports, clears the results and shows the window modally.
  void ShowChannelTest();
  // The first half of it, without showing.
  void Prepare();

  bool TestRunning() const { return worker_.Running(); }
  int ErrorCount(int index) const { return errors_[static_cast<size_t>(index)]; }
  int32_t TestChannel() const { return testChannel_.load(); }

  void done(int result) override;

 private:
  class TEvents;

  void ButtonRunClick();
  void Finish();
  void ClearResults();
  void ShowText(const char* control, const QString& text);
  void ShowSpeedResult(int index, int result);
  void ShowFound(const TChannelTestDevice& device);

  QVector<QCheckBox*> boxes_;
  QVector<QLabel*> images_;
  QVector<QLabel*> errorLabels_;
  QSpinBox* cycles_;
  QSpinBox* packets_;
  QPushButton* run_;

  TWorker worker_;
  std::atomic<int32_t> testChannel_{-1};
  int rememberedPort_ = 0;
  std::array<int, 8> errors_{};
  bool portsTaken_ = false;
  std::optional<int> pendingClose_;  // a close asked for while the test runs
};

}  // namespace morvell
