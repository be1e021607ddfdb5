// A status lamp of the module windows: a small round label showing one look
// of the shared picture list (modules::kLookOff, kLookOn, kLookError,
// kLookNotice), kept in its "picture" property for whoever reads it.
#pragma once

#include <QLabel>

namespace morvell {

QLabel* MakeLamp(const QString& objectName, QWidget* parent);
void SetLook(QLabel* lamp, int look);
int LookOf(const QLabel* lamp);

}  // namespace morvell
