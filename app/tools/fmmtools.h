// TTools: the program's report writer (clear, add a line, save or print) and
// the coefficient reconfiguration of its menu, run on the worker.
#pragma once

#include <QWidget>

#include "core/reportwriter.h"
#include "core/worker.h"

class QAction;

namespace morvell {

class TTools : public QWidget {
  Q_OBJECT

 public:
  explicit TTools(QWidget* parent = nullptr);

  // The report writer.
  void Clear() { report_.Clear(); }
  void AddLine(const QString& line) { report_.AddLine(line); }
  bool Output(int mode) { return report_.Output(mode); }

  // Asks the device address and reconfigures the device on `channel`; false
  // when no address was given or a reconfiguration is under way.
  bool ReconfigureClick(int32_t channel);
  // For callers that go on with the device (tests): waits for the end.
  void WaitReconfigured() { worker_.Wait(); }
  bool Busy() const { return worker_.Running(); }

 private:
  TReportWriter report_;
  TWorker worker_;
  QAction* reconfigure_;
  int32_t channel_ = -1;
};

}  // namespace morvell
