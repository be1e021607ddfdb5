/*
 * Closes and reopens channel A in the mode the channel host reports or, without a host, in the
 * mode the stored settings give. Client mode opens the named pipe on the server and falls back to
 * the registration service's channel; otherwise the configured serial port is opened. In server
 * mode a channel that opened and is not a network one starts the network server if it is not
 * already running, and the channel state is shown in every case.
 */
#include "core/workingchannel.h"

#include "core/channelhost.h"
#include "core/channelslots.h"
#include "core/channelstate.h"
#include "core/netservice.h"
#include "core/settingkeys.h"
#include "io4710.h"

namespace morvell {

bool ReopenWorkingChannel() {
  TChannelHost* host = ChannelHost();
  if (host) host->StopLiveData();
  CloseChannel(ChannelA);
  // Without a host, the settings decide, and any nonzero value means on.
  const bool client = host ? host->ClientMode() : settings::NetClient.Read() != 0;
  const bool serve = host ? host->ServerMode() : settings::NetServer.Read() != 0;
  bool opened = false;
  if (client) {
    const QString server = settings::ServerName.Read();
    const QString path = QStringLiteral("\\\\%1\\pipe\\Morvell").arg(server);
    opened = OpenChannel(ChannelA, 1, 10000, IO_CANAL_NETWORK, IO_RTS_OFF, path);
    if (!opened) {
      // The registration service's channel becomes channel A as it is.
      const int32_t h = OpenRegisteredChannel(server, QStringLiteral("AAA"));
      opened = h != IO4710_NO_CHANNEL && AdoptChannel(ChannelA, h);
    }
  } else {
    opened = OpenChannel(ChannelA, settings::ComPortA.Read(), static_cast<uint32_t>(settings::ComPortSpeedA.Read()),
                         settings::CanalType.Read(), settings::ModeRTS.Read());
  }
  const int32_t channel = ChannelOf(ChannelA);
  if (serve && opened && comGetCanalMode(channel) != IO_CANAL_NETWORK && !IsNetServerRunning()) StartNetServer(true);
  ShowChannelState(channel, false);
  return opened;
}

}  // namespace morvell
