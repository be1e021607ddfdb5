// The trace file: record format, hidden secrets, the 1 MiB restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fake_line.h"
#include "io4710.h"
#include "io4710/packet_log.h"
#include "trace.h"

using namespace io4710;
using namespace io4710::testing;

// Each test traces into a file named after the process id in the temp directory. The file is
// removed before tracing is switched on, so every test starts with an empty trace.
class Trace : public FakeLineTest {
 protected:
  void SetUp() override {
    FakeLineTest::SetUp();
    path = std::filesystem::temp_directory_path() / ("io4710-trace-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    std::string p = path.string();
    // The path is handed over before the trace switch, so the first traced frame already goes to
    // this file.
    xSetDLLConfig(IO_CFG_TRACE_PATH, p.data());
    int32_t on = 1;
    xSetDLLConfig(IO_CFG_TRACE, &on);
  }
  void TearDown() override {
    std::filesystem::remove(path);
    FakeLineTest::TearDown();
  }
  // The file is read in binary so the "\r\n" line endings reach the assertions unchanged.
  std::string contents() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path path;
};

TEST_F(Trace, FramesAndFailures) {
  Bytes data(25);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  // The 25-byte response is built so that the command fails, and the trace ends with an
  // ErrorCRCEndPocket line.
  transport->feed(makeResponse(0x21, data, -1, 'e'));
  uint8_t out[25];
  EXPECT_EQ(ipcCmdRun(handle, 0x21, 7, nullptr, out, 25, 0, 0), 0);
  std::istringstream lines(contents());
  std::string request, header, packet, end;
  std::getline(lines, request);
  std::getline(lines, header);
  std::getline(lines, packet);
  std::getline(lines, end);
  // The request line is two spaces followed by the 18 frame bytes. The last two of these, the CRC,
  // are taken from the same request built locally. getline strips the '\n', which leaves the '\r'.
  EXPECT_EQ(request, "  05 64 00 00 21 00 07 00 00 00 00 00 00 00 00 00 " +
                         [] {
                           char crc[8];
                           const Bytes f = makeRequest(0x21, 7);
                           // "xx xx " plus the terminating NUL takes 7 of the 8 bytes.
                           std::snprintf(crc, sizeof crc, "%02x %02x ", f[16], f[17]);
                           return std::string(crc);
                         }() + "\r");
  EXPECT_EQ(header.substr(0, 20), "        1d 00 21 00 ");
  EXPECT_EQ(packet.substr(0, 17), "           0a 0b ");
  EXPECT_EQ(end.substr(0, 30), "    ErrorCRCEndPocket  0 : 18 ");
  // Only its owner may read what the devices answered.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(Trace, SecretsAreNeverWritten) {
  EXPECT_EQ(ipcCmdRun(handle, 3, 46, nullptr, nullptr, 0, 0x05, 0x11223344), 1);
  const std::string text = contents();
  // The 32-bit value 0x11223344 would be traced in little-endian order; it must not appear at all.
  EXPECT_EQ(text.find("44 33 22 11"), std::string::npos);
  EXPECT_EQ(text.find("a5"), std::string::npos);  // the write-enable code
  // This command sends two frames, and both are expected with their hidden bytes and the CRC
  // written as "** ".
  EXPECT_NE(text.find("  05 64 00 00 03 00 06 ** ** ** ** 00 00 00 00 00 ** ** \r\n"), std::string::npos);
  EXPECT_NE(text.find("  05 64 00 00 03 00 01 ** 00"), std::string::npos);
}

// Every command that carries a password, a code, an unlock word or a guard
// word has those bytes (and the CRC) written as "** ".
TEST_F(Trace, EverySecretOfTheCommandTableIsHidden) {
  struct Case {
    const char* what;
    uint8_t command;
    // first and count index the 9 parameter bytes. The parameter at index k is frame byte 7 + k,
    // so CLEAR_ARCHIVE (1, 4) hides frame bytes 8 to 11.
    int first, count;  // the secret parameter bytes
  } cases[] = {
      {"journal clearing / tariff write password", IO_CMD_CLEAR_ARCHIVE, 1, 4},
      {"hidden prefix and clear code", IO_CMD_READ_CLOCK, 0, 4},
      {"hidden prefix", IO_CMD_SET_CLOCK, 0, 2},
      {"telecontrol guard; module factory unlock word", 5, 5, 4},
      {"converter write-enable code", IO_RK_CMD_3744_WRITE_ENABLE, 0, 1},
      {"protocol guard", IO_CMD_SET_PROTOCOL, 1, 4},
      {"passwords; identity guard", IO_CMD_SET_PASSWORD, 1, 8},
      {"module output guard", IO_RK_CMD_SET_DOUT, 2, 2},
      {"table-end guard", IO_RK_CMD_3750_TABLE_END, 0, 2},
      {"RK3743 output guard", IO_RK_CMD_3743_SET_OUTPUT, 3, 2},
      {"present password", IO_CMD_PRESENT_PASSWORD, 0, 4},
      {"factory unlock", IO_CMD_FACTORY_UNLOCK, 0, 4},
      {"write-enable code", IO_CMD_WRITE_ENABLE, 0, 1},
      {"energy counter reset password", IO_CMD_RESET_ENERGY, 0, 4},
      {"pulse counter reset password", IO_CMD_RESET_IMPULSES, 0, 4},
  };
  const uint8_t params[9] = {0xd1, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The trace file is removed before each command, so contents() holds exactly one frame.
    std::filesystem::remove(path);
    ASSERT_EQ(ipcCmdRun(handle, 3, c.command, params, nullptr, 0, 0, 0), 1);
    const Bytes frame = makeRequest(3, c.command, Bytes(params, params + 9));
    std::string expected = "  ";
    char hex[4];
    for (size_t i = 0; i < frame.size(); ++i) {
      // A byte is hidden if it falls in the command's secret range, or if it is at index 16 or
      // later, which in an 18-byte frame are the two CRC bytes.
      const bool secret = (i >= 7 + static_cast<size_t>(c.first) && i < 7 + static_cast<size_t>(c.first + c.count)) ||
                          i >= 16;
      std::snprintf(hex, sizeof hex, "%02x ", frame[i]);
      expected += secret ? "** " : hex;
    }
    EXPECT_EQ(contents(), expected + "\r\n");
    // The library's own secret table must give the same range this case expects.
    EXPECT_EQ(cmdSecretParams(c.command), IO_SECRET_BYTES(c.first, c.count));
  }
  // A command without secrets is written whole.
  std::filesystem::remove(path);
  ASSERT_EQ(ipcCmdRun(handle, 3, IO_CMD_FIX_DATA, params, nullptr, 0, 0, 0), 1);
  EXPECT_EQ(contents().find("**"), std::string::npos);
}

// Asked for, each line starts with its time and direction; the rest of the
// line is the plain format.
TEST_F(Trace, StampsTellTimeAndDirection) {
  // The stamp flag is ORed onto the plain "on" value 1.
  int32_t stamped = 1 | IO_TRACE_STAMPS;
  xSetDLLConfig(IO_CFG_TRACE, &stamped);
  Bytes data(10, 0x11);
  transport->feed(makeResponse(0x21, data));
  uint8_t out[10];
  EXPECT_EQ(ipcCmdRun(handle, 0x21, 8, nullptr, out, 10, 0, 0), 1);
  transport->failWrites = true;
  EXPECT_EQ(ipcCmdRun(handle, 0x21, 22, nullptr, nullptr, 0, 0, 0), 0);
  std::istringstream lines(contents());
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_GE(got.size(), 3u);
  // "<seconds>.<6 digits> <way> <the plain line>"
  struct Stamped {
    bool ok;
    char way;
    std::string rest;
  };
  auto split = [](const std::string& line) {
    const size_t dot = line.find('.');
    const bool ok = dot != std::string::npos && dot > 0 && line.size() > dot + 10 &&
                    std::all_of(line.begin(), line.begin() + dot, ::isdigit) &&
                    std::all_of(line.begin() + dot + 1, line.begin() + dot + 7, ::isdigit) && line[dot + 7] == ' ' &&
                    line[dot + 9] == ' ' && line.back() == '\r';
    // In "12.345678 > X\r", the dot is at 2, the direction at 10, and the rest starts at 12. Its
    // length, size − dot − 11, leaves out the trailing '\r'.
    return ok ? Stamped{true, line[dot + 8], line.substr(dot + 10, line.size() - dot - 11)} : Stamped{false, 0, {}};
  };
  // The failed send is the last line written, so it is taken from the back.
  const Stamped request = split(got[0]), header = split(got[1]), failure = split(got.back());
  ASSERT_TRUE(request.ok && header.ok && failure.ok) << contents();
  EXPECT_EQ(request.way, '>');
  EXPECT_EQ(request.rest.rfind("  05 64 00 00 21 00 08 ", 0), 0u);
  EXPECT_EQ(header.way, '<');
  EXPECT_EQ(header.rest.rfind("        ", 0), 0u);
  EXPECT_EQ(failure.way, '>');
  EXPECT_EQ(failure.rest, "    ErrorCOMSend: f0 f0 ");
  // Switched on plainly again, lines are as they always were.
  int32_t plain = 1;
  xSetDLLConfig(IO_CFG_TRACE, &plain);
  transport->failWrites = false;
  std::filesystem::remove(path);
  EXPECT_EQ(ipcCmdRun(handle, 1, 22, nullptr, nullptr, 0, 0, 0), 1);
  // With the file removed and stamps switched off, the very first character is the plain two-space
  // indent.
  EXPECT_EQ(contents().rfind("  05 64 00 00 01 00 16 ", 0), 0u);
}

TEST_F(Trace, SilenceAndWriteFailure) {
  uint8_t out[10];
  // Nothing has been fed, so this first command hears no answer and is traced as
  // ErrorPoketHeadNotRead. The second fails while sending.
  EXPECT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 0);
  transport->failWrites = true;
  EXPECT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 0);
  const std::string text = contents();
  EXPECT_NE(text.find("    ErrorPoketHeadNotRead  0 : 00 00 \r\n"), std::string::npos);
  EXPECT_NE(text.find("    ErrorCOMSend: f0 f0 \r\n"), std::string::npos);
}

TEST_F(Trace, LargeFileStartsAnew) {
  {
    std::ofstream big(path, std::ios::binary);
    // The file is made one byte larger than kTraceLimit.
    big << std::string(kTraceLimit + 1, 'x');
  }
  EXPECT_EQ(ipcCmdRun(handle, 1, 22, nullptr, nullptr, 0, 0, 0), 1);
  const std::string text = contents();
  EXPECT_EQ(text.rfind("  05 64 00 00 01 00 16 ", 0), 0u);
  // The oversized file was started anew, so only the single request line remains.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}
