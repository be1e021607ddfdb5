// Behaviours of the windows' number fields (spin boxes). The one rule for a
// number field whose value travels in a byte or a word: it takes anything
// typed and shows the nearer limit at once (KeepInRange, KeepInByte), so
// the field never shows a value other than the one that will be written.
#pragma once

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QWidget>

namespace morvell {

// Spin boxes that take a typed value only when editing ends (keyboard
// tracking off) keep what is still being typed to themselves: a tab switch
// or an Esc does not end the editing. This takes it now.
inline void TakeTypedValues(QWidget* root) {
  for (QAbstractSpinBox* box : root->findChildren<QAbstractSpinBox*>()) box->interpretText();
}

// A number field that shows as many decimals as the value needs, up to its
// own count: 2 as "2", 2.5 as "2.5" (a plain spin box shows "2.000").
class TCompactNumberField : public QDoubleSpinBox {
 public:
  using QDoubleSpinBox::QDoubleSpinBox;
  QString textFromValue(double value) const override {
    QString text = locale().toString(value, 'f', decimals());
    const QString point = locale().decimalPoint();
    if (text.contains(point)) {
      while (text.endsWith(QLatin1Char('0'))) text.chop(1);
      if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
  }
};

// A field that takes any number typed and shows the nearer of `low` and
// `high` at once when the number falls outside them. A spin box's own range
// refuses the keystroke instead: 300 typed into 0..255 would stay 30, and
// -1 would go back to the former value.
template <typename TBox, typename TValue>
void KeepInRange(TBox* field, TValue low, TValue high) {
  constexpr TValue kWide = 1000000;
  field->setRange(-kWide, kWide);
  QObject::connect(field, &TBox::valueChanged, field, [field, low, high](TValue v) {
    if (v < low) field->setValue(low);
    else if (v > high) field->setValue(high);
  });
}

// The same for a field whose value travels as one byte: 0..255.
inline void KeepInByte(QDoubleSpinBox* field) { KeepInRange(field, 0.0, 255.0); }

}  // namespace morvell
