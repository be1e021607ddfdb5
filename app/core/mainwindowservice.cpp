#include "core/mainwindowservice.h"

namespace morvell {
namespace {

// The program has one main window.
TMainWindowService* g_service = nullptr;

}  // namespace

void SetMainWindowService(TMainWindowService* service) { g_service = service; }

TMainWindowService* MainWindowService() { return g_service; }

}  // namespace morvell
