#include "channels/workingchannel.h"

#include "channels/channelhost.h"
#include "channels/channelslots.h"
#include "channels/channelstate.h"
#include "channels/channeltexts.h"
#include "channels/netservice.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"

namespace morvell {
namespace {

// The port number and speed a client channel is opened with (a network
// channel has no line of its own; they only name it).
constexpr int32_t kClientPort = 1;
constexpr uint32_t kClientSpeed = 10000;

}  // namespace

bool ReopenWorkingChannel() {
  TChannelHost* host = ChannelHost();
  if (host) host->StopLiveData();
  CloseChannel(ChannelA);
  const bool client = host ? host->ClientMode() : settings::NetClient.Read() != 0;
  const bool serve = host ? host->ServerMode() : settings::NetServer.Read() != 0;
  bool opened = false;
  if (client) {
    // The connection is made on the worker: a server that does not answer
    // costs the connect timeout, and the window keeps drawing meanwhile.
    opened = AdoptChannel(ChannelA, ConnectServerWaiting(settings::ServerName.Read(), kClientPort, kClientSpeed));
  } else {
    opened = OpenChannel(ChannelA, settings::ComPortA.Read(), static_cast<uint32_t>(settings::ComPortSpeedA.Read()),
                         settings::CanalType.Read(), settings::ModeRTS.Read());
  }
  const int32_t channel = ChannelOf(ChannelA);
  if (serve && opened && comGetCanalMode(channel) != IO_CANAL_NETWORK && !IsNetServerRunning()) {
    QString why;
    if (!StartNetServer(true, &why)) {
      // Nobody asked for this start in person: say that the line is not shared.
      Messages().ShowError(QString::fromUtf8(texts::kServerStartFailed) +
                           (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
      if (host) host->ServerModeFailed();
    }
  }
  ShowChannelState(channel, false);
  return opened;
}

}  // namespace morvell
