// Exported mask checks, sizes and block decoding.
#include <cstring>

#include "decode_blocks.h"
#include "decode_mask.h"
#include "errors.h"
#include "io4710/decode.h"

namespace {

// A null record gives a value-initialized Identity instead of failing, so the size query still
// answers.
io4710::identity::Identity identityOrEmpty(const TSensorType* record) {
  return record ? io4710::identity::fromRecord(*record) : io4710::identity::Identity{};
}

}  // namespace

// Returns 1 only when exactly one bit is set and it lies among the 20 block bits; zero, several
// bits or any higher bit give 0.
int32_t datCheckDataMask(uint32_t mask) { return io4710::decode::isSingleBlockMask(mask) ? 1 : 0; }

int32_t datGetDataSize(uint32_t mask) { return io4710::decode::dataSize(mask); }

int32_t _datGetDataSize(uint32_t mask, const TSensorType* identity) {
  return io4710::decode::dataSizeByModel(mask, identityOrEmpty(identity));
}

int32_t datGetRealDataSize(uint32_t mask) { return io4710::decode::realDataSize(mask); }

// The decoder fills a local buffer the size of the exported record, which is then copied out.
// `out` receives exactly sizeof(TRealZeroData) bytes.
int32_t _datGetTrueZeroData(TRealZeroData* out, const uint8_t* raw) {
  if (!out || !raw) {
    io4710::setLastError(io4710::ErrBadParameter);
    return 0;
  }
  uint8_t decoded[sizeof(TRealZeroData)];
  io4710::decode::decodeZeroData(raw, decoded);
  std::memcpy(out, decoded, sizeof decoded);
  return 1;
}

// Uses the same decoding as the plain zero data.
int32_t _datGetTrueIntegrZeroData(TRealZeroData* out, const uint8_t* raw) { return _datGetTrueZeroData(out, raw); }

// The identity is required here because skipped blocks are stepped over by the model's raw sizes.
// `out` must hold datGetRealDataSize(mask) bytes.
int32_t datGetTrueData(void* out, const uint8_t* raw, uint32_t mask, const TSensorType* identity) {
  if (!out || !raw || !identity) {
    io4710::setLastError(io4710::ErrBadParameter);
    return 0;
  }
  io4710::decode::decodeData(static_cast<uint8_t*>(out), raw, mask, io4710::identity::fromRecord(*identity));
  return 1;
}
