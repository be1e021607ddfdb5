// The discrete input/output module's journal mask window: the event and the
// telesignal journal masks as two lists of inputs "TC1".."TC6".
#pragma once

#include "modules/moduledialog.h"

#include <cstdint>

class QListWidget;
class QPushButton;

namespace morvell {

class TfmConfigRK3743 : public TModuleDialog {
  Q_OBJECT

 public:
  explicit TfmConfigRK3743(QWidget* parent = nullptr);

  // Stores the channel and address and shows the window modally; nothing is read.
  bool ShowConfig(int32_t channel, int address);

  // The masks the lists show (bit n = "TC" n + 1), and setting them.
  uint8_t EventMask() const;
  uint8_t TelesignalMask() const;
  void SetMasks(uint8_t events, uint8_t telesignals);

 private:
  static uint8_t MaskOf(const QListWidget* list);
  static void Show(QListWidget* list, uint32_t mask);

  int32_t channel_ = -1;
  int address_ = -1;
  QListWidget* events_ = nullptr;
  QListWidget* telesignals_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* write_ = nullptr;
};

}  // namespace morvell
