// The viewer's progress text: what was read of how many, and for a long
// read the rate and the time left; at the end whether the table is whole,
// stopped or cut short by a failure. A partial table never reads as done.
#pragma once

#include <QString>

#include <cstdint>

namespace morvell {

enum class TReadEnd { Whole, Stopped, Failed };

// While reading: "450 из 512", and once `seconds` reach a few, the records
// a second and the time left ("450 из 512 · 32 зап./с · осталось 0:02").
QString ReadProgressText(uint32_t read, uint32_t total, double seconds);

// After the read: "512 из 512", "450 из 512 · чтение остановлено",
// "249 из 1000 · чтение прервано ошибкой".
QString ReadEndText(uint32_t read, uint32_t total, TReadEnd end);

}  // namespace morvell
