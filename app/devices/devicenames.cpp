/*
 * Looks device types up by model code in one constant table that holds each name and the window a
 * found device opens. Codes absent from the table fall to the last row, whose negative code marks
 * it as the one for any other code.
 */
#include "devices/devicenames.h"

#include <iterator>

namespace morvell {
namespace {

struct TDeviceTypeRow {
  int code;
  const char* name;
  TCommand foundOpens;  // the window a double-click on a found device opens; Count: none
};

// By model code; the last row is the one for any other code.
constexpr TDeviceTypeRow kDeviceTypes[] = {
    {0x4710, "Измерительный преобразователь цифровой", TCommand::Count},
    {0x0517, "Измерительный преобразователь цифровой", TCommand::Count},
    {0x3741, "Восьмиканальный дискретный вывод", TCommand::Count},
    {0x3742, "Дискретный ввод:8 каналов,4 счетчика", TCommand::RK3742},
    {0x3743, "Дискретный вводвывод", TCommand::RK3743},
    {0x3744, "Преобразователь интерфейса Rs232-Rs485", TCommand::Count},
    {0x3747, "Одноканальный аналоговый вывод", TCommand::RK3747},
    {0x3750, "Одноканальный аналоговый ввод", TCommand::RK3750},
    {0x3751, "Восьмисегментный индикатор", TCommand::Count},
    {0x3758, "Преобразователь измерительный температуры РК3758Ц", TCommand::RK3758},
    {0x3760, "Указатель положения автотрансформатора", TCommand::RK3760},
    {-1, "Неизвестное устройство", TCommand::Count},
};

const TDeviceTypeRow& RowOf(int modelCode) {
  for (const auto& row : kDeviceTypes)
    if (row.code == modelCode || row.code < 0) return row;
  // Reached only if the table had no negative row.
  return kDeviceTypes[std::size(kDeviceTypes) - 1];
}

}  // namespace

const char* DeviceTypeNameUtf8(int modelCode) { return RowOf(modelCode).name; }

std::optional<TCommand> FoundDeviceCommand(int modelCode) {
  const TCommand command = RowOf(modelCode).foundOpens;
  // TCommand::Count stands for no window in the table, so it becomes an empty optional.
  if (command == TCommand::Count) return std::nullopt;
  return command;
}

// -1 matches the last row directly, so this is the unknown-device name.
const char* UnknownDeviceTypeNameUtf8() { return DeviceTypeNameUtf8(-1); }

}  // namespace morvell
