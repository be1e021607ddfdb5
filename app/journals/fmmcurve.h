// The fault curve window: a face over TCurveReader. One buffer is read on
// the worker into a sample buffer of the worker's own, handed over when the
// read ends; the currents and the voltages of phases A, B, C are drawn in two
// charts showing 80 samples at a time, scrolled and zoomed; the stopped
// buffers and the recording state are shown, recording resumed, the samples
// written to "Curve.txt", to CSV, and the charts to PNG. Closing stops and
// joins the worker.
#pragma once

#include "core/worker.h"
#include "journals/curvereader.h"

#include <QDialog>

#include <optional>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QValueAxis;

namespace morvell {

class TWindowRegistry;

class TfmCurve : public QDialog {
  Q_OBJECT

 public:
  explicit TfmCurve(QWidget* parent = nullptr);
  ~TfmCurve() override;

  // Clears the charts, prepares the window for the device (record count from
  // the settings, then "Min") and shows it modally. True once shown.
  bool OpenForDevice(int32_t channel, int address, const std::optional<TSensorType>& identity = std::nullopt);
  // The preparation alone (OpenForDevice without showing).
  void Prepare(int32_t channel, int address);

  const TCurveData& Data() const { return data_; }
  bool Busy() const { return worker_.Running(); }

  void done(int result) override;

 protected:
  // A click on the report label writes the report.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TChart {
    QChart* chart = nullptr;
    QChartView* view = nullptr;
    QValueAxis* x = nullptr;
    QValueAxis* y = nullptr;
    QLineSeries* series[3] = {};
  };
  TChart MakeChart(const QString& title, const char* name);
  QWidget* ChartButtons(TChart& chart, const char* plus, const char* minus, const char* view3d);
  void ClearCharts();
  void Draw();
  void ShowWindowOf(int first);
  void ShowStoppedBuffers(uint8_t mask);
  void ShowRecordingState(const std::array<uint8_t, 2>& state);
  void SetReadingControls(bool reading);
  // Reads the buffer count on the worker; `then` runs here with it.
  void WithCapacity(std::function<void(int buffers)> then);

  void GetClick();
  void MinClick();
  void MaxClick();
  void StoppedBuffersClick();
  void ResumeClick();
  void ReportClick();
  void CsvClick();
  void PngClick();

  TCurveReader reader_;
  TCurveData data_;
  TWorker worker_;
  bool reading_ = false;
  TChart current_, voltage_;
  QWidget* charts_ = nullptr;
  QPushButton* getButton_ = nullptr;
  QPushButton* zoom_[4] = {};
  QSpinBox* count_ = nullptr;
  QSpinBox* buffer_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* buffers_[8] = {};
  QLabel* diode_ = nullptr;
  QLabel* recording_ = nullptr;
  QPushButton* resume_ = nullptr;
  QLabel* report_ = nullptr;
};

// Registers "TfmCurve" and the command "Просмотр формы кривой".
void RegisterCurveWindow(TWindowRegistry& registry);

}  // namespace morvell
