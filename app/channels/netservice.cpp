#include "channels/netservice.h"

#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "channels/channelslots.h"
#include "channels/channelstate.h"
#include "channels/channeltexts.h"
#include "channels/platformsettings.h"
#include "core/mainwindowservice.h"
#include "core/messageservice.h"
#include "core/worker.h"
#include "io4710.h"
#include "netserver.h"
#include "pipe_names.h"
#include "registration.h"

namespace morvell {
namespace {

std::unique_ptr<net::NetServer>& server() {
  static std::unique_ptr<net::NetServer> s;
  return s;
}

// Stopped servers still serving the clients they had when a new one started;
// each goes once its last client has disconnected.
std::vector<std::unique_ptr<net::NetServer>>& retired() {
  static std::vector<std::unique_ptr<net::NetServer>> r;
  return r;
}

void ReapRetired() {
  auto& r = retired();
  r.erase(std::remove_if(r.begin(), r.end(), [](const auto& s) { return s->connections() == 0; }), r.end());
}

bool validHostName(const QString& name) {
  static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]{0,252}$"));
  return host.match(name).hasMatch();
}

// A server's name with the line it serves: "host" is the line "Morvell";
// "host\Morvell2" (or "host\pipe\Morvell2") another line of a server with
// several. False for a name that is neither.
bool SplitServerName(const QString& server, QString& host, QString& pipe) {
  const QStringList parts = server.split(QLatin1Char('\\'));
  host = parts.value(0);
  pipe = QString::fromLatin1(io4710::kLinePipeName.data(), static_cast<int>(io4710::kLinePipeName.size()));
  if (parts.size() == 2 || (parts.size() == 3 && parts[1].compare(QLatin1String("pipe"), Qt::CaseInsensitive) == 0))
    pipe = parts.last();
  else if (parts.size() != 1)
    return false;
  return validHostName(host) && io4710::linePortOffset(pipe.toStdString()).has_value();
}

QString HostOf(const QString& server) {
  QString host, pipe;
  return SplitServerName(server, host, pipe) ? host : QString();
}

}  // namespace

bool StartNetServer(bool quiet, QString* failure) {
  if (!quiet && sysCheckNT() == 0) return Messages().ShowError(QString::fromUtf8(texts::kServerNotNt));
  if (server() && server()->running()) return true;
  net::ServerConfig config;
  config.bindAddress = settings::NetBindAddress.Read().toStdString();
  config.port = static_cast<uint16_t>(settings::NetPort.Read());
  config.allowedPeers = settings::NetAllowedPeers.Read().toStdString();
  config.maxClients = std::max(1, static_cast<int>(settings::NetMaxClients.Read()));
  config.idleTimeoutMs = std::clamp<int64_t>(settings::NetIdleTimeout.Read(), 1, 24 * 3600) * 1000;
  auto fresh = std::make_unique<net::NetServer>(
      config, [](uint16_t address, uint8_t command, const uint8_t* params, uint8_t* data, int32_t expected,
                 uint8_t preFlags, uint32_t preValue) {
        return ipcCmdRun(ChannelOf(ChannelA), address, command, params, data, expected, preFlags, preValue);
      });
  std::string why;
  if (!fresh->start(&why)) {
    if (failure) *failure = QString::fromStdString(why);
    if (!quiet) Messages().ShowError(QString::fromUtf8(texts::kServerStartFailed));
    return false;
  }
  // A stopped server may still serve its connected clients: they keep it
  // until they disconnect.
  ReapRetired();
  if (server()) {
    if (server()->connections() > 0) retired().push_back(std::move(server()));
  }
  server() = std::move(fresh);
  if (!quiet) {
    Messages().ShowInfo(QString::fromUtf8(texts::kServerStarted));
    ShowChannelState(ChannelOf(ChannelA), false);
  }
  return true;
}

