// The command table: names, usage and help of every command.
#include "commands.h"

namespace morvell::cli {

// The dispatch table of morvell-cli. CommandUsageError finds a command's synopsis here by
// comparing the command text with each row's name, so a row's name is its key.
const std::vector<CommandRow>& Commands() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid. Each row holds, in order, the name, the synopsis, the help, the command's own options,
  // the lowest and highest count of positional words, the runner, and the not-built reason. The
  // word bounds are: scan takes 0 or 1 (ADDRESSES is optional), info, read and clock take exactly
  // 1, and journal takes exactly 2 (ADDRESS and KIND). Every row has a runner, so each not-built
  // reason is null.
  static const std::vector<CommandRow> rows = {
      {"scan", "scan    [ADDRESSES | --from A --to B] [--speeds LIST|all] | scan --ports",
       "Asks every address from A (default 0) to B (default 254), or those of ADDRESSES (a\n"
       "list or range such as 1,2,5 or 0x10-0x1F), who it is, skipping the broadcast\n"
       "address 255, and prints one row per device found: line, speed, address (hex, as the\n"
       "program shows it), kind, model, variant, version, serial, name. The speed is --speed\n"
       "unless --speeds gives a comma-separated list, or all (the speeds of the program's\n"
       "device search); with several speeds only those at which a device answers the\n"
       "broadcast probe are scanned. Exits 1 when nothing is found.\n"
       "--ports lists the serial devices of this computer instead (stable /dev/serial/by-id\n"
       "names first, with the USB maker, model and serial where the system knows them, and\n"
       "the COM number the port map gives each); it opens no line.\n",
       {{"--from"}, {"--to"}, {"--speeds"}, {"--ports", false}}, 0, 1, RunScan, nullptr},
      {"info", "info    ADDRESS",
       "Prints the identity of one device: the scan columns, then the other fields of its\n"
       "identity record; in text one name and value a line.\n",
       {}, 1, 1, RunInfo, nullptr},
      {"read", "read    ADDRESSES [--mask M] [--count N] [--interval MS]",
       "Reads the measurements of transducers: one row per device and read with the time,\n"
       "the address and the values of the blocks in the mask (default: the mask the live\n"
       "cycle uses for the device; devices read together need one mask). ADDRESSES is an\n"
       "address, a list or a range (1,2,5 or 1-8), read in turn over the one open line; an\n"
       "I/O module or a silent address is told and left out. --count (default 1; 0 reads\n"
       "until Ctrl-C) rounds, --interval is the period from one round's start to the next\n"
       "(default 1000 ms).\n",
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
       "password gets the one in the environment variable MORVELL_CLOCK_PASSWORD. An I/O\n"
       "module is told at once (its clock is not this command's).\n",
       {{"--set", false}}, 1, 1, RunClock, nullptr},
  };
  // Every help text ends in a line break, so text printed below the help starts on a fresh line.
  return rows;
}

}  // namespace morvell::cli
