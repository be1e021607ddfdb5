// The program's side of the network service: starting and stopping it with
// its messages, the servers to offer, and registration with a server's
// "NETCLIENT" service.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace morvell {

// Starts serving channel A; true once the listener is bound. `quiet` skips
// the messages (the caller refreshes the status bar itself); `failure`
// receives why a start failed.
bool StartNetServer(bool quiet, QString* failure = nullptr);
bool StopNetServer();
bool IsNetServerRunning();
// Stops without messages and waits for the connections (program end).
void ShutdownNetServer();

// The servers to offer: name and comment of each, from the settings. A name
// is a host name, or a host name and one of its lines ("stand-1\\Morvell2"
// for a server with several); other names are left out.
void ListNetworkServers(const std::function<void(const QString& name, const QString& comment)>& callback);

// A network channel accepted by the server's registration service, or -1.
int32_t OpenRegisteredChannel(const QString& serverName, const QString& clientName);

// The path of a server's pipe ("\\server\pipe\Morvell"; for
// "server\Morvell2" "\\server\pipe\Morvell2").
QString ServerPipePath(const QString& server);
// A channel to a server's pipe, else through its registration service; -1
// when neither opens. Blocks for the connection (seconds for a host that does
// not answer): call it off the main thread, or through ConnectServerWaiting.
int32_t OpenServerChannel(const QString& server, int32_t port, uint32_t speed);
// OpenServerChannel through OpenChannelWaiting, "Соединение с ..." shown.
int32_t ConnectServerWaiting(const QString& server, int32_t port, uint32_t speed);
// Runs `open` (which returns a library channel or -1) on a worker while the
// main thread waits without taking the user's input but the main window's:
// the activity is shown and Esc gives the try up at once (-1). A channel that
// opens after the try was given up is closed.
int32_t OpenChannelWaiting(std::function<int32_t()> open, const QString& activity);

}  // namespace morvell
