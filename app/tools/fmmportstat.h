// The port monitor: the library's exchange statistics of one channel,
// refreshed on the worker while the window is open, and their reset.
#pragma once

#include <QDialog>
#include <QVector>
#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;

namespace morvell {

class TWorker;
class TWorkerContext;

using TStatSnapshot = std::array<uint32_t, 29>;

class TfmPortStat : public QDialog {
  Q_OBJECT
 public:
  explicit TfmPortStat(QWidget* parent = nullptr);
  ~TfmPortStat() override;

  // Caption with the channel's port name, the monitor started, shown modally.
  void ShowPortMonitor(int32_t channel);
  // The first half of it: caption set and the monitor running, not shown.
  void StartMonitor(int32_t channel);
  bool MonitorRunning() const;

  void done(int result) override;

  // The text a value label shows for statistic `index` (0-based) being `value`.
  static QString StatText(int index, uint32_t value);

 signals:
  // A copy of the 29 values, from the monitor to the window.
  void SnapshotReady(morvell::TStatSnapshot snapshot);

 private:
  void MonitorBody(int32_t channel, TWorkerContext& context);
  void StopMonitor();
  void ShowSnapshot(const TStatSnapshot& snapshot);
  void SetContactNoiseClick();

  int32_t channel_ = -1;
  TWorker* monitor_;
  QVector<QLabel*> values_;
  QPushButton* reset_;
};

}  // namespace morvell

Q_DECLARE_METATYPE(morvell::TStatSnapshot)
