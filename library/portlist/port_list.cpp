#include "io4710/port_list.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace io4710 {

namespace fs = std::filesystem;

namespace {

// The first line of a small sysfs file, blanks at its end dropped; empty when unreadable.
std::string readAttribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  line.erase(line.find_last_not_of(" \t\r\n") + 1);
  return line;
}

// Names in `dir` starting with `prefix` followed by digits only, in number order.
std::vector<std::string> numberedNames(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return names;
}

// The USB strings of the device `name` is on: up from its sysfs device to the
// first folder with an idVendor, never above the sysfs root.
void addUsbStrings(const PortListRoots& roots, SerialPortInfo& port) {
  if (port.device.empty()) return;
  std::error_code ec;
  const fs::path sysRoot = fs::weakly_canonical(roots.sys, ec);
  if (ec) return;
  fs::path dir = fs::canonical(fs::path(roots.sys) / "class" / "tty" / port.device / "device", ec);
  if (ec) return;
  for (; !dir.empty() && dir != sysRoot && dir != dir.root_path(); dir = dir.parent_path()) {
    if (!fs::exists(dir / "idVendor", ec)) continue;
    port.vendorId = readAttribute(dir / "idVendor");
    port.productId = readAttribute(dir / "idProduct");
    port.manufacturer = readAttribute(dir / "manufacturer");
    port.product = readAttribute(dir / "product");
    port.serial = readAttribute(dir / "serial");
    return;
  }
}

// False for a ttyS device sysfs says has no UART (port type 0).
bool hasUart(const PortListRoots& roots, const std::string& device) {
  const std::string type = readAttribute(fs::path(roots.sys) / "class" / "tty" / device / "type");
  return type.empty() || type != "0";
}

}  // namespace

std::vector<SerialPortInfo> listSerialPorts(const PortListRoots& roots) {
  std::vector<SerialPortInfo> ports;
  std::set<std::string> named;  // devices a by-id link already stands for
  std::error_code ec;
  const fs::path byId = fs::path(roots.dev) / "serial" / "by-id";
  std::vector<fs::path> links;
  for (fs::directory_iterator it(byId, ec), end; !ec && it != end; it.increment(ec))
    if (!it->is_directory(ec)) links.push_back(it->path());
  std::sort(links.begin(), links.end());
  for (const fs::path& link : links) {
    SerialPortInfo port;
    port.path = link.string();
    std::error_code linkError;
    if (fs::is_symlink(link, linkError)) {
      port.device = fs::read_symlink(link, linkError).filename().string();
      if (linkError) port.device.clear();
    }
    if (!port.device.empty()) named.insert(port.device);
    addUsbStrings(roots, port);
    ports.push_back(std::move(port));
  }
  for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
    for (const std::string& name : numberedNames(roots.dev, prefix)) {
      if (named.count(name) != 0) continue;
      if (std::string(prefix) == "ttyS" && !hasUart(roots, name)) continue;
      SerialPortInfo port;
      port.path = (fs::path(roots.dev) / name).string();
      port.device = name;
      addUsbStrings(roots, port);
      ports.push_back(std::move(port));
    }
  }
  return ports;
}

std::string describeSerialPort(const SerialPortInfo& port) {
  std::string text = port.manufacturer;
  if (!port.product.empty()) text += (text.empty() ? "" : " ") + port.product;
  if (!port.vendorId.empty()) text += (text.empty() ? "(" : " (") + port.vendorId + ":" + port.productId + ")";
  if (!port.serial.empty()) text += (text.empty() ? "serial " : ", serial ") + port.serial;
  if (text.empty()) return port.device;
  return port.device.empty() ? text : text + ", " + port.device;
}

}  // namespace io4710
