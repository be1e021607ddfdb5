/*
 * A lamp is a 12×12 label coloured by a style sheet picked from its look code. The code is kept in
 * the "picture" property, so LookOf reads it back and SetLook can skip repeats.
 */
#include "modules/modulelamp.h"

#include "modules/rules/statuslamps.h"

namespace morvell {
namespace {

// Any look other than notice, error or on, kLookOff included, shows grey.
QString Style(int look) {
  const char* colour = look == modules::kLookNotice  ? "#20a020"
                       : look == modules::kLookError ? "#e02020"
                       : look == modules::kLookOn    ? "#f0c000"
                                                     : "#c8c8c8";
  return QStringLiteral("QLabel { background: %1; border: 1px solid #606060; border-radius: 6px; }")
      .arg(QLatin1String(colour));
}

}  // namespace

QLabel* MakeLamp(const QString& objectName, QWidget* parent) {
  auto* lamp = new QLabel(parent);
  lamp->setObjectName(objectName);
  lamp->setFixedSize(12, 12);
  // Set to -1 first, so that SetLook with kLookOff below differs from it and applies the style.
  lamp->setProperty("picture", -1);
  SetLook(lamp, modules::kLookOff);
  return lamp;
}

void SetLook(QLabel* lamp, int look) {
  // A null lamp is ignored, and the same look again does nothing, which spares a style sheet
  // rebuild.
  if (!lamp || LookOf(lamp) == look) return;
  lamp->setProperty("picture", look);
  lamp->setStyleSheet(Style(look));
}

int LookOf(const QLabel* lamp) { return lamp ? lamp->property("picture").toInt() : -1; }

}  // namespace morvell
