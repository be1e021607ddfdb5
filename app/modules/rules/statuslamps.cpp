/*
 * Describes each window's reading of the 8-bit module status byte and answers which lamp look one
 * bit takes. StatusTable picks a fixed table by window. StatusLook first checks the bit number,
 * then looks up that bit's row. A row without a label gives no lamp; otherwise the bit shows the
 * row's look when set and kLookOff when clear.
 */
#include "statuslamps.h"

namespace morvell::modules {
namespace {

// Row n describes bit n; label spellings and spacing differ between tables and are compared
// exactly by the tests, so they must stay as written.
constexpr TStatusTable kRk3742{{
    {"Сброс питания", kLookNotice},
    {"Ошибка  r/w флэш", kLookError},
    {"Ошибка CRC флеш", kLookError},
    {"Ошибка CRC связи", kLookError},
    {"Сбой  канала связи", kLookError},
    {"Канальный буффер", kLookError},
    {"Потеря записи", kLookError},
    {"Сброс процессора", kLookError},
}};

constexpr TStatusTable kRk3747{{
    {"Сброс процессора", kLookNotice},
    {"Ошибка  r/w флэш", kLookError},
    {"Ошибка CRC флеш", kLookError},
    {"Ошибка CRC связи", kLookError},
    {"Сбой  канала связи", kLookError},
    {"Канальный буффер", kLookError},
    {"Ошибка DAC", kLookError},
    {"Ошибка сравнения ", kLookError},
}};

constexpr TStatusTable kRk3741{{
    {"Сброс процессора", kLookNotice},
    {"Ошибка r/w флэш", kLookError},
    {"Ошибка CRC флэш", kLookError},
    {"Ошибка CRC связи", kLookError},
    {},
    {},
    {},
    {"Выдержка активна", kLookNotice},
}};

constexpr TStatusTable kPlk36{{
    {"Сброс процессора", kLookNotice},
    {"Ошибка CRC  данных", kLookError},
    {"Ошибка CRC связи", kLookError},
    {"Сбой  канала связи", kLookError},
    {"Канальный буффер", kLookError},
    {"Ошибка  r/w флэш", kLookError},
    {"Ошибка положения", kLookError},
    {},
}};

}  // namespace

const TStatusTable& StatusTable(TStatusOwner owner) {
  switch (owner) {
    case TStatusOwner::Rk3742: return kRk3742;
    case TStatusOwner::Rk3747: return kRk3747;
    case TStatusOwner::Rk3741: return kRk3741;
    // Plk36 falls through to the return below, as does any value outside the enum.
    case TStatusOwner::Plk36: break;
  }
  return kPlk36;
}

std::optional<int> StatusLook(TStatusOwner owner, uint8_t status, int bit) {
  // The range check comes before indexing the 8-row table; bit 8, for example, gives nothing.
  if (bit < 0 || bit > 7) return std::nullopt;
  const TStatusBit& row = StatusTable(owner)[static_cast<size_t>(bit)];
  if (!row.label) return std::nullopt;
  // For example, with Rk3742, status 0x80 and bit 7 give kLookError, and status 0x7F and bit 7
  // give kLookOff.
  return (status >> bit) & 1 ? row.look : kLookOff;
}

}  // namespace morvell::modules
