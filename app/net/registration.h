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

// A registration reply: its 36-byte block echoes the request's mark and code
// with success and announces exactly the 4-byte answer that follows it; the
// client is accepted when that answer is not zero.
bool registrationAnnounces(const uint8_t* block);
bool registrationAccepted(const uint8_t* block, const uint8_t* answer);
inline constexpr size_t kRegistrationAnswerBytes = 4;

// Opens "\\server\pipe\NETCLIENT" and registers; the channel, or -1 when it
// cannot be opened or the service does not accept the client.
int32_t openRegisteredChannel(const std::string& server, const std::string& clientName);

}  // namespace morvell::net
