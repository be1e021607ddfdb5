// The coefficient file: the 35 bytes of a block, no header. Reading takes
// what the file has (up to 35 bytes) into the start of the buffer; writing
// puts the block at the file's start and leaves a longer file's tail.
#pragma once

#include <QString>

#include "production/coefficients/coefficientblock.h"

namespace morvell {

// "K.s" in the program's state folder ($XDG_STATE_HOME/morvell), made when missing.
QString DefaultCoefficientFile();
// Bytes read into `buffer`; -1 when the file cannot be opened.
int ReadCoefficientFile(const QString& path, TCoefficientBlock& buffer);
bool WriteCoefficientFile(const QString& path, const TCoefficientBlock& block);

}  // namespace morvell
