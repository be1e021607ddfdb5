/*
 * Backs the setting keys declared in the header: each key's Read and Write pass its stored name to
 * the settings store, and the port and baud-rate keys are picked from fixed name tables by number.
 * A key with a null name, as UseCOM, CheckSpeed and CheckBox give for a number outside their
 * tables, reads its default and reports every write as failed. AllKeys expands the same setting
 * lists that declare the keys, then adds each table entry, so a listing covers every name these
 * functions can hand out.
 */
#include "core/settingkeys.h"

namespace morvell::settings {

namespace {

// Index port - 1 holds the name for ports 1 through kUseComCount.
const char* const kUseComNames[kUseComCount] = {
    "UseCOM1",
    "UseCOM2",
    "UseCOM3",
    "UseCOM4",
    "UseCOM5",
    "UseCOM6",
    "UseCOM7",
    "UseCOM8",
    "UseCOM9",
    "UseCOM10",
    "UseCOM11",
    "UseCOM12",
    "UseCOM13",
    "UseCOM14",
    "UseCOM15",
    "UseCOM16",
    "UseCOM17",
    "UseCOM18",
    "UseCOM19",
    "UseCOM20",
    "UseCOM21",
    "UseCOM22",
    "UseCOM23",
    "UseCOM24",
    "UseCOM25",
    "UseCOM26",
    "UseCOM27",
    "UseCOM28",
    "UseCOM29",
    "UseCOM30"};
// Parallel to kCheckSpeedRates: entry i names the flag of rate i, so both tables must keep the
// same order and this one must be at least as long.
const char* const kCheckSpeedNames[] = {"CheckSpeed1200", "CheckSpeed2400", "CheckSpeed4800", "CheckSpeed9600", "CheckSpeed19200", "CheckSpeed38400", "CheckSpeed57600", "CheckSpeed115200"};
// Parallel to kCheckBoxRates in the same way.
const char* const kCheckBoxNames[] = {"CheckBox300", "CheckBox600", "CheckBox1200", "CheckBox2400", "CheckBox4800", "CheckBox9600", "CheckBox19200", "CheckBox38400", "CheckBox57600", "CheckBox115200", "CheckBox256000", "CheckBox512000"};

QString Name(const char* name) { return QString::fromLatin1(name); }

// Linear search bounded by the rate table's own length; a rate not listed, such as 14400, gives
// nullptr.
template <size_t N>
const char* NameOfRate(const int (&rates)[N], const char* const* names, int rate) {
  for (size_t i = 0; i < N; ++i) {
    if (rates[i] == rate) return names[i];
  }
  return nullptr;
}

}  // namespace

int32_t TIntKey::Read(int32_t siteDefault) const {
  // A nameless key never touches the store and returns the caller's default.
  return name != nullptr ? ReadInt(Name(name), siteDefault) : siteDefault;
}
bool TIntKey::Write(int32_t value) const { return name != nullptr && WriteInt(Name(name), value); }

int32_t TWordKey::Read() const { return ReadInt(Name(name), defaultValue); }
// Only the low 16 bits are stored: writing 70000 stores 4464 (70000 − 65536), and -1 stores 65535.
bool TWordKey::Write(int32_t value) const { return WriteInt(Name(name), static_cast<uint16_t>(value)); }

bool TBoolKey::Read(bool siteDefault) const {
  return name != nullptr ? ReadBool(Name(name), siteDefault) : siteDefault;
}
// The && makes a nameless key fail the write before the store is opened.
bool TBoolKey::Write(bool value) const { return name != nullptr && WriteBool(Name(name), value); }

QString TTextKey::Read() const { return ReadText(Name(name), QString::fromUtf8(defaultValue)); }
bool TTextKey::Write(const QString& value) const { return WriteText(Name(name), value); }

TBoolKey UseCOM(int port) {
  const bool valid = port >= 1 && port <= kUseComCount;
  // Ports such as 0 or 31 get a null name, so their key reads true and refuses writes.
  return {valid ? kUseComNames[port - 1] : nullptr, true};
}

TBoolKey CheckSpeed(int baudRate) { return {NameOfRate(kCheckSpeedRates, kCheckSpeedNames, baudRate), true}; }

TIntKey CheckBox(int baudRate) { return {NameOfRate(kCheckBoxRates, kCheckBoxNames, baudRate), 1}; }

std::vector<TKeyInfo> AllKeys() {
  std::vector<TKeyInfo> keys;
#define MORVELL_LIST_INT(id, key, def) keys.push_back({key, TKeyType::Integer, def, nullptr});
#define MORVELL_LIST_WORD(id, key, def) keys.push_back({key, TKeyType::Word, def, nullptr});
// Boolean defaults go into the integer field as 1 or 0.
#define MORVELL_LIST_BOOL(id, key, def) keys.push_back({key, TKeyType::Boolean, (def) ? 1 : 0, nullptr});
// Text keys carry their default in textDefault and 0 as the integer default.
#define MORVELL_LIST_TEXT(id, key, def) keys.push_back({key, TKeyType::Text, 0, def});
  MORVELL_INT_SETTINGS(MORVELL_LIST_INT)
  MORVELL_WORD_SETTINGS(MORVELL_LIST_WORD)
  MORVELL_BOOL_SETTINGS(MORVELL_LIST_BOOL)
  MORVELL_TEXT_SETTINGS(MORVELL_LIST_TEXT)
#undef MORVELL_LIST_INT
#undef MORVELL_LIST_WORD
#undef MORVELL_LIST_BOOL
#undef MORVELL_LIST_TEXT
  for (int port = 1; port <= kUseComCount; ++port) keys.push_back({kUseComNames[port - 1], TKeyType::Boolean, 1, nullptr});
  // Table flags are listed with default 1, the same default UseCOM, CheckSpeed and CheckBox give.
  for (const char* name : kCheckSpeedNames) keys.push_back({name, TKeyType::Boolean, 1, nullptr});
  for (const char* name : kCheckBoxNames) keys.push_back({name, TKeyType::Integer, 1, nullptr});
  return keys;
}

}  // namespace morvell::settings
