/*
 * Holds the stand's three-phase state behind a mutex and applies key=value settings to it. A key
 * is a quantity name from kQuantities, optionally followed by a phase letter, and its value is
 * checked against that quantity's range. setAll applies a whole list on a copy, so a bad word
 * changes nothing. show and seedEntries format a snapshot.
 */
#include "stand/stand.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "line/values.h"

namespace morvell::sim {
namespace {

struct Quantity {
  std::string_view name;
  double StandPhase::*field;  // null: the frequency
  double low, high;
};

constexpr Quantity kQuantities[] = {
    {"I", &StandPhase::current, 0, 1000},
    {"U", &StandPhase::voltage, 0, 1000},
    {"angle", &StandPhase::angle, -360, 360},
    {"f", nullptr, 1, 1000},
};

std::string number(double v) {
  char text[32];
  // Nine significant digits are enough for values written to a seed to read back the same.
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

bool apply(StandState& state, std::string_view key, std::string_view value, std::string& error) {
  for (const auto& q : kQuantities) {
    if (key.substr(0, q.name.size()) != q.name) continue;
    const std::string_view phase = key.substr(q.name.size());
    int from = 0, to = 3;
    // With no phase letter, all three phases are set: U=230 sets A, B and C.
    if (!phase.empty()) {
      // Continuing rather than failing lets keys like "fB" or "IX" fall through to the
      // unknown-quantity error.
      if (q.field == nullptr || phase.size() != 1 || phase[0] < 'A' || phase[0] > 'C') continue;
      from = phase[0] - 'A';
      to = from + 1;
    }
    const auto v = parseReal(value);
    if (!v || !std::isfinite(*v) || *v < q.low || *v > q.high) {
      error = std::string(key) + " takes a number from " + number(q.low) + " to " + number(q.high);
      return false;
    }
    if (q.field == nullptr)
      state.frequency = *v;
    else
      for (int p = from; p < to; ++p) state.phases[static_cast<size_t>(p)].*(q.field) = *v;
    return true;
  }
  error = "unknown stand quantity '" + std::string(key) + "' (I, U, angle with an optional phase A/B/C, f)";
  return false;
}

}  // namespace

StandState Stand::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void Stand::setState(const StandState& state) {
  std::lock_guard lock(mutex_);
  state_ = state;
}

bool Stand::set(std::string_view key, std::string_view value, std::string& error) {
  std::lock_guard lock(mutex_);
  return apply(state_, key, value, error);
}

bool Stand::setAll(std::string_view assignments, std::string& error) {
  std::lock_guard lock(mutex_);
  // Words are applied to a copy, and state_ changes only once every word has succeeded.
  StandState next = state_;
  std::istringstream words{std::string(assignments)};
  std::string word;
  bool any = false;
  while (words >> word) {
    const size_t eq = word.find('=');
    // The comma expression sets the error and returns false.
    if (eq == std::string::npos) return error = "stand takes key=value words", false;
    if (!apply(next, std::string_view(word).substr(0, eq), std::string_view(word).substr(eq + 1), error)) return false;
    any = true;
  }
  // Empty or blank input is an error rather than a change that does nothing.
  if (!any) return error = "stand takes key=value words", false;
  state_ = next;
  return true;
}

std::vector<std::string> Stand::show() const {
  // state() takes the lock itself, so formatting runs without holding it.
  const StandState s = state();
  std::vector<std::string> lines;
  for (size_t p = 0; p < 3; ++p) {
    const auto& ph = s.phases[p];
    lines.push_back(std::string("phase ") + static_cast<char>('A' + p) + ": I=" + number(ph.current) +
                    " A U=" + number(ph.voltage) + " V angle=" + number(ph.angle) + " deg");
  }
  lines.push_back("frequency: " + number(s.frequency) + " Hz");
  return lines;
}

// The keys use the same names and phase letters that set() accepts, so loading them again restores
// the state.
std::vector<std::pair<std::string, std::string>> Stand::seedEntries() const {
  const StandState s = state();
  std::vector<std::pair<std::string, std::string>> out;
  for (size_t p = 0; p < 3; ++p) {
    const std::string suffix(1, static_cast<char>('A' + p));
    out.emplace_back("I" + suffix, number(s.phases[p].current));
    out.emplace_back("U" + suffix, number(s.phases[p].voltage));
    out.emplace_back("angle" + suffix, number(s.phases[p].angle));
  }
  out.emplace_back("f", number(s.frequency));
  return out;
}

}  // namespace morvell::sim
