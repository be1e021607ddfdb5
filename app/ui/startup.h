// Start-up: the production switch, the creation of every kept window in its
// order, the message loop, and the crash log around them.
#pragma once

class QApplication;

namespace morvell {

class TWindowRegistry;

// Runs the program until the main window closes; returns the exit code (1
// after a fatal exception). The windows are destroyed before it returns.
int RunProgram(QApplication& app, TWindowRegistry& registry);

}  // namespace morvell
