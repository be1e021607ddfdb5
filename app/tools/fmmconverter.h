// TConverter, the interface converter window: finds the converter over the
// port speeds, reads and sets its two speeds and, in production, writes its
// identity with today's date and a serial number asked from the operator.
// The sequences are TConverterDevice's, on the worker; a port speed they
// leave on the working channel becomes the channel's stored speed.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "core/worker.h"
#include "tools/converterdevice.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace morvell {

class TConverter : public QDialog {
  Q_OBJECT

 public:
  explicit TConverter(QWidget* parent = nullptr);

  // Shows the window modally on `channel`: for service with the configuration
  // operations, for production with "Конфигурировать".
  void OpenForService(int32_t channel);
  void OpenForProduction(int32_t channel);
  // The first half of each, without showing.
  void Prepare(int32_t channel, bool production);

  bool Busy() const { return worker_.Running(); }
  // The identity "Конфигурировать" prepared for the production write.
  const std::optional<TConverterRecord>& PreparedIdentity() const { return prepared_; }

  // The command through which the serial number window is asked in
  // converter mode: extra "values" is a QObject whose properties "serial",
  // "hardware" and "software" go in and come back; false: left with "Выход".
  static QString SerialNumberCommand() { return QStringLiteral("ConverterSerialNumber"); }

 public slots:
  void reject() override;

 private:
  using TJob = std::function<TConverterOutcome(const TConverterDevice&)>;
  void Run(const char* activity, TJob job, std::function<void(const TConverterOutcome&)> after = {});
  void FindButtonClick();
  void GetButtonClick();
  void SetButtonClick();
  void BuildButtonClick();
  void Prepared(const TConverterOutcome& read);
  void ShowState(const TConverterState& state);
  void FollowPort(uint32_t speed);
  void SetBusy(bool busy);
  void UpdateSetButton();

  int32_t channel_ = -1;
  bool production_ = false;
  std::optional<TConverterRecord> prepared_;
  TWorker worker_;
  QComboBox* speed232_;
  QComboBox* speed485_;
  QLabel* model_;
  QLabel* serial_;
  QLabel* date_;
  QLabel* operations_;
  QPushButton* find_;
  QPushButton* get_;
  QPushButton* set_;
  QPushButton* build_;
  QPushButton* exit_;
};

}  // namespace morvell
