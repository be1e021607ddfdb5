/*
 * Converts fault plans between their text form and FaultPlan values, and keeps the set of plans on
 * one device. kKinds is the single name table that both faultName and faultKindFromName search, so
 * a kind listed there can be both parsed and printed. parseFault reads the kind, then the slot for
 * corrupt-record, then once/always and key=value words in any order; describeFault writes a plan
 * back in that text form. FaultSet holds at most one plan per kind, command, slot and field,
 * because add is the only way plans go in. The take template consumes occurrences, while has and
 * find only look.
 */
#include "line/faults.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace morvell::sim {
namespace {

struct NamedKind {
  FaultKind kind;
  std::string_view name;
};

// Names are compared exactly, so case matters ("Stall" is unknown).
constexpr NamedKind kKinds[] = {
    {FaultKind::Silence, "silence"},     {FaultKind::Garbage, "garbage"},
    {FaultKind::CrcHeader, "crc-header"}, {FaultKind::CrcPacket, "crc-packet"},
    {FaultKind::CrcEnd, "crc-end"},       {FaultKind::ShortAnswer, "short"},
    {FaultKind::WrongLength, "wrong-length"}, {FaultKind::Stall, "stall"},
    {FaultKind::Disconnect, "disconnect"}, {FaultKind::IgnoreWrites, "ignore-writes"},
    {FaultKind::Babble, "babble"},       {FaultKind::CorruptRecord, "corrupt-record"},
    {FaultKind::AlterWrite, "alter-write"},
};

// Reads decimal, or hex after a 0x or 0X prefix: "0x1F" and "31" both give 31. Empty text, a bare
// "0x", a sign, trailing characters or a value above 32 bits give nothing.
std::optional<uint32_t> parseNumber(std::string_view s) {
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  uint32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Reads comma-separated hex items with no 0x prefix, each at most FF: "00,05,13" gives 00 05 13.
// An empty item between two commas fails. Empty text gives an empty list, which the caller then
// rejects.
std::optional<Bytes> parseHexList(std::string_view s) {
  Bytes out;
  while (!s.empty()) {
    const size_t comma = s.find(',');
    std::string_view item = s.substr(0, comma);
    uint8_t v = 0;
    auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), v, 16);
    if (item.empty() || ec != std::errc() || p != item.data() + item.size()) return std::nullopt;
    out.push_back(v);
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return out;
}

}  // namespace

