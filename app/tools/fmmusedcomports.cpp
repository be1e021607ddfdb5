/*
 * Runs the port selection dialog. One checkbox per COM number chooses which ports may be used, and
 * two combo boxes edit which device path each COM number maps to. LoadSelection reads the boxes
 * and the map text from the settings and lists the serial ports found under roots_. PortChosen and
 * PathEdited keep portMap_ in step with the combo boxes. ButtonSaveClick writes the boxes and the
 * map back, passes the enable flags to the library and applies the map.
 */
#include "tools/fmmusedcomports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "channels/librarysetup.h"
#include "channels/platformsettings.h"
#include "core/settingkeys.h"
#include "io4710.h"
#include "tools/porttoolstexts.h"

namespace morvell {

namespace {

QString PortCaption(int port) { return QString::asprintf(porttools::kPortFormat, port); }

}  // namespace

TfmUsedComPort::TfmUsedComPort(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmUsedComPort"));
  setWindowTitle(QString::fromUtf8(porttools::kUsedPortsCaption));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int port = 1; port <= settings::kUseComCount; ++port) {
    auto* box = new QCheckBox(PortCaption(port), this);
    box->setObjectName(QStringLiteral("CheckCOM%1").arg(port));
    // Ten ports per column. For example, port 13 goes to row 2, column 1.
    grid->addWidget(box, (port - 1) % 10, (port - 1) / 10);
    boxes_.append(box);
  }
  layout->addLayout(grid);

  // The device behind each COM number: the ports the system lists, or any
  // typed path (a pseudo-terminal is listed nowhere).
  auto* mapRow = new QHBoxLayout;
  mapPort_ = new QComboBox(this);
  mapPort_->setObjectName(QStringLiteral("PortMapCom"));
  // The item data is the COM number, which PortChosen and PathEdited read back.
  for (int port = 1; port <= settings::kUseComCount; ++port) mapPort_->addItem(PortCaption(port), port);
  mapPath_ = new QComboBox(this);
  mapPath_->setObjectName(QStringLiteral("PortMapPath"));
  mapPath_->setEditable(true);
  // A typed path is not added to the list. It lives only in the edit field and in portMap_.
  mapPath_->setInsertPolicy(QComboBox::NoInsert);
  mapRow->addWidget(mapPort_);
  mapRow->addWidget(mapPath_, 1);
  layout->addLayout(mapRow);
  // What the system knows of the chosen device: USB maker, model and serial.
  mapDescription_ = new QLabel(this);
  mapDescription_->setObjectName(QStringLiteral("PortMapDescription"));
  mapDescription_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(mapDescription_);

  auto* buttons = new QHBoxLayout;
  save_ = new QPushButton(QString::fromUtf8(porttools::kSave), this);
  save_->setObjectName(QStringLiteral("ButtonSave"));
  checkAll_ = new QPushButton(QString::fromUtf8(porttools::kSelectAll), this);
  checkAll_->setObjectName(QStringLiteral("CheckAllButton"));
  exit_ = new QPushButton(QString::fromUtf8(porttools::kExit), this);
  exit_->setObjectName(QStringLiteral("RxSpeedButton1"));
  buttons->addWidget(save_);
  buttons->addWidget(checkAll_);
  buttons->addWidget(exit_);
  layout->addLayout(buttons);
  resize(313, 341);

  connect(save_, &QPushButton::clicked, this, &TfmUsedComPort::ButtonSaveClick);
  connect(checkAll_, &QPushButton::clicked, this, &TfmUsedComPort::CheckAllButtonClick);
  connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
  connect(mapPort_, &QComboBox::currentIndexChanged, this, &TfmUsedComPort::PortChosen);
  connect(mapPath_, &QComboBox::currentTextChanged, this, &TfmUsedComPort::PathEdited);
}

QStringList TfmUsedComPort::CandidatePaths(const QString& root, const QString& sysRoot) {
  QStringList paths;
  for (const io4710::SerialPortInfo& port : io4710::listSerialPorts({root.toStdString(), sysRoot.toStdString()}))
    paths << QString::fromStdString(port.path);
  return paths;
}

