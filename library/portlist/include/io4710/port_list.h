// The serial devices this computer has, for a person choosing one: the stable
// /dev/serial/by-id names first, then the ttyUSB, ttyACM and ttyS devices not
// already named there, each with the USB maker, model and serial number where
// sysfs knows them. Standard library and POSIX only.
#pragma once

#include <string>
#include <vector>

namespace io4710 {

struct SerialPortInfo {
  std::string path;          // what to open: the by-id link, else /dev/<device>
  std::string device;        // the kernel's name ("ttyUSB0"); empty when a by-id link cannot be followed
  std::string manufacturer;  // USB strings, empty when sysfs has none
  std::string product;
  std::string serial;
  std::string vendorId;      // "0403", empty outside USB
  std::string productId;
};

// Where the device and sysfs trees are: "/dev" and "/sys" outside tests.
struct PortListRoots {
  std::string dev = "/dev";
  std::string sys = "/sys";
};

// The serial devices, in a fixed order: by-id names by name, then ttyUSB,
// ttyACM and ttyS each in number order (ttyS2 before ttyS10). A ttyS device
// that sysfs says has no UART behind it (port type 0) is left out.
std::vector<SerialPortInfo> listSerialPorts(const PortListRoots& roots = {});

// "maker model (vvvv:pppp), serial S", or the device name when sysfs says
// nothing more; empty when nothing is known.
std::string describeSerialPort(const SerialPortInfo& port);

}  // namespace io4710
