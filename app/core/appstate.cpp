/*
 * Keeps the production flag and the start-up stage in relaxed atomics that any thread may read or
 * set. Also reports the program version and whether the arguments carry the production switch.
 */
#include "core/appstate.h"

#include <atomic>

#include "morvellversion.h"

namespace morvell {

namespace {
std::atomic<bool> productionMode{false};
std::atomic<int32_t> startupStage{0};
}  // namespace

bool ProductionMode() { return productionMode.load(std::memory_order_relaxed); }
void SetProductionMode(bool on) { productionMode.store(on, std::memory_order_relaxed); }

int32_t StartupStage() { return startupStage.load(std::memory_order_relaxed); }
void SetStartupStage(int32_t stage) { startupStage.store(stage, std::memory_order_relaxed); }

QString ProgramFileVersion() { return QString::fromLatin1(kMorvellVersion); }

// Index 0 is the program name, so a list holding only that, or nothing, gives false.
bool IsProductionSwitch(const QStringList& arguments) {
  return arguments.size() > 1 && arguments.at(1) == QStringLiteral("REJLIJCWA");
}

}  // namespace morvell
