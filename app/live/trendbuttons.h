// The trend window's command and the "Тренды" and "Запись" buttons the live
// monitor shows beside its pages.
#pragma once

#include <QString>

class QTabWidget;
class QToolButton;
class QWidget;

namespace morvell {

// The command that opens the trend window (registered by RegisterLiveWindows).
inline QString TrendsCommand() { return QStringLiteral("Trends"); }

// A checkable "Запись" button that starts and stops the program's recording
// and follows it when it ends on its own.
QToolButton* MakeRecordButton(QWidget* parent);

// Puts "Тренды" and "Запись" in the corner of the measurement pages.
void AddTrendButtons(QTabWidget* pages);

}  // namespace morvell
