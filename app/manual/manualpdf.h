// The manual as one PDF file, laid out by Qt's own text document.
#pragma once

#include "manual/manual.h"

#include <QString>

namespace morvell {

// Writes every chapter, each from a new page; false when the file cannot be written.
bool WriteManualPdf(const TManual& manual, const QString& pdfPath);

}  // namespace morvell
