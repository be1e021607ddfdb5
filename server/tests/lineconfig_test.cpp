// The configuration file: what it holds, and each mistake refused with the
// file and line it is on.
#include <gtest/gtest.h>

#include "lineconfig.h"

using morvell::lined::ParseConfig;

// Sets every key to a value other than its default, with a comment line, a trailing comment after
// a value and spaces inside a section's brackets.
TEST(LineConfig, ReadsTheServiceAndItsLines) {
  const auto outcome = ParseConfig(
      "# a comment\n"
      "listen = 0.0.0.0\n"
      "port = 47200   # the line Morvell\n"
      "allow = 127.0.0.1; 10.1.0.0/16 ::1\n"
      "max-clients = 3\n"
      "idle-timeout = 0\n"
      "write-enable-code = 0x5A\n"
      "\n"
      "[line Morvell]\n"
      "device = COM4\n"
      "[ line Morvell2 ]\n"
      "device = /dev/ttyUSB0\n"
      "speed = 19200\n"
      "rts = toggle\n",
      "lined.conf");
  // On failure the message shows the first error.
  ASSERT_TRUE(outcome.config) << outcome.errors.front();
  const auto& c = *outcome.config;
  EXPECT_EQ(c.listen, "0.0.0.0");
  EXPECT_EQ(c.port, 47200);
  // The allow-list is kept as written, separators included.
  EXPECT_EQ(c.allow, "127.0.0.1; 10.1.0.0/16 ::1");
  EXPECT_EQ(c.maxClients, 3);
  // An idle-timeout of 0 stays 0 in milliseconds: never.
  EXPECT_EQ(c.idleTimeoutMs, 0);
  EXPECT_EQ(c.writeEnableCode, 0x5Au);
  // An absent code stays unset, so the library's own is used.
  EXPECT_FALSE(c.factoryUnlockCode);
  ASSERT_EQ(c.lines.size(), 2u);
  EXPECT_EQ(c.lines[0].name, "Morvell");
  // "COM4" gives com 4, and the first line takes the default speed 9600 and RTS mode 3 (off).
  EXPECT_EQ(c.lines[0].com, 4);
  EXPECT_EQ(c.lines[0].speed, 9600u);
  EXPECT_EQ(c.lines[0].rtsMode, 3);
  EXPECT_EQ(c.lines[1].name, "Morvell2");
  EXPECT_EQ(c.lines[1].device, "/dev/ttyUSB0");
  // A device path gives com 0; "toggle" gives RTS mode 1.
  EXPECT_EQ(c.lines[1].com, 0);
  EXPECT_EQ(c.lines[1].speed, 19200u);
  EXPECT_EQ(c.lines[1].rtsMode, 1);
  EXPECT_EQ(c.lines[1].lineNumber, 11);
}

TEST(LineConfig, MistakesAreRefusedWithTheirLines) {
  // Appended so each case has a line to serve and shows only its own mistake; without it "no line
  // to serve" would be added.
  const std::string line = "\n[line Morvell]\ndevice = COM1\n";  // a valid line after the mistake
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> errors;
  };
  // Errors name file:line in file order, and parsing goes on after a mistake, so one text can give
  // several. A section without a device points at its header, and "com1" matches COM1 whatever its
  // case. Morvell99 at port 65500 would need 65599, so that error points at the port line.
  const Case cases[] = {
      {"unknown key", "bogus = 1" + line, {"f.conf:1: unknown key \"bogus\""}},
      {"no equals sign", "port 47100" + line, {"f.conf:1: \"key = value\" or \"[line NAME]\" expected"}},
      {"port out of range", "port = 70000" + line, {"f.conf:1: port: 1 .. 65535 expected"}},
      {"host name to listen on", "listen = example.org" + line,
       {"f.conf:1: listen: a numeric IPv4 or IPv6 address expected"}},
      {"bad allow-list entry", "allow = 127.0.0.1 10.0.0.0/40" + line,
       {"f.conf:1: allow: \"10.0.0.0/40\" is neither an IPv4 or IPv6 address nor an IPv4 network (a.b.c.d/n)"}},
      {"no client allowed", "max-clients = 0" + line, {"f.conf:1: max-clients: 1 .. 1000 expected"}},
      {"codes out of range", "write-enable-code = 0x100\nfactory-unlock-code = 0x1FFFFFFFF" + line,
       {"f.conf:1: write-enable-code: 0 .. 255 (or 0x00 .. 0xFF) expected",
        "f.conf:2: factory-unlock-code: a 32-bit number expected"}},
      {"key twice", "port = 1\nport = 2" + line, {"f.conf:2: \"port\" is given twice"}},
      {"empty value", "allow =" + line, {"f.conf:1: \"allow\" has no value"}},
      {"not a line's pipe name", "[line Morvell1]\ndevice = COM2\n" + line,
       {"f.conf:1: \"Morvell1\" is not a line's pipe name (Morvell, Morvell2 .. Morvell99)"}},
      {"other section", "[server]\n" + line, {"f.conf:1: unknown section \"server\" (only [line NAME])"}},
      {"line without device", "[line Morvell2]\nspeed = 9600\n" + line, {"f.conf:1: line \"Morvell2\" has no device"}},
      {"same name twice", line + "[line Morvell]\ndevice = COM2\n",
       {"f.conf:4: line \"Morvell\" is already given on line 2"}},
      {"same device twice", line + "[line Morvell2]\ndevice = com1\n",
       {"f.conf:4: device com1 is already served as \"Morvell\""}},
      {"relative device path", "[line Morvell2]\ndevice = ttyUSB0\n" + line,
       {"f.conf:2: device: COM1 .. COM30 or an absolute device path (without ';' or '=') expected"}},
      {"COM beyond 30", "[line Morvell2]\ndevice = COM31\n" + line,
       {"f.conf:2: device: COM1 .. COM30 or a device path expected"}},
      {"bad speed and rts", "[line Morvell2]\ndevice = COM2\nspeed = fast\nrts = maybe\n" + line,
       {"f.conf:3: speed: 300 .. 921600 expected", "f.conf:4: rts: off, on or toggle expected"}},
      {"beyond the last port", "port = 65500\n[line Morvell99]\ndevice = COM2\n",
       {"f.conf:1: line \"Morvell99\" would be served beyond port 65535"}},
      {"no line", "port = 47100\n", {"f.conf: no line to serve (a [line NAME] section with its device)"}},
  };
  // Each case must give exactly its errors, in order, and no configuration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = ParseConfig(c.text, "f.conf");
    EXPECT_FALSE(outcome.config);
    EXPECT_EQ(outcome.errors, c.errors);
  }
}
