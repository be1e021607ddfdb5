/*
 * Prints the whole manual into one PDF, rendering each chapter from its Markdown and appending it
 * to a single document, with a page break before every chapter after the first.
 */
#include "manual/manualpdf.h"

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

namespace morvell {

bool WriteManualPdf(const TManual& manual, const QString& pdfPath) {
  const QUrl base = QUrl::fromLocalFile(manual.Directory() + QLatin1Char('/'));
  QTextDocument book;
  book.setBaseUrl(base);
  QTextCursor cursor(&book);
  bool first = true;
  for (const TManualChapter& chapter : manual.Chapters()) {
    // Each chapter gets its own document because setMarkdown replaces the whole content.
    QTextDocument part;
    part.setBaseUrl(base);
    part.setMarkdown(chapter.markdown);
    if (!first) {
      QTextBlockFormat breakBefore;
      breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      cursor.insertBlock(breakBefore);
    }
    first = false;
    cursor.insertFragment(QTextDocumentFragment(&part));
  }
  QFile probe(pdfPath);
  // Opening the file first turns an unwritable path into a false result before any printing.
  if (!probe.open(QIODevice::WriteOnly)) return false;
  probe.close();
  QPdfWriter writer(pdfPath);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(300);
  writer.setTitle(manual.Chapters().isEmpty() ? QString() : manual.Chapters().first().title);
  writer.setCreator(QStringLiteral("Morvell"));
  book.print(&writer);
  // Success is judged only by the file being non-empty after printing.
  return QFile(pdfPath).size() > 0;
}

}  // namespace morvell
