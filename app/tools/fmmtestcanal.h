// The channel test: finds a device on the PC's serial ports, then cycle after
// cycle switches the device and the port through the chosen line speeds,
// asking the device's address at each switch, and counts the failures per speed.
#pragma once

#include <QDialog>
#include <QVector>
#include <array>
#include <atomic>
#include <cstdint>

#include "core/kvcthread.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace morvell {

class TfmTestCanal : public QDialog {
  Q_OBJECT
 public:
  static constexpr uint32_t kSpeeds[8] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  enum TResult { NotTested = 0, Passed = 1, Failed = 2 };

  explicit TfmTestCanal(QWidget* parent = nullptr);
  ~TfmTestCanal() override;

  // Takes the ports, clears the results and shows the window modally.
  void ShowChannelTest();
  // The first half of it, without showing.
  void Prepare();

  bool TestRunning() const { return !worker_.IsFinished(); }
  int ErrorCount(int index) const { return errors_[static_cast<size_t>(index)].load(); }
  int32_t TestChannel() const { return testChannel_.load(); }

  void done(int result) override;

 signals:
  void ResultsCleared();
  void TextShown(const QString& control, const QString& text);
  void SpeedResult(int index, int result);

 private:
  struct TRun {
    int cycles = 1;
    int packets = 20;
    std::array<bool, 8> checked{};
  };

  void ButtonRunClick();
  void ClearResults();
  void ShowText(const QString& control, const QString& text);
  void ShowSpeedResult(int index, int result);
  int Work(kvcTClassThread::TStopFlag* stop);
  bool FindDevice(kvcTClassThread::TStopFlag* stop);
  bool TryPort(int port);
  void RunCycles(kvcTClassThread::TStopFlag* stop);
  void Show(const char* control, const QString& text) { emit TextShown(QString::fromLatin1(control), text); }

  QVector<QCheckBox*> boxes_;
  QVector<QLabel*> images_;
  QVector<QLabel*> errorLabels_;
  QSpinBox* cycles_;
  QSpinBox* packets_;
  QPushButton* run_;

  kvcTClassThread worker_;
  TRun run_params_;
  std::atomic<int32_t> testChannel_{-1};
  bool found_ = false;
  int rememberedPort_ = 0;
  int address_ = 0;
  uint32_t startSpeed_ = 0;
  std::array<std::atomic<int>, 8> errors_{};
  bool portsTaken_ = false;
};

}  // namespace morvell
