#pragma once
// Registration with the "NETCLIENT" service of a server PC: a network channel
// that the service accepts for this client.
#include <cstdint>
#include <string>

namespace morvell::net {

inline constexpr uint16_t kRegistrationMark = 0xB42B;
inline constexpr size_t kRegistrationRecordSize = 85;
inline constexpr size_t kClientNameMax = 15;

// The 85-byte record: user, computer and client names (each cut to fit).
std::string registrationRecord(const std::string& user, const std::string& computer, const std::string& client);

// Opens "\\server\pipe\NETCLIENT" and registers; the channel, or -1 when it
// cannot be opened or the service does not accept the client.
int32_t openRegisteredChannel(const std::string& server, const std::string& clientName);

}  // namespace morvell::net
