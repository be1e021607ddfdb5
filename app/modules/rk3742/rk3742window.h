// What the RK3742 journal, clock and fixed data windows share: opened
// without being modal for a channel and address by the RK3742 window, which
// they stay in front of and which closes them (their exchange ended first).
#pragma once

#include "modules/moduledialog.h"

namespace morvell {

class TRk3742Window : public TModuleDialog {
  Q_OBJECT

 public:
  // Stores the channel and address and shows the window; nothing is read.
  // `owner` (the RK3742 window) keeps it usable while it runs modally.
  void OpenFor(int32_t channel, int address, QWidget* owner);

 protected:
  explicit TRk3742Window(QWidget* parent) : TModuleDialog(parent) {}
  // Called before showing: the window's own reset.
  virtual void Opened() {}

  int32_t channel_ = -1;
  int address_ = -1;
};

}  // namespace morvell
