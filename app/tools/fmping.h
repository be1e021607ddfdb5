// The port loop test: two of the PC's serial ports tested against each other
// through a cable. A fixed pattern goes out of the source port and must come
// back unchanged at the destination port, at every chosen speed.
#pragma once

#include <QDialog>
#include <QVector>

#include "core/worker.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace morvell {

// The bytes sent: the 17-byte pattern repeated from its start to `length`.
std::vector<uint8_t> PingBuffer(int length);

// What a loop test run works with, taken from the window before it starts.
struct TPingRun {
  int sourcePort = 0;
  int destinationPort = 0;
  int cycles = 0;
  int length = 0;
  std::array<bool, 12> speedChecked{};
};

class TfmmPing : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kSpeeds[12] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 256000, 512000};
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
  void RunTest(TPingRun run);
  void Say(const QString& text);
  bool Pause(int ms);
  bool SendSliced(int32_t channel, const std::vector<uint8_t>& data);
  bool ReadSliced(int32_t channel, std::vector<uint8_t>& data);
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

  TWorker worker_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopRequest_{false};
  bool portsTaken_ = false;
};

}  // namespace morvell
