// The device information window: the whole identity of a transducer or an
// I/O module and its two program checksums.
#pragma once

#include "io4710.h"
#include "devices/sentypetexts.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <span>

class QLabel;
class QWidget;

namespace morvell {

class TWindowRegistry;

// The value texts of the transducer panel, in row order.
QStringList SensorInfoValues(const TSensorType& identity);
// The value texts of the module panel without its two checksums, in row order.
QStringList ModuleInfoValues(const TModuleType& identity);
// The whole-program and metrological checksums from the 10-byte answer of
// the read-address command, as eight hex digits each.
QStringList ChecksumTexts(const uint8_t answer[10]);

class TfmDeviceType : public QDialog {
  Q_OBJECT

 public:
  explicit TfmDeviceType(QWidget* parent = nullptr);

  // Fills the window for the device and shows it modally; false (after the
  // message) when the device did not answer or is of an unknown kind.
  bool ShowDeviceInfo(int32_t channel, int address);
  // The filling alone; true when there is something to show.
  bool Fill(int32_t channel, int address);

  QLabel* Value(const QString& controlName) const { return values_.value(controlName); }

 private:
  QWidget* BuildPanel(const char* name, std::span<const sentypetexts::TInfoRow> rows, int columnPairs);
  void FillChecksums(const char* wholeControl, const char* metrologyControl);

  QWidget* sensorPanel_ = nullptr;
  QWidget* modulePanel_ = nullptr;
  QHash<QString, QLabel*> values_;
  int32_t channel_ = -1;
  int address_ = -1;
};

// Registers "TfmDeviceType" and the command "Тип устройства".
void RegisterDeviceTypeWindow(TWindowRegistry& registry);

}  // namespace morvell
