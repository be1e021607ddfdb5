// io4710-probe: asks the devices on a line who they are, through the library.
//   io4710-probe [--port-map FILE] [--com N] [--speed BAUD] [--from A] [--to B]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "io4710.h"

namespace {

// Exits with status 2 on any malformed command line.
void usage() {
  std::cerr << "usage: io4710-probe [--port-map FILE] [--com N] [--speed BAUD] [--from ADDR] [--to ADDR] [--trace FILE]\n";
  std::exit(2);
}

long number(const char* text) {
  char* end = nullptr;
  // Base 0 accepts decimal, 0x-prefixed hex and 0-prefixed octal. Any character left after the
  // number rejects the argument.
  const long v = std::strtol(text, &end, 0);
  if (!end || *end) usage();
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  int com = 1;
  long speed = 9600, from = 1, to = 16;
  std::string portMap, trace;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Every option takes a value, so a flag without its value ends in usage().
    if (i + 1 >= argc) usage();
    const char* v = argv[++i];
    if (a == "--port-map") portMap = v;
    else if (a == "--com") com = static_cast<int>(number(v));
    else if (a == "--speed") speed = number(v);
    else if (a == "--from") from = number(v);
    else if (a == "--to") to = number(v);
    else if (a == "--trace") trace = v;
    else usage();
  }
  if (!portMap.empty()) {
    std::ifstream in(portMap);
    std::stringstream text;
    text << in.rdbuf();
    std::string map = text.str();
    xSetDLLConfig(IO_CFG_PORT_MAP, map.data());
  }
  if (!trace.empty()) {
    int32_t on = 1;
    xSetDLLConfig(IO_CFG_TRACE_PATH, trace.data());
    xSetDLLConfig(IO_CFG_TRACE, &on);
  }
  const io_handle_t h = comOpenDevice(com, static_cast<uint32_t>(speed), IO_CANAL_DIRECT, IO_RTS_OFF, "");
  if (h == IO4710_NO_CHANNEL) {
    std::cerr << "COM" << com << " does not open (error " << comGetLastOpenError() << ")\n";
    return 1;
  }
  std::printf("COM%d at %ld baud, addresses 0x%02lX..0x%02lX\n", com, speed, from, to);
  int found = 0;
  // The loop stops before address 0xFF, whatever --to says.
  for (long address = from; address <= to && address < 0xFF; ++address) {
    uint8_t id[10] = {};
    // Command 8 asks for 10 identity bytes. Addresses that fail or stay silent are skipped.
    if (!ipcCmdRun(h, static_cast<int32_t>(address), 8, nullptr, id, sizeof id, 0, 0)) continue;
    ++found;
    const unsigned model = (id[0] << 8) | id[1];
    // id[8] is the low byte and id[7] the high one. For example, id[7] = 1, id[8] = 2, id[9] = 3
    // gives 0x010302 = 66306.
    const unsigned serial = id[8] | (id[9] << 8) | (id[7] << 16);
    std::printf("  0x%02lX  model %04X  variant %02X  program %u  serial %u\n", address, model, id[2], id[5], serial);
  }
  std::printf("%d device(s) answered\n", found);
  comCloseDevice(h);
  // Exits with 0 only if at least one device answered.
  return found > 0 ? 0 : 1;
}
