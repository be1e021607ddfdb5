// morvell-manual-pdf: renders the manual folder to one PDF at build time.
// Usage: morvell-manual-pdf <manual folder> <output.pdf>
#include "manual/manual.h"
#include "manual/manualpdf.h"

#include <QGuiApplication>

#include <cstdio>

// The program name plus exactly a folder and an output path; any other count exits with 2, which
// keeps it apart from the 1 of a failed load or write.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: morvell-manual-pdf <manual folder> <output.pdf>\n");
    return 2;
  }
  morvell::TManual manual;
  if (!manual.Load(args[1])) {
    std::fprintf(stderr, "morvell-manual-pdf: no manual in %s\n", qPrintable(args[1]));
    return 1;
  }
  // Missing pictures are only reported; the PDF is still written, and the exit code stays 0 if
  // that write succeeds.
  for (const QString& missing : manual.MissingImages()) {
    std::fprintf(stderr, "morvell-manual-pdf: missing picture %s\n", qPrintable(missing));
  }
  if (!morvell::WriteManualPdf(manual, args[2])) {
    std::fprintf(stderr, "morvell-manual-pdf: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
