/*
 * Keeps the served lines in step with each configuration passed to apply. It hands the library the
 * firmware codes and a port map that turns device paths into COM numbers. Lines that are gone,
 * changed, moved or displaced are destroyed, and the rest keep their clients. Every unserved line
 * then opens by its COM number.
 */
#include "lineservice.h"

#include <set>

#include "io4710.h"
#include "log.h"

namespace morvell::lined {
namespace {

// COM numbers 1 .. 30, the range the enable flags and the path map cover.
constexpr int kComCount = 30;

const LineConfig* Find(const ServiceConfig& config, const std::string& name) {
  for (const LineConfig& l : config.lines)
    if (l.name == name) return &l;
  return nullptr;
}

}  // namespace

LineService::LineService() {
  uint8_t enabled[kComCount];
  for (auto& flag : enabled) flag = 1;
  // Every COM number is enabled first; each GET call below then fills its struct's value with the
  // library's own code, kept for reloads.
  xSetDLLConfig(IO_CFG_PORT_ENABLE, enabled);
  TFirmwareConst writeEnable{IO_FW_WRITE_ENABLE_CODE, 0}, unlock{IO_FW_FACTORY_UNLOCK, 0};
  xSetDLLConfig(IO_CFG_GET_FIRMWARE, &writeEnable);
  xSetDLLConfig(IO_CFG_GET_FIRMWARE, &unlock);
  defaultWriteEnable_ = writeEnable.value;
  defaultFactoryUnlock_ = unlock.value;
}

LineService::~LineService() { lines_.clear(); }

int LineService::apply(const ServiceConfig& config) {
  // Taken by every line at its next request; never logged.
  TFirmwareConst writeEnable{IO_FW_WRITE_ENABLE_CODE, config.writeEnableCode.value_or(defaultWriteEnable_)};
  TFirmwareConst unlock{IO_FW_FACTORY_UNLOCK, config.factoryUnlockCode.value_or(defaultFactoryUnlock_)};
  xSetDLLConfig(IO_CFG_FIRMWARE, &writeEnable);
  xSetDLLConfig(IO_CFG_FIRMWARE, &unlock);
  // Where the service listens is every line's: a change there restarts them all.
  const bool moved = started_ && (config.listen != current_.listen || config.port != current_.port);
  std::set<int> comsWanted;
  for (const LineConfig& l : config.lines)
    if (l.com) comsWanted.insert(l.com);
  for (auto it = lines_.begin(); it != lines_.end();) {
    const LineConfig* wanted = Find(config, it->first);
    // A device path's line gives way when its COM number is now a line's own.
    const auto path = pathComs_.find(it->second->config().device);
    // Example: /dev/ttyUSB0 mapped to 30 and a new COM30 line: the path's line stops here, its
    // entry is dropped below, and comFor gives it 29 if nothing else holds that.
    const bool displaced = path != pathComs_.end() && comsWanted.count(path->second);
    // Erasing destroys the ServedLine, closing its channel and connections; a kept line only takes
    // the new allow-list, cap and time-out.
    if (moved || displaced || !wanted || !wanted->sameAs(it->second->config())) {
      it = lines_.erase(it);
    } else {
      it->second->setPolicy(config);
      ++it;
    }
  }
  // Device paths no line holds any more give their COM numbers back.
  for (auto it = pathComs_.begin(); it != pathComs_.end();) {
    bool held = false;
    for (const auto& [name, line] : lines_) held = held || line->config().device == it->first;
    it = held ? std::next(it) : pathComs_.erase(it);
  }
  handMapToLibrary();  // a number given back must not lead to its old path any more
  current_ = config;
  started_ = true;
  for (const LineConfig& line : config.lines) {
    if (lines_.count(line.name)) continue;
    const int com = comFor(line, config);
    if (com == 0) {
      Log(LogLevel::Fault, line.name + ": no COM number is left for " + line.device);
      continue;
    }
    auto served = std::make_unique<ServedLine>(line, config);
    std::string why;
    if (!served->start(com, why)) {
      Log(LogLevel::Fault, line.name + ": " + why);
      continue;
    }
    lines_.emplace(line.name, std::move(served));
  }
  return static_cast<int>(lines_.size());
}

int LineService::comFor(const LineConfig& line, const ServiceConfig& config) {
  if (line.com) return line.com;
  if (const auto it = pathComs_.find(line.device); it != pathComs_.end()) return it->second;
  std::set<int> taken;
  for (const LineConfig& l : config.lines)
    if (l.com) taken.insert(l.com);
  for (const auto& [path, com] : pathComs_) taken.insert(com);
  // Free numbers go from 30 down, skipping every COM a line names and every number already mapped;
  // with COM1 and COM30 named, a path gets 29; 0 when all are taken.
  for (int com = kComCount; com >= 1; --com) {
    if (taken.count(com)) continue;
    pathComs_[line.device] = com;
    handMapToLibrary();
    return com;
  }
  return 0;
}

void LineService::handMapToLibrary() {
  std::string map;
  // Example: {/dev/a: 29, /dev/b: 30} gives "29=/dev/a;30=/dev/b;".
  for (const auto& [path, com] : pathComs_) map += std::to_string(com) + "=" + path + ";";
  xSetDLLConfig(IO_CFG_PORT_MAP, map.data());
}

}  // namespace morvell::lined
