/*
 * Turns a library channel into the status bar's text, and a failed open into an error message.
 * ShowChannelState takes a null port name from the library as a failed open and reads the
 * library's last open error. The port then comes from the settings: the server name in client
 * mode, else "COM" with the ComPortA number. Only a COM port gets the device file check that tells
 * a refused port from a busy one. Client mode comes from the host while one is registered, else
 * from the NetClient setting.
 */
#include "channels/channelstate.h"

#include "channels/channelhost.h"
#include "channels/channeltexts.h"
#include "channels/netservice.h"
#include "channels/platformsettings.h"
#include "channels/portaccess.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"

namespace morvell {

QString CanalShortName(int32_t canalMode) {
  switch (canalMode) {
    case IO_CANAL_DIRECT: return QStringLiteral("DR");
    case IO_CANAL_RADIO: return QStringLiteral("RM");
    case IO_CANAL_LEASED: return QStringLiteral("MD");
    case IO_CANAL_NETWORK: return QStringLiteral("NP");
    case IO_CANAL_VIRTUAL: return QStringLiteral("VC");
    default: return {};
  }
}

QString OpenChannelText(int32_t canalMode, const QString& portName, uint32_t speed, bool serverRunning) {
  // A network channel's name already names the server, as "\\stand", so no mode or speed is added.
  if (canalMode == IO_CANAL_NETWORK) return portName;
  // While serving, the mode prefix is dropped: "\\.\COM1" at 9600 gives "\\.\COM1:9600 srv".
  if (serverRunning) return QStringLiteral("%1:%2 srv").arg(portName).arg(speed);
  // An unknown mode gives an empty short name, so mode 7 on port "P" at 1200 reads "-P:1200".
  return QStringLiteral("%1-%2:%3").arg(CanalShortName(canalMode), portName).arg(speed);
}

QString OpenFailureReason(int32_t osError) {
  switch (osError) {
    // Only errors 2 and 5 have their own texts; any other error, as 87, gets the generic one.
    case 2: return QString::fromUtf8(texts::kPortNotFound);
    case 5: return QString::fromUtf8(texts::kPortLocked);
    default: return QString::fromUtf8(texts::kPortCannotOpen);
  }
}

QString OpenFailureReason(int32_t osError, int port, const QString& portMap) {
  // Only error 5 leads to the device file check; a missing or accessible file keeps the busy-port
  // text.
  if (osError == 5) {
    const QString path = ComPortDevicePath(port, portMap);
    if (PortAccessDenied(path)) return QString::fromUtf8(texts::kPortNoPermission).arg(path);
  }
  return OpenFailureReason(osError);
}

void ShowChannelState(int32_t channel, bool closing) {
  TChannelHost* host = ChannelHost();
  if (closing) {
    // When closing, the channel argument is not read; the text is cleared without the failure
    // flag.
    if (host) host->SetChannelText(QString(), false);
    return;
  }
  const char* portName = comGetPortName(channel);
  // A non-null port name is taken to mean the channel is open.
  if (portName) {
    const QString text = OpenChannelText(comGetCanalMode(channel), QString::fromUtf8(portName), comGetSpeed(channel),
                                         IsNetServerRunning());
    if (host) host->SetChannelText(text, false);
    return;
  }
  const int32_t osError = comGetLastOpenError();
  // With no host registered, a non-zero NetClient setting stands in for the "Клиент" menu item.
  const bool client = host ? host->ClientMode() : settings::NetClient.Read() != 0;
  const QString port = client ? settings::ServerName.Read() : QStringLiteral("COM%1").arg(settings::ComPortA.Read());
  const QString reason = client ? OpenFailureReason(osError)
                                : OpenFailureReason(osError, settings::ComPortA.Read(), settings::ComPortMap.Read());
  // The error is formatted as a number and the port and reason as UTF-8, giving for example
  // "Morvell ERROR N2: COM5: Рабочий порт не обнаружен".
  Messages().ShowError(QString::asprintf(texts::kOpenErrorFormat, static_cast<int>(osError), port.toUtf8().constData(),
                                         reason.toUtf8().constData()));
  // The red status text is set after the message box, so the failure shows in both places.
  if (host) host->SetChannelText(QString::fromUtf8(texts::kPortNotOpen), true);
}

}  // namespace morvell
