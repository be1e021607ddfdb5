// TfmTest ("Тестовые операции"): the bench test loops on the working
// channel. Each runs on the worker with the window's other starts disabled;
// "Стоп" ends a loop within a second, and closing the window stops and joins
// whatever runs.
#pragma once

#include <QDialog>
#include <QVector>

#include "core/worker.h"
#include "tools/benchtests.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace morvell {

class TfmTest : public QDialog {
  Q_OBJECT

 public:
  enum class TLoop { None, Channel, InsideData, Command18, Calibrator };

  explicit TfmTest(QWidget* parent = nullptr);
  ~TfmTest() override;

  // Shows the window modally on `channel`.
  void Open(int32_t channel);
  // The first half of it, without showing.
  void Prepare(int32_t channel);

  TLoop Running() const { return worker_.Running() ? running_ : TLoop::None; }
  // Where the internal data test writes: "DataXXX.txt" in the current folder.
  static QString DataFilePath();

  void done(int result) override;

 private:
  bool Start(TLoop loop, const char* activity, TWorker::TJob job, std::function<void()> after = {});
  void Stop(TLoop loop);
  void SetBusy(bool busy);
  void RunCanalTestClick();
  void TestXClick();
  void Command18Click();
  void CalibratorClick();
  static void Show(QLabel* label, int value);

  int32_t channel_ = -1;
  TLoop running_ = TLoop::None;
  TWorker worker_;
  QVector<QPushButton*> starts_;
  QVector<QRadioButton*> kinds_;
  QLabel* canalPass_;
  QLabel* canalErrors_;
  QLabel* insideReads_;
  QLabel* insideErrors_;
  QLabel* cycles_;
  QLabel* cycleErrors_;
};

}  // namespace morvell
