#pragma once
// One line of the service: its serial channel, opened through the library,
// and the network service that runs every client's requests on it. The
// library's channel lock makes the clients' exchanges take turns.
#include <memory>
#include <string>

#include "io4710.h"
#include "lineconfig.h"
#include "netserver.h"

namespace morvell::lined {

class ServedLine {
 public:
  ServedLine(LineConfig line, const ServiceConfig& service);
  // Stops serving (an exchange in progress ends and is answered), ends the
  // connections and closes the channel.
  ~ServedLine();
  ServedLine(const ServedLine&) = delete;
  ServedLine& operator=(const ServedLine&) = delete;

  // Opens the channel as COM `com` (the library's port map says where a
  // device path is) and starts listening; false with `why` and nothing open.
  bool start(int com, std::string& why);
  void setPolicy(const ServiceConfig& service);

  const LineConfig& config() const { return line_; }
  uint16_t port() const { return port_; }

 private:
  LineConfig line_;
  net::ServerConfig serverConfig_;
  uint16_t port_ = 0;
  io_handle_t channel_ = IO4710_NO_CHANNEL;
  std::unique_ptr<net::NetServer> server_;
};

}  // namespace morvell::lined
