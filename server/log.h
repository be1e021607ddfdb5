#pragma once
// The service's log: one line on stderr per event, with the priority prefix
// the system journal reads ("<3>" a fault, "<4>" a refusal, "<6>" news).
// Never a secret: nothing a client sends is logged.
#include <string>

namespace morvell::lined {

enum class LogLevel { Fault = 3, Warning = 4, Info = 6 };

void Log(LogLevel level, const std::string& text);

}  // namespace morvell::lined
