// The serial number and type window: transducer mode writes and verifies
// through TSerialNumberEngine on the worker; converter mode only edits a
// serial number and two version numbers.
#pragma once

#include "config/serialnumberengine.h"
#include "core/worker.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;

namespace morvell {

class TWindowRegistry;

// The fields converter mode edits.
struct TConverterIdentity {
  uint32_t serial = 0;
  int hardwareVersion = 0;
  int softwareVersion = 0;
};

class TfmmSetSerialNumber : public QDialog {
  Q_OBJECT

 public:
  explicit TfmmSetSerialNumber(QWidget* parent = nullptr);

  // Transducer mode: true when the values were written and verified and the
  // window was not left with "Выход". False (after the message) when the
  // device does not answer; no window then.
  bool OpenForDevice(int32_t channel, int address);
  // Converter mode: true unless left with "Выход"; the fields go back into
  // `identity` then. A never-set converter (serial 0xFFFF) starts at zeros.
  bool OpenForConverter(TConverterIdentity& identity);

  bool Written() const { return written_; }

 protected:
  // A running device sequence ends before the window closes, however it is closed.
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  TSerialNumberValues Edited() const;
  void SetButtonClick();
  void ExitButtonClick();

  TSerialNumberEngine engine_;
  TWorker worker_;
  bool converter_ = false;
  bool written_ = false;
  bool cancelled_ = false;
  QDoubleSpinBox* serial_ = nullptr;
  QDoubleSpinBox* inputType_ = nullptr;
  QDoubleSpinBox* supplyKind_ = nullptr;
  QRadioButton* radio5_ = nullptr;
  QRadioButton* radio20_ = nullptr;
  QCheckBox* curve_ = nullptr;
  QDoubleSpinBox* subModel_ = nullptr;
  QPushButton* setButton_ = nullptr;
};

// Registers "TfmmSetSerialNumber" and the command "ConverterSerialNumber"
// (converter mode, for the interface converter window).
void RegisterSerialNumberWindow(TWindowRegistry& registry);

}  // namespace morvell
