// The pipe names of a server's lines and the ports they reach.
#include <gtest/gtest.h>

#include "pipe_names.h"

TEST(PipeNames, EachLineNameHasItsPortAndOtherNamesNone) {
  struct Case {
    const char* pipe;
    uint16_t base;
    int port;  // -1: not a line's name, or beyond the last port
  };
  const Case cases[] = {{"Morvell", 47100, 47100},   {"Morvell2", 47100, 47102}, {"Morvell99", 47100, 47199},
                        {"Morvell1", 47100, -1},     {"Morvell02", 47100, -1},   {"Morvell100", 47100, -1},
                        {"morvell", 47100, -1},      {"Morvell2x", 47100, -1},   {"NETCLIENT", 47100, -1},
                        {"", 47100, -1},             {"Morvell99", 65500, -1},   {"Morvell", 65535, 65535}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pipe);
    const auto port = io4710::linePort(c.pipe, c.base);
    EXPECT_EQ(port ? *port : -1, c.port);
  }
}
