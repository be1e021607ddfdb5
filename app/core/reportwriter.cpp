/*
 * Sends the collected lines either to an RTF file chosen through the message service or to a
 * printer in 10-point Courier New. Output empties the lines afterwards in every case.
 */
#include "core/reportwriter.h"

#include "core/messageservice.h"
#include "core/rtfwriter.h"

#include <QFont>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>

namespace morvell {

bool TReportWriter::Output(int mode) {
  const bool done = mode == kSave ? Save() : Print();
  // The lines are cleared even when the user cancelled or the save failed.
  Clear();
  return done;
}

bool TReportWriter::Save() {
  const QString path = Messages().AskSaveFileName(QStringLiteral("Запись файла  в  формате  RTF "), QStringLiteral("RTF (*.rtf)"),
                                                  QStringLiteral("rtf"));
  if (path.isEmpty()) return false;
  QSaveFile file(path);
  const QByteArray document = RtfDocument(lines_);
  // A failed open, a short write or a failed commit discards the temporary file and leaves any
  // existing file as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit()) {
    return Messages().ShowError(QStringLiteral("Файл не записан"));
  }
  return true;
}

bool TReportWriter::Print() {
  QPrinter printer;
  if (!Messages().AskPrinter(printer)) return false;
  QTextDocument document;
  document.setDefaultFont(QFont(QStringLiteral("Courier New"), 10));
  document.setPlainText(lines_.join(QLatin1Char('\n')));
  document.print(&printer);
  return true;
}

}  // namespace morvell