QMap<int, QString> TfmUsedComPort::ParsePortMap(const QString& text) {
  QMap<int, QString> map;
  // Pairs are split on ';' or newline. For example, "3=/dev/ttyUSB0; x=a;5=" gives only {3:
  // /dev/ttyUSB0}: "x" is no number, and 5 has an empty path.
  for (const QString& pair : text.split(QRegularExpression(QStringLiteral("[;\\n]")), Qt::SkipEmptyParts)) {
    const int eq = pair.indexOf(QLatin1Char('='));
    // Skips a pair with no '=' (-1) or with '=' first (no number).
    if (eq <= 0) continue;
    bool ok = false;
    const int port = pair.left(eq).trimmed().toInt(&ok);
    const QString path = pair.mid(eq + 1).trimmed();
    // Ports below 1 are dropped, and a repeated port keeps its last path.
    if (ok && port >= 1 && !path.isEmpty()) map[port] = path;
  }
  return map;
}

QString TfmUsedComPort::FormatPortMap(const QMap<int, QString>& map) {
  QStringList pairs;
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    if (!it.value().isEmpty()) pairs << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
  return pairs.join(QLatin1Char(';'));
}

void TfmUsedComPort::LoadSelection() {
  for (int port = 1; port <= settings::kUseComCount; ++port)
    boxes_[port - 1]->setChecked(settings::UseCOM(port).Read());
  portMap_ = ParsePortMap(settings::ComPortMap.Read());
  // Blocks PathEdited while the list is refilled, until the end of this method, including the
  // PortChosen call below.
  const QSignalBlocker block(mapPath_);
  mapPath_->clear();
  ports_ = io4710::listSerialPorts(roots_);
  for (const io4710::SerialPortInfo& port : ports_) {
    mapPath_->addItem(QString::fromStdString(port.path));
    // Each listed path carries its description as a tooltip.
    mapPath_->setItemData(mapPath_->count() - 1, QString::fromStdString(io4710::describeSerialPort(port)),
                          Qt::ToolTipRole);
  }
  PortChosen(mapPort_->currentIndex());
}

void TfmUsedComPort::ShowPortDescription(const QString& path) {
  QString text;
  for (const io4710::SerialPortInfo& port : ports_)
    if (QString::fromStdString(port.path) == path.trimmed()) text = QString::fromStdString(io4710::describeSerialPort(port));
  mapDescription_->setText(text);
}

void TfmUsedComPort::ShowPortSelection() {
  LoadSelection();
  exec();
}

void TfmUsedComPort::PortChosen(int index) {
  const int port = mapPort_->itemData(index).toInt();
  const QSignalBlocker block(mapPath_);
  // Setting the text does not reach PathEdited, so the description is shown here instead.
  mapPath_->setEditText(portMap_.value(port));
  ShowPortDescription(mapPath_->currentText());
}

void TfmUsedComPort::PathEdited(const QString& path) {
  ShowPortDescription(path);
  const int port = mapPort_->currentData().toInt();
  // With no COM item chosen, the data converts to 0 and nothing is stored.
  if (port <= 0) return;
  // Clearing the path removes the mapping for this COM number.
  if (path.trimmed().isEmpty())
    portMap_.remove(port);
  else
    portMap_[port] = path.trimmed();
}

void TfmUsedComPort::ButtonSaveClick() {
  for (int port = 1; port <= settings::kUseComCount; ++port) settings::UseCOM(port).Write(boxes_[port - 1]->isChecked());
  uint8_t flags[settings::kUseComCount];
  // The library gets one byte per COM number at index port - 1, read back from the settings that
  // were just written.
  for (int port = 1; port <= settings::kUseComCount; ++port) flags[port - 1] = settings::UseCOM(port).Read() ? 1 : 0;
  xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
  settings::ComPortMap.Write(FormatPortMap(portMap_));
  ApplyPortMap();
}

void TfmUsedComPort::CheckAllButtonClick() {
  const int before = toggle_;
  // toggle_ alternates between 1 and 0. Each click sets every box to the new value and picks the
  // caption from the old one: from 1, a click unchecks all and shows kSelectAll.
  toggle_ = toggle_ ? 0 : 1;
  for (QCheckBox* box : boxes_) box->setChecked(toggle_ != 0);
  checkAll_->setText(QString::fromUtf8(before == 1 ? porttools::kSelectAll : porttools::kClearAll));
}

}  // namespace morvell
