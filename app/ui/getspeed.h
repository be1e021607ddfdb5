// The speed dialog: the line speeds in `PortSpeedSelect`, the check box
// `AllowAllChannalCheckBox` ("Оба канала"), "Принять" and "Выход".
#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QListWidget;

namespace morvell {

struct TSpeedChoice {
  uint32_t speed = 0;  // 0 when cancelled
  bool bothChannels = false;
};

class TGetSpeed : public QDialog {
  Q_OBJECT

 public:
  explicit TGetSpeed(QWidget* parent = nullptr);

  // Requires channel A, then offers the speeds with the channel's own
  // preselected (1200 for a speed not in the list).
  TSpeedChoice Ask(const QString& caption, int32_t channel);

  static const uint32_t kSpeeds[8];

 private:
  QListWidget* list_;
  QCheckBox* both_;
};

}  // namespace morvell
