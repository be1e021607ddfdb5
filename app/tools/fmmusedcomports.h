// The port selection window: which of COM1 ... COM30 the program may use,
// and which device each COM number means.
#pragma once

#include <QDialog>
#include <QMap>
#include <QVector>

#include "io4710/port_list.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace morvell {

class TfmUsedComPort : public QDialog {
  Q_OBJECT
 public:
  explicit TfmUsedComPort(QWidget* parent = nullptr);

  // Loads the boxes and the port map from the settings and shows the window modally.
  void ShowPortSelection();
  // The first half of it: everything loaded, not shown.
  void LoadSelection();

  // The device paths offered for a COM number: /dev/serial/by-id, then the
  // ttyUSB*, ttyACM* and ttyS* no by-id name stands for, under `root` ("/dev"
  // outside tests), with sysfs under `sysRoot`.
  static QStringList CandidatePaths(const QString& root = QStringLiteral("/dev"),
                                    const QString& sysRoot = QStringLiteral("/sys"));
  // Where the listed ports are looked for (a made-up tree in tests).
  void SetPortRoots(const io4710::PortListRoots& roots) { roots_ = roots; }
  // "n=path" pairs of a port map text, and back.
  static QMap<int, QString> ParsePortMap(const QString& text);
  static QString FormatPortMap(const QMap<int, QString>& map);

 private:
  void ButtonSaveClick();
  void CheckAllButtonClick();
  void PortChosen(int index);
  void PathEdited(const QString& path);
  void ShowPortDescription(const QString& path);

  QVector<QCheckBox*> boxes_;
  QPushButton* save_;
  QPushButton* checkAll_;
  QPushButton* exit_;
  QComboBox* mapPort_;
  QComboBox* mapPath_;
  QLabel* mapDescription_;
  io4710::PortListRoots roots_;
  std::vector<io4710::SerialPortInfo> ports_;
  QMap<int, QString> portMap_;
  // The select-all toggle: 1 when the window is made, kept for the whole run.
  int toggle_ = 1;
};

}  // namespace morvell
