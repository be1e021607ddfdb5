// The program's application object: catches an exception that escapes an
// event handler, records it in the crash log, shows it and ends the run.
#pragma once

#include <QApplication>

namespace morvell {

class TMorvellApplication : public QApplication {
  Q_OBJECT

 public:
  TMorvellApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // True once an exception ended the run.
  bool FatalExceptionSeen() const { return fatalSeen_; }
  // A new run starts without one.
  void ClearFatalException() { fatalSeen_ = false; }

 private:
  bool fatalSeen_ = false;
};

}  // namespace morvell
