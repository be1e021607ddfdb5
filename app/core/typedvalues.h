// Spin boxes that take a typed value only when editing ends (keyboard
// tracking off) keep what is still being typed to themselves: a tab switch
// or an Esc does not end the editing. This takes it now.
#pragma once

#include <QAbstractSpinBox>
#include <QWidget>

namespace morvell {

inline void TakeTypedValues(QWidget* root) {
  for (QAbstractSpinBox* box : root->findChildren<QAbstractSpinBox*>()) box->interpretText();
}

}  // namespace morvell
