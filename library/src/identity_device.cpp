// Exported identity operations: the identify command and its decoding.
#include <array>
#include <cstring>

#include "command_codes.h"
#include "commands.h"
#include "identity_decode.h"

namespace {

using io4710::identity::kAnswerSize;
using Answer = std::array<uint8_t, kAnswerSize>;

// Runs the identify command; the answer stays zero where nothing came.
bool readAnswer(io_handle_t handle, int32_t address, Answer& answer) {
  // Zeroing first means bytes the device did not send read as zero, not as stale data, when
  // kvGetInfo and kvGetType report the answer.
  answer.fill(0);
  const uint8_t params[io4710::kParamBytes] = {};
  // Only a result of exactly 1 from cmdRun counts as an answer.
  return io4710::cmdRun(handle, static_cast<uint16_t>(address), io4710::cmd::Identify, params, answer.data(),
                        kAnswerSize, 0, 0) == 1;
}

// A transducer answer is reported by its own model code and a module answer by IO_MODEL_MODULE. No
// answer, or an unknown model, gives IO_MODEL_NONE.
int32_t classify(bool answered, const Answer& answer) {
  if (!answered) return IO_MODEL_NONE;
  const uint16_t model = io4710::identity::modelCode(answer.data());
  if (io4710::identity::isTransducerModel(model)) return model;
  if (io4710::identity::isModuleModel(model)) return IO_MODEL_MODULE;
  return IO_MODEL_NONE;
}

}  // namespace

// Returns 0 without touching the record when nothing answered or the answer is not from a
// transducer model. A null record still gives 1 for a transducer.
int32_t ipcGetType(io_handle_t handle, int32_t address, TSensorType* record) {
  Answer answer;
  if (!readAnswer(handle, address, answer)) return 0;
  if (!io4710::identity::isTransducerModel(io4710::identity::modelCode(answer.data()))) return 0;
  if (record) *record = io4710::identity::toRecord(io4710::identity::decodeIdentity(answer.data()));
  return 1;
}

int32_t ipcGetVersion(io_handle_t handle, int32_t address) {
  TSensorType record{};
  // Returns the decoded variant byte (answer byte 2), not the version byte, and 0 when no
  // transducer answered.
  return ipcGetType(handle, address, &record) ? record.variant : 0;
}

// Gives 1 for any answer, module or transducer, because the model is never examined.
int32_t ipcCheckPresent(io_handle_t handle, int32_t address) {
  Answer answer;
  return readAnswer(handle, address, answer) ? 1 : 0;
}

int32_t kvGetInfo(io_handle_t handle, int32_t address, uint8_t* answerOut) {
  Answer answer;
  const bool answered = readAnswer(handle, address, answer);
  // All kAnswerSize bytes are copied even when nothing came, so the buffer must hold that many
  // bytes, with zeros where nothing arrived.
  if (answerOut) std::memcpy(answerOut, answer.data(), answer.size());
  return classify(answered, answer);
}

int32_t kvGetType(io_handle_t handle, int32_t address, TDeviceType* record) {
  Answer answer;
  const int32_t result = classify(readAnswer(handle, address, answer), answer);
  if (!record) return result;
  // The record is cleared first, so members the chosen branch does not write read as zero. For
  // IO_MODEL_NONE, only the model code of whatever answered is kept.
  std::memset(record, 0, sizeof *record);
  if (result == IO_MODEL_MODULE)
    record->module = io4710::identity::toModuleRecord(io4710::identity::decodeModuleIdentity(answer.data()));
  else if (result == IO_MODEL_NONE)
    record->sensor.model = io4710::identity::modelCode(answer.data());
  else
    record->sensor = io4710::identity::toRecord(io4710::identity::decodeIdentity(answer.data()));
  return result;
}
