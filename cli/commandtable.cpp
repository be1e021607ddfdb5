// The command table: names, usage and help of every command.
#include "commands.h"

namespace morvell::cli {

const std::vector<CommandRow>& Commands() {
  static const std::vector<CommandRow> rows = {
      {"scan", "scan    [--from A] [--to B] [--speeds LIST|all]",
       "Asks every address from A (default 0) to B (default 254) who it is, skipping the\n"
       "broadcast address 255, and prints one row per device found: line, speed, address,\n"
       "kind, model, variant, version, serial, name. The speed is --speed unless --speeds\n"
       "gives a comma-separated list, or all (the speeds of the program's device search);\n"
       "with several speeds only those at which a device answers the broadcast probe are\n"
       "scanned. Exits 1 when nothing is found.\n",
       {{"--from"}, {"--to"}, {"--speeds"}}, 0, 0, RunScan, nullptr},
      {"info", "info    ADDRESS",
       "Prints the identity of one device as one row: the scan columns, then the other\n"
       "fields of its identity record.\n",
       {}, 1, 1, RunInfo, nullptr},
      {"read", "read    ADDRESS [--mask M] [--count N] [--interval MS]",
       "Reads the measurements of a transducer: one row per read with the time, the\n"
       "address and the values of the blocks in the mask (default: the mask the live\n"
       "cycle uses for the device). --count (default 1; 0 reads until Ctrl-C), --interval\n"
       "is the period from one read's start to the next (default 1000 ms).\n",
       {{"--mask"}, {"--count"}, {"--interval"}}, 1, 1, RunRead, nullptr},
      {"journal", "journal ADDRESS KIND [--first N] [--count N]",
       "Dumps a journal of a transducer, one row per line the archive viewer shows, with\n"
       "its columns (the record number, then the viewer's sections; the profile journal:\n"
       "the profile grid's columns). KIND is the journal code, e.g. 4 (events) or 0x10\n"
       "(profiles); a device keeps the journals of its variant. --first is the record\n"
       "number to start at (default 1), --count the number of records (default 0: to the\n"
       "end). Ctrl-C stops between chunks; a progress bar shows on a terminal.\n",
       {{"--first"}, {"--count"}}, 2, 2, RunJournal, nullptr},
      {"clock", "clock   ADDRESS [--set]",
       "Shows the device time, the PC time and their difference (PC minus device, in ms),\n"
       "read at a whole second of the PC's clock. --set first sets the device clock to the\n"
       "PC's local time, sent so that it arrives on the whole second, then reads it back\n"
       "(exit 1 when it is a second or more off). A device that guards its clock with a\n"
       "password gets the one in the environment variable MORVELL_CLOCK_PASSWORD.\n",
       {{"--set", false}}, 1, 1, RunClock, nullptr},
  };
  return rows;
}

}  // namespace morvell::cli
