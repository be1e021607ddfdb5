// The principle scheme of the setpoint and telecontrol logic: a fixed
// picture of sixteen setpoints feeding the NOT, AND and OR stages of an
// output, drawn by the window itself.
#pragma once

#include <QDialog>

namespace morvell {

class TfmShowSettingSchema : public QDialog {
  Q_OBJECT

 public:
  explicit TfmShowSettingSchema(QWidget* parent = nullptr);
};

}  // namespace morvell
