// The status bar's text for a channel, and the message when it did not open.
#pragma once

#include <QString>
#include <cstdint>

namespace morvell {

// "DR", "RM", "MD", "NP", "VC", or empty for an unknown mode.
QString CanalShortName(int32_t canalMode);

// The text of an open channel: the port name alone for a network channel,
// "port:speed srv" while serving, else "mode-port:speed".
QString OpenChannelText(int32_t canalMode, const QString& portName, uint32_t speed, bool serverRunning);

// Why the port did not open, by the operating system's error.
QString OpenFailureReason(int32_t osError);
// The same for COM `port` of this computer: a refused port this user may not
// open is told apart from a busy one.
QString OpenFailureReason(int32_t osError, int port, const QString& portMap);

// Writes the status bar's channel text; for a channel that did not open,
// shows the error message naming the port and the reason first.
void ShowChannelState(int32_t channel, bool closing);

}  // namespace morvell
