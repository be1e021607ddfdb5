// The older journal window: the device line and one radio button per
// journal; "Просмотр" opens the archive viewer, "  Инфо" its information
// panel for the checked journal. Shown when the viewer cannot open.
#pragma once

#include <QDialog>

#include "io4710.h"

class QLabel;
class QPushButton;

namespace morvell {

class TfmMagView;

// "Устройство MMMM-VVvv. Серийный номер: N".
QString MagInfoDeviceText(const TSensorType& identity);

class TfmMagInfo : public QDialog {
  Q_OBJECT

 public:
  TfmMagInfo(TfmMagView* viewer, QWidget* parent = nullptr);

  // Fills the window for the device (no exchange); `exec` shows it modally.
  void Prepare(int32_t channel, int address, const TSensorType& identity);
  bool OpenForDevice(int32_t channel, int address, const TSensorType& identity);
  // The code of the checked radio button; 0 when none is checked.
  int CheckedCode() const;

 private:
  void View();
  void Info();

  TfmMagView* viewer_;
  QLabel* label_ = nullptr;
  QWidget* radios_ = nullptr;
  QPushButton* viewButton_ = nullptr;
  QPushButton* infoButton_ = nullptr;
  int32_t channel_ = -1;
  int address_ = 0;
  TSensorType identity_{};
};

}  // namespace morvell
