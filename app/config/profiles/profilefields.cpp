/*
 * Holds the table that maps each type-mask bit to its grid header, configuration-window text, byte
 * width in a record, signedness and display kind, together with the header and label strings that
 * go with it. The table's row order is the bit order. TProfilesConfig walks bits 0..20 in that
 * order both to lay out a record and to name its columns, so the table drives the record format as
 * well as the grid.
 */
#include "profilefields.h"

#include <iterator>

namespace morvell {

namespace {

// Row i describes bit i. Inserting or reordering rows would change the byte layout of every
// decoded record, not just the column order. Only Pasum and Prsum take 4 bytes and every other row
// takes 2, so a full record holds 18 * 2 + 2 * 4 + 2 field bytes.
const TProfileField kFields[] = {
    {"Ia", "Ток фаза A", 2, false, TProfileDisplay::kCurrent},                        // bit 0
    {"Ua", "Напряжение фаза A", 2, false, TProfileDisplay::kVoltage},                 // bit 1
    {"Paa", "Активная мощность фаза A", 2, true, TProfileDisplay::kActivePower},      // bit 2
    {"Pra", "Реактивная мощность фаза A", 2, true, TProfileDisplay::kReactivePower},  // bit 3
    {"Ib", "Ток фаза B", 2, false, TProfileDisplay::kCurrent},                        // bit 4
    {"Ub", "Напряжение фаза B", 2, false, TProfileDisplay::kVoltage},                 // bit 5
    {"Pab", "Активная мощность фаза B", 2, true, TProfileDisplay::kActivePower},      // bit 6
    {"Prb", "Реактивная мощность фаза B", 2, true, TProfileDisplay::kReactivePower},  // bit 7
    {"Ic", "Ток фаза C", 2, false, TProfileDisplay::kCurrent},                        // bit 8
    {"Uc", "Напряжение фаза C", 2, false, TProfileDisplay::kVoltage},                 // bit 9
    {"Pac", "Активная мощность фаза C", 2, true, TProfileDisplay::kActivePower},      // bit 10
    {"Prc", "Реактивная мощность фаза C", 2, true, TProfileDisplay::kReactivePower},  // bit 11
    {"Ulab", "Линейное напряжение AB", 2, false, TProfileDisplay::kVoltage},          // bit 12
    {"Ulbc", "Линейное напряжение BС", 2, false, TProfileDisplay::kVoltage},          // bit 13
    {"Ulca", "Линейное напряжение СA", 2, false, TProfileDisplay::kVoltage},          // bit 14
    {"3I0", "Нулевой ток", 2, false, TProfileDisplay::kCurrent},                      // bit 15
    {"3U0", "Нулевое напряжение", 2, false, TProfileDisplay::kVoltage},               // bit 16
    {"Freq", "Частота", 2, false, TProfileDisplay::kFrequency},                       // bit 17
    {"Pasum", "Мощность сумм. активная", 4, true, TProfileDisplay::kPowerSum},        // bit 18
    {"Prsum", "Мощность сумм. реактивная", 4, true, TProfileDisplay::kPowerSum},      // bit 19
    {"TUTC", "Состояние ТУ и ТС", 2, false, TProfileDisplay::kTelecontrol},           // bit 20
};
// Ties the table to kProfileFieldCount, which the mask width and every bit loop depend on.
static_assert(std::size(kFields) == kProfileFieldCount, "one field per bit 0..20");

}  // namespace

// Indexes the table with no range check. Every caller in the profile code loops with bit below
// kProfileFieldCount.
const TProfileField& ProfileField(int bit) { return kFields[bit]; }

// TelecontrolText joins the two labels into a cell such as "ТУ: 0xA,ТC: 0x1F".
const char* const kProfileTimeHeader = "Время";
const char* const kProfileIncompleteHeader = "Бит неполноты";
const char* const kTelecontrolLabel = "ТУ:";
const char* const kTelesignalLabel = "ТC:";

}  // namespace morvell
