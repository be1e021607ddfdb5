#pragma once
// The network service: serves this PC's working line to the program on other
// PCs. Each connection sends 36-byte request blocks with 9 parameter bytes;
// the request runs on the served line and the block goes back with its
// result and, on success, the data. No Qt: the program wraps it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "peerfilter.h"

namespace morvell::net {

// What happens to the service's peers, for a log: a client served, a peer
// refused (off the allow-list, or every slot taken), a connection ended.
enum class PeerEvent { Connected, RefusedPeer, RefusedFull, Closed };
using PeerObserver = std::function<void(PeerEvent event, const std::string& peer)>;

struct ServerConfig {
  std::string bindAddress = "127.0.0.1";
  uint16_t port = 47100;  // 0: any free port
  std::string allowedPeers = "127.0.0.1;::1";
  int maxClients = 8;
  uint32_t maxDataBytes = 0x10000;  // the most a request may ask for
  // A client that sends nothing for this long is disconnected, so idle
  // connections cannot hold every slot; 0 never.
  int64_t idleTimeoutMs = 300000;
  PeerObserver observer = {};  // called from the service's threads; may be empty
};

// Runs one request on the served line; fills `data` with `expected` bytes on
// success. `preValue` is the password the client's pre-commands present.
// Returns 1 or 0.
using RunRequest = std::function<int32_t(uint16_t address, uint8_t command, const uint8_t* params, uint8_t* data,
                                         int32_t expected, uint8_t preFlags, uint32_t preValue)>;

class NetServer {
 public:
  NetServer(ServerConfig config, RunRequest run);
  // Stops, ends every connection and waits for its worker; a request being
  // run finishes and its answer is sent before its connection closes.
  ~NetServer();
  NetServer(const NetServer&) = delete;
  NetServer& operator=(const NetServer&) = delete;

  // Binds and starts listening; true only once the listener is really bound.
  bool start(std::string* error = nullptr);
  // Closes the listener and joins it. Connected clients are served until they
  // disconnect.
  void stop();

  // Takes a new allow-list, client cap and idle time-out while running:
  // connected clients the new list still allows go on undisturbed, the others
  // are disconnected; the cap and the time-out apply to new connections.
  void setPolicy(const std::string& allowedPeers, int maxClients, int64_t idleTimeoutMs);

  bool running() const { return running_; }
  uint16_t port() const { return port_; }
  int connections() const { return active_; }

 private:
  struct Client {
    int fd = -1;
    sockaddr_storage peer{};
    std::thread thread;
    std::atomic<bool> done{false};
  };

  void listen();
  void serve(Client& client);
  void reapFinished();

  ServerConfig config_;
  RunRequest run_;
  std::mutex policyMutex_;  // peers_ and the cap and time-out of config_
  PeerFilter peers_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};  // stop() wakes the listener through this pipe
  std::thread listenerThread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> closing_{false};
  std::atomic<int> active_{0};
  uint16_t port_ = 0;
  std::mutex clientsMutex_;
  std::list<Client> clients_;
};

}  // namespace morvell::net
