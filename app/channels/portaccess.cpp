/*
 * Maps a COM number to its device file through the port map text, and asks the file itself whether
 * this user may open it. VanishedPortPath uses both for an open serial channel, with the port map
 * read from the settings.
 */
#include "channels/portaccess.h"

#include "channels/platformsettings.h"
#include "io4710.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <unistd.h>

namespace morvell {

QString ComPortDevicePath(int port, const QString& portMap) {
  static const QRegularExpression separators(QStringLiteral("[;\\n]"));
  for (const QString& pair : portMap.split(separators, Qt::SkipEmptyParts)) {
    const int eq = pair.indexOf(QLatin1Char('='));
    // A pair with no '=' or an empty number is skipped. "x=/tmp/no" fails toInt and "12=" has no
    // path, so both fall through to the default name.
    if (eq <= 0) continue;
    bool ok = false;
    const int number = pair.left(eq).trimmed().toInt(&ok);
    const QString path = pair.mid(eq + 1).trimmed();
    if (ok && number == port && !path.isEmpty()) return path;
  }
  // COM n defaults to /dev/ttyS(n-1): COM2 gives /dev/ttyS1, COM12 /dev/ttyS11.
  return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

bool PortAccessDenied(const QString& devicePath) {
  const QByteArray path = QFile::encodeName(devicePath);
  // Only EACCES counts as refused; a missing file fails with another errno and gives false.
  return ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

QString VanishedPortPath(int32_t channel) {
  const int32_t canal = comGetCanalMode(channel);
  // A network, virtual or non-positive mode has no device file to look for.
  if (canal <= 0 || canal == IO_CANAL_NETWORK || canal == IO_CANAL_VIRTUAL) return {};
  const int32_t port = comGetPortNumber(channel);
  if (port <= 0) return {};
  const QString path = ComPortDevicePath(port, settings::ComPortMap.Read());
  return QFileInfo::exists(path) ? QString() : path;
}

}  // namespace morvell
