// The editor of the setpoint and telecontrol records: the sixteen setting
// tabs with type, value, delay, action and (discrete module, alarm-clock
// type) the alarm time; the output tabs with hold time and the NOT, OR and
// AND lists; the grid of setting types. Every edit changes the record of the
// selected tab at once. The records live in the engine it is given.
#pragma once

#include "config/settingtcengine.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QTableWidget;
class QTimeEdit;

namespace morvell {

class TSettingFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TSettingFrame(TSettingTCEngine& engine, QWidget* parent = nullptr);

  // Rebuilds the tabs, lists and grid for the engine's device and records,
  // the first setting and the first output selected.
  void Rebuild();
  // Shows the records of the selected tabs again (after a read).
  void Refresh();

 private:
  settings::TSetting& Setting();
  settings::TTU* Output();
  void ShowSetting();
  void ShowOutput();
  void ShowGridRow(int n);
  void TypeChanged(int type);
  void ValueEdited();
  void MaskItemChanged(settings::TMask mask, QListWidgetItem* item);
  void AlarmEdited();

  TSettingTCEngine& engine_;
  bool filling_ = false;
  QTabBar* settingTabs_ = nullptr;
  QComboBox* type_ = nullptr;
  QDoubleSpinBox* value_ = nullptr;
  QSpinBox* delay_ = nullptr;
  QRadioButton* on_ = nullptr;
  QRadioButton* off_ = nullptr;
  QGroupBox* timeGroup_ = nullptr;
  QDateEdit* date_ = nullptr;
  QTimeEdit* time_ = nullptr;
  QSpinBox* milliseconds_ = nullptr;
  QTabBar* outputTabs_ = nullptr;
  QSpinBox* holdTime_ = nullptr;
  QListWidget* notList_ = nullptr;
  QListWidget* orList_ = nullptr;
  QListWidget* andList_ = nullptr;
  QTableWidget* grid_ = nullptr;
};

}  // namespace morvell
