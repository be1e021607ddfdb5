// morvell: commissioning and servicing of measuring transducers and I/O
// modules on RS-232/RS-485 lines.
#include "core/windowregistry.h"
#include "ui/morvellapplication.h"
#include "ui/startup.h"
#include "windowlist.h"

int main(int argc, char** argv) {
  morvell::TMorvellApplication app(argc, argv);
  morvell::RegisterProgramWindows(morvell::Windows());
  return morvell::RunProgram(app, morvell::Windows());
}
