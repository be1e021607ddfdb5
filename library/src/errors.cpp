/*
 * Keeps one last-error code in an atomic shared by all threads and exports calls to read it, clear
 * it and turn a code into its message. Messages are UTF-8 texts indexed by code. The OEM form
 * converts them to CP866 into per-thread storage.
 */
#include "errors.h"

#include <atomic>
#include <string>

#include "code_page.h"
#include "io4710/frames.h"

namespace io4710 {
namespace {

std::atomic<int32_t> lastErrorCode{0};

// Indexed by ErrorCode, so the order must follow the enum from ErrOk to ErrServerClosed.
const char* const kTexts[] = {
    "OK",
    "Заголовок пакета не получен",
    "Количество принятых байт меньше необходимого",
    "Буфер для данных слишком мал",
    "Ошибка CRC в принятом пакете",
    "Передача данных окончилась неудачно",
    "Параметр для функции неверен",
    "Порт принтера недоступен",
    "Устройство не ответило серверу",
    "Сервер закрыл соединение или недоступен",
};

}  // namespace

// Relaxed order is enough because the code guards no other data. A later error from any thread
// overwrites it.
void setLastError(int32_t code) { lastErrorCode.store(code, std::memory_order_relaxed); }
int32_t lastError() { return lastErrorCode.load(std::memory_order_relaxed); }

}  // namespace io4710

using namespace io4710;

IO4710_API int32_t errGetLastError(void) { return lastError(); }
// Zeroes the code and returns the previous one in a single atomic step.
IO4710_API int32_t errClear(void) { return lastErrorCode.exchange(0, std::memory_order_relaxed); }

// Codes outside 0..ErrServerClosed give an empty string, not null.
IO4710_API const char* errGetTextError(int32_t code) {
  return code >= 0 && code <= ErrServerClosed ? kTexts[code] : "";
}

IO4710_API const char* errGetTextErrorOEM(int32_t code) {
  // The OEM Cyrillic code page of old consoles.
  thread_local std::string text;
  text = fromUtf8(errGetTextError(code), "CP866", 127).bytes;
  return text.c_str();
}
