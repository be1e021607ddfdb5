// The port list against a made-up /dev and /sys in a temporary folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "io4710/port_list.h"

namespace io4710 {
namespace {

namespace fs = std::filesystem;

// Builds a made-up dev and sys tree in its own temporary folder for each test, and hands both
// paths to listSerialPorts through roots().
class PortListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name so that separate tests and processes
    // never share one; remove_all clears anything an earlier run left behind.
    root_ = fs::temp_directory_path() / ("portlist-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(dev() / "serial" / "by-id");
    fs::create_directories(sys() / "class" / "tty");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path dev() const { return root_ / "dev"; }
  fs::path sys() const { return root_ / "sys"; }
  PortListRoots roots() const { return {dev().string(), sys().string()}; }

  static void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Each file gets one line ending in a newline; readAttribute strips the trailing blanks, so
    // "0403\n" reads back as "0403".
    std::ofstream(file) << text << '\n';
  }
  // The device is an empty plain file, because numberedNames only looks at the names in the
  // folder.
  void device(const std::string& name) { write(dev() / name, ""); }
  void byId(const std::string& link, const std::string& name) {
    // From dev/serial/by-id, "../../name" points at dev/name. Only the link's own target text is
    // used, so the target may be missing.
    fs::create_symlink("../../" + name, dev() / "serial" / "by-id" / link);
  }
  // A USB adapter as sysfs shows one: the device folder with its strings, the
  // interface below it, the tty port below that, and the class link to the port.
  void usb(const std::string& name, const std::string& maker, const std::string& model, const std::string& serial) {
    // addUsbStrings climbs from the canonical port folder through the interface folder to this
    // adapter folder, which is the first one holding idVendor.
    const fs::path adapter = sys() / "devices" / "pci0000:00" / "usb1" / ("1-" + name);
    write(adapter / "idVendor", "0403");
    write(adapter / "idProduct", "6001");
    write(adapter / "manufacturer", maker);
    write(adapter / "product", model);
    // When no serial file is written, readAttribute returns an empty serial and describeSerialPort
    // leaves out ", serial".
    if (!serial.empty()) write(adapter / "serial", serial);
    const fs::path port = adapter / ("1-" + name + ":1.0") / name;
    fs::create_directories(port);
    fs::create_directories(sys() / "class" / "tty" / name);
    // The class link is absolute; fs::canonical resolves it into sys/devices, which stays below
    // the sys root that stops the climb.
    fs::create_symlink(port, sys() / "class" / "tty" / name / "device");
  }
  void uartType(const std::string& name, const std::string& type) {
    write(sys() / "class" / "tty" / name / "type", type);
  }

  fs::path root_;
};

// tty0 and ttyUSBx fail the prefix-and-digits test, and ttyUSB0 is left out because a by-id link
// names it. ttyS3 is dropped for type 0, while ttyS10 has no type file and is kept. ttyS2 sorts
// before ttyS10 because shorter names come first.
TEST_F(PortListTest, ByIdNamesFirstWithTheirUsbStringsThenTheRestInNumberOrder) {
  for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM1", "ttyS10", "ttyS2", "ttyS3", "tty0", "ttyUSBx"}) device(name);
  usb("ttyUSB0", "FTDI", "FT232R USB UART", "A10K1234");
  usb("ttyUSB1", "Prolific", "USB-Serial Controller", "");
  byId("usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0", "ttyUSB0");
  uartType("ttyS2", "4");
  uartType("ttyS3", "0");  // a placeholder with no UART behind it

  const std::vector<SerialPortInfo> ports = listSerialPorts(roots());
  std::vector<std::string> paths;
  for (const auto& p : ports) paths.push_back(p.path);
  const std::string d = dev().string();
  EXPECT_EQ(paths, (std::vector<std::string>{d + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0",
                                             d + "/ttyUSB1", d + "/ttyACM1", d + "/ttyS2", d + "/ttyS10"}));
  ASSERT_EQ(ports.size(), 5u);
  EXPECT_EQ(ports[0].device, "ttyUSB0");
  EXPECT_EQ(ports[0].manufacturer, "FTDI");
  EXPECT_EQ(ports[0].product, "FT232R USB UART");
  EXPECT_EQ(ports[0].serial, "A10K1234");
  EXPECT_EQ(ports[0].vendorId, "0403");
  EXPECT_EQ(ports[0].productId, "6001");
  EXPECT_EQ(describeSerialPort(ports[0]), "FTDI FT232R USB UART (0403:6001), serial A10K1234, ttyUSB0");
  EXPECT_EQ(describeSerialPort(ports[1]), "Prolific USB-Serial Controller (0403:6001), ttyUSB1");
  EXPECT_EQ(ports[2].manufacturer, "");
  // ttyACM1 has no sysfs entry, so every USB string is empty and the description falls back to the
  // device name.
  EXPECT_EQ(describeSerialPort(ports[2]), "ttyACM1");
}

TEST_F(PortListTest, NothingThereIsAnEmptyListAndAMissingTreeIsNoError) {
  EXPECT_TRUE(listSerialPorts(roots()).empty());
  // A missing by-id folder or dev folder only sets the iterator's error code, so every loop simply
  // does nothing.
  EXPECT_TRUE(listSerialPorts({(root_ / "none").string(), (root_ / "none").string()}).empty());
}

// The plain file is not a symlink, so its device stays empty and its description is empty. The
// dangling link still gives ttyUSB9, because read_symlink does not follow it. "usb-gone" sorts
// before "usb-plain".
TEST_F(PortListTest, ABrokenOrPlainByIdEntryIsStillListed) {
  std::ofstream(dev() / "serial" / "by-id" / "usb-plain-if00");
  fs::create_symlink("../../ttyUSB9", dev() / "serial" / "by-id" / "usb-gone-if00");
  const std::vector<SerialPortInfo> ports = listSerialPorts(roots());
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0].device, "ttyUSB9");
  EXPECT_EQ(ports[1].device, "");
  EXPECT_EQ(describeSerialPort(ports[1]), "");
}

}  // namespace
}  // namespace io4710
