// What channel management needs of the main window: stopping the live data,
// the status bar's channel text, and the state of the "Клиент" and "Сервер"
// menu items. Until a main window registers itself, the settings stand in
// for the menu items and nothing is drawn.
#pragma once

#include <QString>

namespace morvell {

class TChannelHost {
 public:
  virtual ~TChannelHost() = default;
  // Stops the live data cycle and empties its device list.
  virtual void StopLiveData() = 0;
  // Status bar panel 1: navy for a channel, red for a failure.
  virtual void SetChannelText(const QString& text, bool failure) = 0;
  virtual bool ClientMode() const = 0;
  virtual bool ServerMode() const = 0;
  // The network service did not start at start-up: the "Сервер" item goes off.
  virtual void ServerModeFailed() {}
};

void SetChannelHost(TChannelHost* host);
TChannelHost* ChannelHost();

}  // namespace morvell
