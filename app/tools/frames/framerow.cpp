/*
 * Copies listener records into owned TFrameRow values and renders rows as spaced hex, a
 * fixed-width text line or a one-line JSON object. Verdict names come from a local table and
 * command names from the command table. FrameTextLine and FrameJsonLine both build on FrameHex, so
 * bytes masked as secrets appear as "**" in both.
 */
#include "framerow.h"

#include <cstdio>
#include <ctime>

#include "io4710/command_table.h"

namespace morvell::frames {
namespace {

// Indexed by verdict value, so this order must follow the IO_FRAME_* numbering, as must
// frametexts::kVerdicts.
constexpr const char* kVerdicts[] = {"good", "crc", "length", "address", "timeout", "discarded", "send-failed"};
constexpr int32_t kVerdictCount = static_cast<int32_t>(sizeof kVerdicts / sizeof kVerdicts[0]);

std::string Format(const char* format, double a) {
  char text[64];
  // Output longer than 63 characters is cut by snprintf.
  std::snprintf(text, sizeof text, format, a);
  return text;
}

std::string WallText(int64_t wallMs) {
  const std::time_t seconds = static_cast<std::time_t>(wallMs / 1000);
  std::tm local{};
  // Local time zone; the milliseconds come from wallMs itself.
  localtime_r(&seconds, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(wallMs % 1000));
  return text;
}

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", u);
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

TFrameRow FrameRowFrom(const TFrameRecord& r, int64_t wallMs) {
  TFrameRow row;
  row.timeUs = r.timeUs;
  row.wallMs = wallMs;
  row.channel = r.channel;
  row.direction = r.direction;
  row.verdict = r.verdict;
  row.address = r.address;
  row.command = r.command;
  row.sequence = r.sequence;
  row.hidden = r.hidden;
  // A null pointer or a length of zero or less leaves bytes empty.
  if (r.bytes && r.length > 0) row.bytes.assign(r.bytes, r.bytes + r.length);
  return row;
}

const char* VerdictName(int32_t verdict) {
  return verdict >= 0 && verdict < kVerdictCount ? kVerdicts[verdict] : "?";
}

int32_t VerdictFromName(const std::string& name) {
  // Exact, case-sensitive match against the table.
  for (int32_t v = 0; v < kVerdictCount; ++v)
    if (name == kVerdicts[v]) return v;
  return -1;
}

std::string FrameCommandName(int32_t command) {
  // Only single-byte commands are looked up. The transducer family is asked first and the
  // any-module family second.
  if (command < 0 || command > 0xFF) return {};
  const TCommandInfo* info = cmdGetInfo(IO_FAMILY_TRANSDUCER, command);
  if (!info) info = cmdGetInfo(IO_FAMILY_ANY_MODULE, command);
  return info && info->name ? info->name : std::string();
}

std::string FrameHex(const TFrameRow& row) {
  std::string hex;
  char byte[4];
  for (size_t i = 0; i < row.bytes.size(); ++i) {
    if (!hex.empty()) hex += ' ';
    // The mask covers only the first 32 bytes, so later bytes are always shown. hidden 0x4 masks
    // byte 2, giving "05 64 ** 00".
    if (i < 32 && (row.hidden >> i) & 1u) {
      hex += "**";
    } else {
      std::snprintf(byte, sizeof byte, "%02x", row.bytes[i]);
      hex += byte;
    }
  }
  return hex;
}

std::string FrameTextLine(const TFrameRow& row, int64_t startUs) {
  std::string line = Format("%12.6f", static_cast<double>(row.timeUs - startUs) / 1e6) + "  " + WallText(row.wallMs);
  // The 14 blanks match the width of "  %+9.3f ms" (2 + 9 + 3), so the later columns stay aligned.
  line += row.sinceRequestUs >= 0 ? Format("  %+9.3f ms", static_cast<double>(row.sinceRequestUs) / 1000.0)
                                  : std::string(14, ' ');
  line += row.direction == IO_FRAME_OUT ? "  -> " : "  <- ";
  char fixed[64];
  // An unknown (negative) address prints as 0x00 here, while the JSON form keeps -1.
  std::snprintf(fixed, sizeof fixed, " ch %-5d 0x%02X  ", row.channel, row.address < 0 ? 0 : row.address);
  line += fixed;
  if (row.command >= 0) {
    std::snprintf(fixed, sizeof fixed, "cmd %3d ", row.command);
    line += fixed;
  } else {
    line += "cmd   - ";
  }
  std::snprintf(fixed, sizeof fixed, "%-11s len %4zu  ", VerdictName(row.verdict), row.bytes.size());
  line += fixed;
  line += FrameHex(row);
  const std::string name = FrameCommandName(row.command);
  // The name is appended to requests only.
  if (!name.empty() && row.direction == IO_FRAME_OUT) line += "  (" + name + ")";
  return line;
}

std::string FrameJsonLine(const TFrameRow& row, int64_t startUs) {
  std::string j = "{\"t_s\":" + Format("%.6f", static_cast<double>(row.timeUs - startUs) / 1e6);
  j += ",\"wall_ms\":" + std::to_string(row.wallMs);
  if (row.sinceRequestUs >= 0) j += ",\"since_request_ms\":" + Format("%.3f", row.sinceRequestUs / 1000.0);
  j += std::string(",\"dir\":") + (row.direction == IO_FRAME_OUT ? "\"out\"" : "\"in\"");
  j += ",\"channel\":" + std::to_string(row.channel);
  // Address and command are written as they are, -1 when unknown, and command_name is then "".
  j += ",\"address\":" + std::to_string(row.address);
  j += ",\"command\":" + std::to_string(row.command);
  j += ",\"command_name\":" + JsonText(FrameCommandName(row.command));
  j += ",\"sequence\":" + std::to_string(row.sequence);
  j += ",\"length\":" + std::to_string(row.bytes.size());
  j += std::string(",\"verdict\":\"") + VerdictName(row.verdict) + "\"";
  j += ",\"bytes\":\"" + FrameHex(row) + "\"}";
  return j;
}

}  // namespace morvell::frames
