#pragma once
// Decoding of the 10-byte answer to the identify command.
#include <cstdint>

#include "identity_record.h"

namespace io4710::identity {

inline constexpr int kAnswerSize = IO_IDENTITY_ANSWER_SIZE;

// Model code of an answer (bytes 0..1, high byte first).
uint16_t modelCode(const uint8_t* answer);
bool isTransducerModel(uint16_t model);
bool isModuleModel(uint16_t model);

// The transducer identity of an answer: decoded fields, then the tables by
// input type and supply kind, then the model rules.
Identity decodeIdentity(const uint8_t* answer);
ModuleIdentity decodeModuleIdentity(const uint8_t* answer);

}  // namespace io4710::identity
