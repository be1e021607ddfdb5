#include "errors.h"

#include <atomic>
#include <cstring>

#include "io4710/frames.h"

namespace io4710 {
namespace {

std::atomic<int32_t> lastErrorCode{0};

const char* const kTexts[] = {
    "OK",
    "Заголовок пакета не получен",
    "Количество принятых байт меньше необходимого",
    "Буфер для данных слишком мал",
    "Ошибка CRC в принятом пакете",
    "Передача данных окончилась неудачно",
    "Параметр для функции неверен",
    "Порт принтера недоступен",
};

// UTF-8 to the OEM Cyrillic code page (866); anything else becomes '?'.
void toCp866(const char* in, char* out, size_t size) {
  size_t o = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(in);
  while (*p && o + 1 < size) {
    unsigned cp = *p;
    if (cp >= 0x80) {
      if ((cp & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
        cp = ((cp & 0x1F) << 6) | (p[1] & 0x3F);
        ++p;
      } else {
        cp = '?';
      }
    }
    ++p;
    unsigned char b = '?';
    if (cp < 0x80) b = static_cast<unsigned char>(cp);
    else if (cp >= 0x410 && cp <= 0x42F) b = static_cast<unsigned char>(0x80 + (cp - 0x410));  // А..Я
    else if (cp >= 0x430 && cp <= 0x43F) b = static_cast<unsigned char>(0xA0 + (cp - 0x430));  // а..п
    else if (cp >= 0x440 && cp <= 0x44F) b = static_cast<unsigned char>(0xE0 + (cp - 0x440));  // р..я
    else if (cp == 0x401) b = 0xF0;
    else if (cp == 0x451) b = 0xF1;
    out[o++] = static_cast<char>(b);
  }
  out[o] = '\0';
}

}  // namespace

void setLastError(int32_t code) { lastErrorCode.store(code, std::memory_order_relaxed); }
int32_t lastError() { return lastErrorCode.load(std::memory_order_relaxed); }

}  // namespace io4710

using namespace io4710;

IO4710_API int32_t errGetLastError(void) { return lastError(); }
IO4710_API int32_t errClear(void) { return lastErrorCode.exchange(0, std::memory_order_relaxed); }

IO4710_API const char* errGetTextError(int32_t code) {
  return code >= 0 && code <= ErrNoPrinterPort ? kTexts[code] : "";
}

IO4710_API const char* errGetTextErrorOEM(int32_t code) {
  thread_local char buffer[128];
  toCp866(errGetTextError(code), buffer, sizeof buffer);
  return buffer;
}
