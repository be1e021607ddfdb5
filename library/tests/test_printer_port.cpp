// The printer port's status register: read through the parallel port driver,
// or a failure of its own where the machine has no such port.
#include <gtest/gtest.h>
#include <unistd.h>

#include "io4710.h"

namespace {

TEST(PrinterPort, MissingPortFailsWithItsOwnError) {
  if (::access("/dev/parport0", F_OK) == 0) GTEST_SKIP() << "this machine has a parallel port";
  uint8_t status = 0xAA;
  errClear();
  EXPECT_EQ(printerStatusRead(1, &status), 0);
  EXPECT_EQ(errGetLastError(), IO_ERR_NO_PRINTER_PORT);
  EXPECT_EQ(status, 0xAA);
  EXPECT_STRNE(errGetTextError(IO_ERR_NO_PRINTER_PORT), "");
  EXPECT_STRNE(errGetTextErrorOEM(IO_ERR_NO_PRINTER_PORT), "");
  EXPECT_EQ(printerStatusClose(1), 0);  // nothing was claimed
  errClear();
  EXPECT_EQ(portDirectRead(IO_LPT1_STATUS), 0);
  EXPECT_EQ(errGetLastError(), IO_ERR_NO_PRINTER_PORT);
}

TEST(PrinterPort, ArgumentsOutOfRange) {
  uint8_t status = 0;
  for (int32_t lpt : {0, 4, -1}) {
    SCOPED_TRACE(lpt);
    errClear();
    EXPECT_EQ(printerStatusRead(lpt, &status), 0);
    EXPECT_EQ(errGetLastError(), 6);
  }
  errClear();
  EXPECT_EQ(printerStatusRead(1, nullptr), 0);
  EXPECT_EQ(errGetLastError(), 6);
  // Other addresses are not accessed at all.
  errClear();
  EXPECT_EQ(portDirectRead(0x3FE), 0);
  EXPECT_EQ(errGetLastError(), 0);
}

}  // namespace
