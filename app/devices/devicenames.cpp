#include "devices/devicenames.h"

namespace morvell {
namespace {

struct TDeviceTypeNameRow {
  int code;
  const char* name;
};

// By model code; the last row is the one for any other code.
constexpr TDeviceTypeNameRow kDeviceTypeNames[] = {
    {0x4710, "Измерительный преобразователь цифровой"},
    {0x0517, "Измерительный преобразователь цифровой"},
    {0x3741, "Восьмиканальный дискретный вывод"},
    {0x3742, "Дискретный ввод:8 каналов,4 счетчика"},
    {0x3743, "Дискретный вводвывод"},
    {0x3744, "Преобразователь интерфейса Rs232-Rs485"},
    {0x3747, "Одноканальный аналоговый вывод"},
    {0x3750, "Одноканальный аналоговый ввод"},
    {0x3751, "Восьмисегментный индикатор"},
    {0x3758, "Преобразователь измерительный температуры РК3758Ц"},
    {0x3760, "Указатель положения автотрансформатора"},
    {-1, "Неизвестное устройство"},
};

}  // namespace

const char* DeviceTypeNameUtf8(int modelCode) {
  for (const auto& row : kDeviceTypeNames)
    if (row.code == modelCode || row.code < 0) return row.name;
  return "";
}

const char* UnknownDeviceTypeNameUtf8() { return DeviceTypeNameUtf8(-1); }

}  // namespace morvell
