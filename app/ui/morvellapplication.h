// The program's application object: catches an exception that escapes an
// event handler, records it in the crash log, shows it and ends the run.
// Numbers formatted by C functions keep the C locale's decimal point.
#pragma once

#include <QApplication>

#include <atomic>

namespace morvell {

class TMorvellApplication : public QApplication {
  Q_OBJECT

 public:
  TMorvellApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // True once an exception ended the run.
  bool FatalExceptionSeen() const { return fatalSeen_.load(); }
  // A new run starts without one.
  void ClearFatalException() { fatalSeen_.store(false); }

 private:
  std::atomic<bool> fatalSeen_{false};
};

}  // namespace morvell
