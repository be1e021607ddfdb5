// The port loop test: two of the PC's serial ports tested against each other
// through a cable. A fixed pattern goes out of the source port and must come
// back unchanged at the destination port, at every chosen speed.
#pragma once

#include <QDialog>
#include <QVector>

#include "core/worker.h"
#include "tools/portlooptest.h"

#include <array>
#include <memory>
#include <atomic>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace morvell {

class TfmmPing : public QDialog {
  Q_OBJECT
 public:
  static constexpr const int (&kSpeeds)[12] = kLoopTestSpeeds;
  enum TResult { NotTested = 0, Passed = 1, Failed = 2 };

  explicit TfmmPing(QWidget* parent = nullptr);
  ~TfmmPing() override;

  // Takes the ports and shows the window (not modally); false when the PC
  // has fewer than two free ports.
  bool ShowPortLoopTest();
  // The first half of it, without showing.
  bool Prepare();

  bool TestRunning() const { return running_.load(); }
  // Asks the running test to stop and waits for its end.
  void StopTest();

  void done(int result) override;

 signals:
  void LedText(const QString& text);
  void SpeedResult(int index, int result, const QString& errorText);
  void ResultsCleared();
  void TestEnded();

 private:
  void ButtonRunClick();
  void ClearResults();
  void ShowSpeedResult(int index, int result, const QString& errorText);
  class TEvents;
  void ReleaseChannels();

  QComboBox* source_;
  QComboBox* destination_;
  QSpinBox* cycles_;
  QSpinBox* length_;
  QLabel* led_;
  QPushButton* run_;
  QVector<QCheckBox*> boxes_;
  QVector<QLabel*> images_;
  QVector<QLabel*> errors_;

  std::unique_ptr<TEvents> events_;
  std::unique_ptr<TPortLoopTest> loop_;
  TWorker worker_;
  std::atomic<bool> running_{false};
  bool portsTaken_ = false;
};

}  // namespace morvell
