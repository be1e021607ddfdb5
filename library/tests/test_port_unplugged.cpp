// A USB adapter unplugged while its channel is open: the device file goes
// (a simulated line's pseudo-terminal closing does the same), exchanges fail,
// an open while it is away says "not found", and once it is back under its
// stable name the next open talks to it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "io4710.h"
#include "sim_line.h"

namespace {

using morvell::sim::testing::SimLine;
using morvell::sim::testing::SimLineOptions;

constexpr int kPort = 17;  // one of the ports enabled by default, apart from the other tests
constexpr const char* kSeed = "[transducer]\naddress = 5\nmoving = off\n";

void MapPort(const std::string& path) {
  std::string map = path.empty() ? std::string() : std::to_string(kPort) + "=" + path;
  xSetDLLConfig(IO_CFG_PORT_MAP, map.data());
}

TEST(UnpluggedPort, ExchangesFailAndTheNextOpenWorksWhenItIsBack) {
  namespace fs = std::filesystem;
  const fs::path link = fs::temp_directory_path() / ("io4710-adapter-" + std::to_string(::getpid()));
  fs::remove(link);
  SimLineOptions options;
  options.comPort = kPort;
  options.mapPorts = false;
  std::optional<SimLine> adapter(std::in_place, kSeed, options);
  fs::create_symlink(adapter->path(), link);
  MapPort(link.string());

  io_handle_t h = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(h, IO4710_NO_CHANNEL) << comGetLastOpenError();
  TDeviceType identity{};
  EXPECT_EQ(kvGetType(h, 5, &identity), IO_MODEL_4710);

  adapter.reset();  // unplugged
  EXPECT_FALSE(fs::exists(link));
  EXPECT_EQ(kvGetType(h, 5, &identity), IO_MODEL_NONE);
  comCloseDevice(h);
  EXPECT_EQ(comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr), IO4710_NO_CHANNEL);
  EXPECT_EQ(comGetLastOpenError(), 2);  // not found

  adapter.emplace(kSeed, options);  // plugged in again: the stable name points at it
  fs::remove(link);
  fs::create_symlink(adapter->path(), link);
  h = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(h, IO4710_NO_CHANNEL);
  EXPECT_EQ(kvGetType(h, 5, &identity), IO_MODEL_4710);
  comCloseDevice(h);
  MapPort({});
  fs::remove(link);
}

}  // namespace