bool StopNetServer() {
  if (!server() || !server()->running()) return Messages().ShowError(QString::fromUtf8(texts::kServerStopFailed));
  server()->stop();
  Messages().ShowInfo(QString::fromUtf8(texts::kServerStopped));
  ShowChannelState(ChannelOf(ChannelA), false);
  return true;
}

bool IsNetServerRunning() { return server() && server()->running(); }

void ShutdownNetServer() {
  server().reset();
  retired().clear();
}

void ListNetworkServers(const std::function<void(const QString&, const QString&)>& callback) {
  for (const QString& entry : settings::NetServers.Read().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString name = entry.section(QLatin1Char(','), 0, 0).trimmed();
    const QString comment = entry.section(QLatin1Char(','), 1).trimmed();
    QString host, pipe;
    if (SplitServerName(name, host, pipe)) callback(name, comment);
  }
}

int32_t OpenRegisteredChannel(const QString& serverName, const QString& clientName) {
  // The registration service is the computer's, whatever line was named.
  const QString host = HostOf(serverName);
  if (host.isEmpty()) return IO4710_NO_CHANNEL;
  return net::openRegisteredChannel(host.toStdString(), clientName.toStdString());
}

QString ServerPipePath(const QString& server) {
  QString host, pipe;
  if (!SplitServerName(server, host, pipe)) return QStringLiteral("\\\\%1\\pipe\\Morvell").arg(server);
  return QStringLiteral("\\\\%1\\pipe\\%2").arg(host, pipe);
}

int32_t OpenServerChannel(const QString& server, int32_t port, uint32_t speed) {
  const QByteArray path = ServerPipePath(server).toUtf8();
  const int32_t h = comOpenDevice(port, speed, IO_CANAL_NETWORK, IO_RTS_OFF, path.constData());
  if (h != IO4710_NO_CHANNEL) return h;
  // The registration service reaches the computer's first line only: a line
  // named otherwise is not taken for it.
  QString host, pipe;
  if (SplitServerName(server, host, pipe) && pipe.toStdString() != io4710::kLinePipeName) return IO4710_NO_CHANNEL;
  return OpenRegisteredChannel(server, QString::fromUtf8(texts::kClientName));
}

int32_t ConnectServerWaiting(const QString& server, int32_t port, uint32_t speed) {
  return OpenChannelWaiting([server, port, speed] { return OpenServerChannel(server, port, speed); },
                            QString::fromUtf8(texts::kSearchingServer));
}

int32_t OpenChannelWaiting(std::function<int32_t()> open, const QString& activity) {
  // What the try hands over, or that nobody waits for it any more.
  struct TTry {
    std::mutex mutex;
    int32_t handle = IO4710_NO_CHANNEL;
    bool givenUp = false;
  };
  auto attempt = std::make_shared<TTry>();
  auto worker = std::make_unique<TWorker>();
  const bool started = worker->Start([attempt, open](TWorkerContext&) {
    const int32_t h = open();
    std::lock_guard lock(attempt->mutex);
    if (!attempt->givenUp) {
      attempt->handle = h;
    } else {
      CloseLooseChannel(h);  // the working channel may be the same one, opened again meanwhile
    }
  });
  if (!started) return open();
  TMainWindowService* main = MainWindowService();
  if (main) main->BeginWork(activity, [guard = QPointer<TWorker>(worker.get())] {
    if (guard) guard->Stop();
  });
  const bool ended = worker->WaitUnlessStopped(main ? main->Window() : nullptr);
  if (main) main->EndWork();
  std::lock_guard lock(attempt->mutex);
  if (ended || attempt->handle != IO4710_NO_CHANNEL) return attempt->handle;
  // Given up: the try ends on its own (the connect's timeout) and its worker
  // with it; whatever it opens meanwhile is closed.
  attempt->givenUp = true;
  TWorker* left = worker.release();
  QObject::connect(left, &TWorker::Finished, left, &QObject::deleteLater);
  return IO4710_NO_CHANNEL;
}

}  // namespace morvell
