#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets whose inputs are made, not
collected: device answers framed as on the line, the line service's replies,
command-line arguments and settings, control commands, the repository's
seeds and the line service's configuration. Run from anywhere; rewrites
only the files it names."""
import pathlib
import shutil
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"


def crc16(data):
    r = 0
    for b in data:
        r ^= b << 8
        for _ in range(8):
            r = ((r << 1) ^ 0x9EB3) if r & 0x8000 else (r << 1)
            r &= 0xFFFF
    return r


def with_crc(data):
    c = crc16(data)
    return bytes(data) + bytes([c >> 8, c & 0xFF])


def answer(data, address=1, length=None):
    """A device's answer framed as on the line: start bytes, header, packets."""
    data = bytes(data)
    header = bytearray(14)
    header[0] = (len(data) + 4 if length is None else length) & 0xFF
    header[2] = address & 0xFF
    header[3] = address >> 8
    header[4:4 + min(10, len(data))] = data[:10]
    out = b"\x05\x64" + with_crc(header)
    pos = 10
    while pos < len(data):
        out += with_crc(data[pos:pos + 14])
        pos += 14
    return out


def write(target, name, content):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(content if isinstance(content, bytes) else content.encode())


def info_block(count, capacity, size, level, wrapped=False):
    words = struct.pack("<HHB", count, capacity | (0x8000 if wrapped else 0), size)
    return (words + bytes([0, 0, 0, 0, 0, 0, 0, 0, 0, level])).ljust(15, b"\0")[:15]


def main():
    # A journal's information for several kinds, shapes and clear levels.
    for i, (kind, count, cap, size, level, wrapped) in enumerate(
            [(4, 20, 512, 16, 2, False), (14, 3, 100, 18, 1, False), (9, 62, 62, 20, 0, True),
             (16, 0, 1000, 12, 2, False), (4, 0xFFFF, 0x7FFF, 0, 0, True)]):
        write("archive_info", f"kind{i}", bytes([kind]) + answer(info_block(count, cap, size, level, wrapped)) * 4)
    # Clock reads: a device time (7 bytes and status), then a season block.
    now = bytes([30, 15, 10, 13, 12, 26, 0, 0, 0, 0])
    write("device_time", "now", answer(now) * 3 + answer(bytes([3, 10, 2, 0, 3, 10, 4, 0, 1, 0]) * 2))
    write("device_time", "zeros", answer(bytes(10)) * 4)
    write("device_time", "bad", answer(bytes([99, 99, 99, 40, 13, 255, 7, 0, 0, 0]), length=9))
    # Setpoint blocks of each size the variants keep.
    for t, n in [(0, 23), (1, 30), (2, 46), (3, 46)]:
        write("setpoints", f"type{t}", bytes([t]) + answer(bytes(range(n))))
    # Module answers: each reader with an answer of its own size.
    sizes = {0: 2, 1: 10, 2: 32, 3: 10, 4: 10, 5: 9, 6: 16, 7: 10, 8: 9, 9: 17, 10: 26, 11: 17, 12: 10, 13: 10,
             14: 10, 15: 7, 16: 8, 17: 2, 18: 21, 19: 8}
    for pick, n in sizes.items():
        write("module_answers", f"reader{pick}", bytes([pick]) + answer(bytes((i * 7 + pick) & 0xFF for i in range(n)), 1))
    # The registration service's reply: accepted, refused, and one that lies about its answer.
    def reply(mark, command, data_count, result, value):
        block = struct.pack("<HHHIIIIIHII", mark, command, 0, 0, 0, 85, data_count, 0, 0, result, 0)
        return block + struct.pack("<I", value)
    write("registration_reply", "accepted", reply(0xB42B, 1, 4, 1, 7))
    write("registration_reply", "refused", reply(0xB42B, 1, 4, 1, 0))
    write("registration_reply", "failed", reply(0xB42B, 1, 4, 0, 7))
    write("registration_reply", "long", reply(0xB42B, 1, 400, 1, 7))
    # Allow-lists as the settings hold them.
    for i, text in enumerate(["127.0.0.1;::1", "10.0.0.0/8;192.168.1.5", "::ffff:10.20.30.40;fe80::/10",
                              "", "0.0.0.0/0", "999.1.1.1;10.0.0.0/33;zz"]):
        write("peer_filter", f"list{i}", text)
    # Command lines the manual and the tests use.
    for i, args in enumerate([["scan", "--from", "1", "--to", "3"], ["--line", "COM3", "--format", "csv", "info", "2"],
                              ["journal", "1", "0x04", "--first", "5", "--count", "3"],
                              ["--line", "\\\\127.0.0.1\\pipe\\Morvell", "read", "2", "--mask", "0x1"],
                              ["clock", "2", "--set"], ["--help"], ["journal", "--help"],
                              ["--speed", "19200", "--timeout", "60", "scan"], ["--", "read", "--line"]]):
        write("cli_arguments", f"args{i}", "\0".join(args))
    # Settings files and port maps.
    write("cli_settings", "quoted", '[General]\nComPortMap="1=/dev/ttyUSB0;2=/dev/pts/4"\nNetPort=47200\n'
                                    'Title=a\\\\b ; a comment\n[Other]\nNetPort=1\n')
    write("cli_settings", "unquoted", "[General]\nComPortMap=1=/dev/null;2=/dev/zero\nNetPort=abc\n")
    write("cli_settings", "portmap", "# the bench\n1=/dev/ttyS0\n 5 = /dev/b \n31=/dev/null\nCOM2=/x\n")
    # Control commands of the simulator.
    write("sim_control", "commands", "lines\nshow 1 1\nfault 1 1 crc-header once\nset 1 1 load=0.5\nclear 1 1\n"
                                     "log 5\nstand\nshow stand\ninstrument 2 speed=19200\nwire 1 on\nhelp\n")
    write("sim_control", "faults", "fault 1 17 silence always cmd=98\nfault 1 2 corrupt-record 3 archive=4\n"
                                   "fault 1 1 alter-write field=config at=1 bytes=05\nclear 1 17\n")
    # Every seed of the repository.
    (CORPUS / "sim_seed").mkdir(parents=True, exist_ok=True)
    for seed in sorted((ROOT / "sim" / "seeds").glob("*.seed")):
        shutil.copyfile(seed, CORPUS / "sim_seed" / seed.name)
    # The line service's configuration: the packaged file and what it checks.
    (CORPUS / "lined_config").mkdir(parents=True, exist_ok=True)
    shutil.copyfile(ROOT / "packaging" / "lined.conf", CORPUS / "lined_config" / "lined.conf")
    write("lined_config", "two-lines", "listen = ::\nport = 47200\nallow = 10.0.0.0/8; ::1\nidle-timeout = 0\n"
                                       "factory-unlock-code = 0xFFFFFFFF\n[line Morvell]\ndevice = COM3\n"
                                       "[line Morvell99]\ndevice = /dev/ttyUSB0\nspeed = 115200\nrts = toggle  # RS-485\n")
    write("lined_config", "faults", "port = 65500\n[line Morvell9]\ndevice = com3\n[line Morvell2]\ndevice = COM3\n"
                                    "rts = up\n[line x]\n[ line Morvell3 ]\ndevice = rel;x\nspeed = 12\nspeed = 9600\n")


if __name__ == "__main__":
    main()
