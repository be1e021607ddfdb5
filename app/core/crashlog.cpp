#include "core/crashlog.h"

#include "core/applogline.h"
#include "core/appstate.h"
#include "core/messageservice.h"
#include "core/statefolder.h"

namespace morvell {

void ReportFatalException(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    // The line is lost when the log cannot be opened; the message is shown anyway.
    AppendLogLine(QString::number(StartupStage()), StateFilePath(QString::fromLatin1(kCrashLogName)), kCrashLogLimit);
    Messages().ShowException(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    Messages().ShowException(QString());
  }
}

}  // namespace morvell