// Returns "?" for a kind that is missing from kKinds.
std::string_view faultName(FaultKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

std::optional<FaultKind> faultKindFromName(std::string_view name) {
  for (const auto& k : kKinds)
    if (k.name == name) return k.kind;
  return std::nullopt;
}

// Words are split on whitespace. Each step that fails sets error and returns nothing, so a partly
// read plan is never returned.
std::optional<FaultPlan> parseFault(std::string_view text, std::string& error) {
  std::istringstream in{std::string(text)};
  std::string word;
  if (!(in >> word)) {
    error = "fault kind missing";
    return std::nullopt;
  }
  auto kind = faultKindFromName(word);
  if (!kind) {
    error = "unknown fault kind '" + word + "'";
    return std::nullopt;
  }
  FaultPlan rule;
  rule.kind = *kind;
  // Babble's default is the single byte AA in place of the general garbage bytes. A later bytes=
  // still replaces it.
  if (rule.kind == FaultKind::Babble) rule.garbage = {0xAA};
  if (rule.kind == FaultKind::CorruptRecord) {
    // The slot comes first: corrupt-record 5
    auto slot = (in >> word) ? parseNumber(word) : std::nullopt;
    if (!slot || *slot > 0xFFFF) {
      error = "corrupt-record takes the slot number first";
      return std::nullopt;
    }
    rule.record = static_cast<uint16_t>(*slot);
    // A later cmd= word can still replace this code.
    rule.command = 31;  // the only request that reads records
  }
  // Later words override earlier ones, so "once always" ends as Always and two ms= words keep the
  // second value.
  while (in >> word) {
    if (word == "once") {
      rule.mode = FaultMode::Once;
      continue;
    }
    if (word == "always") {
      rule.mode = FaultMode::Always;
      continue;
    }
    const size_t eq = word.find('=');
    if (eq == std::string::npos) {
      error = "unexpected '" + word + "' in fault";
      return std::nullopt;
    }
    const std::string key = word.substr(0, eq);
    const std::string value = word.substr(eq + 1);
    if (key == "bytes") {
      auto b = parseHexList(value);
      if (!b || b->empty()) {
        error = "bytes= takes hex bytes separated by commas";
        return std::nullopt;
      }
      rule.garbage = *b;
      rule.garbageGiven = true;
    } else if (key == "field") {
      if (value.empty()) {
        error = "field= takes a field name";
        return std::nullopt;
      }
      rule.field = value;
    } else if (key == "ms" || key == "cut" || key == "length" || key == "cmd" || key == "after" || key == "times" ||
               key == "archive" || key == "at") {
      auto n = parseNumber(value);
      const bool byteSized = key == "length" || key == "cmd" || key == "archive";
      // length, cmd and archive must fit in a byte, and times must be at least 1. Other keys take
      // any 32-bit value.
      if (!n || (byteSized && *n > 0xFF) || (key == "times" && *n == 0)) {
        error = "bad number in '" + word + "'";
        return std::nullopt;
      }
      // ms is read as whole milliseconds: "ms=300" gives a 300 ms duration.
      if (key == "ms") rule.duration = std::chrono::milliseconds(*n);
      if (key == "cut") rule.cut = *n;
      if (key == "length") rule.length = static_cast<uint8_t>(*n);
      if (key == "cmd") rule.command = static_cast<uint8_t>(*n);
      if (key == "after") rule.after = *n;
      if (key == "times") rule.times = *n;
      if (key == "archive") rule.archive = static_cast<uint8_t>(*n);
      if (key == "at") rule.at = *n;
    } else {
      error = "unknown fault option '" + key + "'";
      return std::nullopt;
    }
  }
  // Checked only after all words are read, so field= may appear anywhere. alterWritten picks a
  // plan by this name.
  if (rule.kind == FaultKind::AlterWrite && rule.field.empty()) {
    error = "alter-write needs field=<name>";
    return std::nullopt;
  }
  return rule;
}

// A plan with kind Stall, command 5 and duration 300 ms prints as "stall once cmd=5 ms=300".
std::string describeFault(const FaultPlan& rule) {
  std::string s(faultName(rule.kind));
  // The slot comes straight after the name, where parseFault expects it.
  if (rule.record) s += " " + std::to_string(*rule.record);
  if (rule.times) s += " times=" + std::to_string(*rule.times);
  else s += rule.mode == FaultMode::Always ? " always" : " once";
  // corrupt-record prints no cmd=, because parseFault sets its command itself.
  if (rule.command && rule.kind != FaultKind::CorruptRecord) s += " cmd=" + std::to_string(*rule.command);
  if (rule.after) s += " after=" + std::to_string(rule.after);
  if (rule.archive) s += " archive=" + std::to_string(*rule.archive);
  if (!rule.field.empty()) s += " field=" + rule.field;
  if (rule.at) s += " at=" + std::to_string(rule.at);
  // Garbage and babble always show their bytes, even when they are the defaults, so the text
  // states exactly what will be sent.
  if (rule.kind == FaultKind::Garbage || rule.kind == FaultKind::Babble || rule.garbageGiven) {
    s += " bytes=";
    for (size_t i = 0; i < rule.garbage.size(); ++i) {
      char b[4];
      // The first byte has no leading comma, giving "00,05,13".
      std::snprintf(b, sizeof b, i ? ",%02X" : "%02X", rule.garbage[i]);
      s += b;
    }
  }
  if (rule.duration.count()) s += " ms=" + std::to_string(rule.duration.count());
  if (rule.cut) s += " cut=" + std::to_string(*rule.cut);
  if (rule.length) s += " length=" + std::to_string(*rule.length);
  return s;
}

// A new plan removes an old plan with the same aim and is appended at the end. Because take
// returns the first due match in list order, a replaced plan moves behind plans with other aims,
// and its after and times counts start fresh.
void FaultSet::add(const FaultPlan& rule) {
  std::erase_if(faults_, [&](const FaultPlan& f) {
    return f.kind == rule.kind && f.command == rule.command && f.record == rule.record && f.field == rule.field;
  });
  faults_.push_back(rule);
}

// Ignores after and times: a plan that is still waiting out its after count also counts.
bool FaultSet::has(FaultKind kind, uint8_t command) const {
  return std::any_of(faults_.begin(), faults_.end(),
                     [&](const FaultPlan& f) { return f.kind == kind && (!f.command || *f.command == command); });
}

// Removes every plan of the kind, whatever its command, slot or field.
void FaultSet::remove(FaultKind kind) {
  std::erase_if(faults_, [kind](const FaultPlan& f) { return f.kind == kind; });
}

// Returns the first plan in list order, which is the oldest one added among those still set.
const FaultPlan* FaultSet::find(FaultKind kind) const {
  auto it = std::find_if(faults_.begin(), faults_.end(), [kind](const FaultPlan& f) { return f.kind == kind; });
  return it == faults_.end() ? nullptr : &*it;
}

}  // namespace morvell::sim
