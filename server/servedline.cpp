/*
 * Builds one line's network server settings from the service configuration, opens the serial
 * channel and starts a server whose every request runs as one ipcCmdRun on that channel.
 * Destruction stops the server before it closes the channel.
 */
#include "servedline.h"

#include "log.h"
#include "pipe_names.h"

namespace morvell::lined {
namespace {

// Turns comGetLastOpenError's code into the reason text; any code not listed is given by number.
std::string OpenFailure(int32_t code) {
  switch (code) {
    case 2: return "not found";
    case 5: return "busy or access denied";
    case 0: return "the line cannot be set up";
    default: return "system error " + std::to_string(code);
  }
}

}  // namespace

ServedLine::ServedLine(LineConfig line, const ServiceConfig& service) : line_(std::move(line)) {
  serverConfig_.bindAddress = service.listen;
  // A pipe name linePort gives no port for leaves 0, which start refuses before opening anything.
  serverConfig_.port = io4710::linePort(line_.name, service.port).value_or(0);
  serverConfig_.allowedPeers = service.allow;
  serverConfig_.maxClients = service.maxClients;
  serverConfig_.idleTimeoutMs = service.idleTimeoutMs;
  // The observer holds its own copy of the name, not this object.
  const std::string name = line_.name;
  serverConfig_.observer = [name](net::PeerEvent event, const std::string& peer) {
    switch (event) {
      case net::PeerEvent::Connected: Log(LogLevel::Info, name + ": client " + peer + " connected"); break;
      case net::PeerEvent::Closed: Log(LogLevel::Info, name + ": client " + peer + " disconnected"); break;
      case net::PeerEvent::RefusedPeer:
        Log(LogLevel::Warning, name + ": refused " + peer + " (not on the allow-list)");
        break;
      case net::PeerEvent::RefusedFull:
        Log(LogLevel::Warning, name + ": refused " + peer + " (every client slot taken)");
        break;
    }
  };
}

ServedLine::~ServedLine() {
  // A line whose start never succeeded has nothing open, since a failed start closes what it
  // opened.
  if (!server_) return;
  // The server goes first so no request runs on the channel after it closes.
  server_.reset();
  comCloseDevice(channel_);
  Log(LogLevel::Info, line_.name + ": " + line_.device + " closed");
}

bool ServedLine::start(int com, std::string& why) {
  if (serverConfig_.port == 0) {
    why = "no port for this pipe name";
    return false;
  }
  channel_ = comOpenDevice(com, line_.speed, IO_CANAL_DIRECT, line_.rtsMode, nullptr);
  if (channel_ == IO4710_NO_CHANNEL) {
    why = line_.device + " does not open: " + OpenFailure(comGetLastOpenError());
    return false;
  }
  const io_handle_t channel = channel_;
  server_ = std::make_unique<net::NetServer>(
      serverConfig_, [channel](uint16_t address, uint8_t command, const uint8_t* params, uint8_t* data,
                               int32_t expected, uint8_t preFlags, uint32_t preValue) {
        return ipcCmdRun(channel, address, command, params, data, expected, preFlags, preValue);
      });
  std::string error;
  // On failure the steps are undone in reverse, leaving server_ empty and the channel closed.
  if (!server_->start(&error)) {
    server_.reset();
    comCloseDevice(channel_);
    channel_ = IO4710_NO_CHANNEL;
    why = "cannot listen on " + serverConfig_.bindAddress + " port " + std::to_string(serverConfig_.port) + ": " +
          error;
    return false;
  }
  // Read back from the running server, not from the configuration.
  port_ = server_->port();
  Log(LogLevel::Info, line_.name + ": " + line_.device + " opened at " + std::to_string(line_.speed) +
                          " baud, served on " + serverConfig_.bindAddress + " port " + std::to_string(port_));
  return true;
}

void ServedLine::setPolicy(const ServiceConfig& service) {
  // Does nothing for a line whose start failed.
  if (server_) server_->setPolicy(service.allow, service.maxClients, service.idleTimeoutMs);
}

}  // namespace morvell::lined
