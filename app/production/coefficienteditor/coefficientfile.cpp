/*
 * Reads and writes the coefficient block as raw bytes in a file, by default in the state folder.
 */
#include "production/coefficienteditor/coefficientfile.h"

#include <QFile>

#include "core/statefolder.h"
#include "core/utf8text.h"
#include "production/coefficients/coefficienttexts.h"

namespace morvell {

QString DefaultCoefficientFile() { return StateFilePath(Utf8(coefficienttexts::kFileName)); }

// A short file fills only the start of `buffer`, and the rest keeps its previous bytes. An empty
// file returns 0.
int ReadCoefficientFile(const QString& path, TCoefficientBlock& buffer) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.read(kCoefficientBlockSize);
  std::copy(bytes.begin(), bytes.end(), buffer.begin());
  return static_cast<int>(bytes.size());
}

bool WriteCoefficientFile(const QString& path, const TCoefficientBlock& block) {
  QFile file(path);
  // Written in place: the bytes after the block stay.
  if (!file.open(QIODevice::ReadWrite)) return false;
  // ReadWrite creates the file when it is missing; seeking to 0 then writes over the first 35
  // bytes.
  return file.seek(0) &&
         file.write(reinterpret_cast<const char*>(block.data()), kCoefficientBlockSize) == kCoefficientBlockSize &&
         file.flush();
}

}  // namespace morvell
