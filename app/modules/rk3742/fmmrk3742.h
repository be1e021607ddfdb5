// The discrete input window: inputs, change register, reading method, the
// four pulse counters and the status byte; the noise-time view for modules
// above software 14 (with the stability lamps from firmware 242), counter
// reset, fixation, and the configuration and counter test windows.
#pragma once

#include "io4710.h"
#include "modules/modulewindow.h"

#include <array>
#include <atomic>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;

namespace morvell {

class TfmRK3742 : public TModuleWindow {
  Q_OBJECT

 public:
  explicit TfmRK3742(QWidget* parent = nullptr);

  bool NewFirmware() const { return newFirmware_; }

 protected:
  bool OpenReads() override;
  void ClearData() override;
  TPass ReadPass() override;
  void ReadingStarted() override;
  void ReadingStopped(bool byButton) override;
  void WorkerEdges() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void ShowInputs(const TRK3742Data& data);
  void ShowNoise(const std::vector<uint8_t>& times);
  void ShowNoiseView(bool show);
  // The firmware check with its report, then `then` when it passed.
  void WithNewFirmware(QPushButton* button, std::function<void()> then);
  void OpenRegistered(const char* className);

  std::array<QLabel*, 8> inputs_{};
  std::array<QLabel*, 8> changes_{};
  std::array<QLabel*, 4> counters_{};
  std::array<QLabel*, 8> noise_{};
  std::array<QLabel*, 8> stable_{};
  QLabel* method_ = nullptr;
  QLabel* countersLabel_ = nullptr;
  QGroupBox* statusGroup_ = nullptr;
  QGroupBox* noiseGroup_ = nullptr;
  QGroupBox* stabilityGroup_ = nullptr;
  QPushButton* noiseButton_ = nullptr;
  QPushButton* counterReset_ = nullptr;
  QPushButton* fix_ = nullptr;
  QPushButton* time_ = nullptr;
  QPushButton* journal_ = nullptr;
  QPushButton* fixedData_ = nullptr;
  QPushButton* config_ = nullptr;
  std::atomic<bool> aboveVersion14_{false};
  std::atomic<bool> newFirmware_{false};
};

}  // namespace morvell
