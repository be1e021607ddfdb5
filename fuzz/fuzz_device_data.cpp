// What a transducer says of itself and of its measurements: a 10-byte
// identity answer, a 4-byte data mask, then the raw blocks of that mask.
#include <cstring>
#include <vector>

#include "decode_le.h"
#include "identity_decode.h"
#include "identity_record.h"
#include "io4710/decode.h"
#include "io4710/operations.h"

using namespace io4710;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 14) return 0;
  const identity::Identity id = identity::decodeIdentity(data);
  const TSensorType record = identity::toRecord(id);
  const uint32_t mask = le::u32(data + 10);
  const int32_t rawSize = _datGetDataSize(mask, &record);
  const int32_t outSize = datGetRealDataSize(mask);
  if (rawSize < 0 || outSize < 0 || rawSize > 65536 || outSize > 65536) return 0;
  std::vector<uint8_t> raw(static_cast<size_t>(rawSize));
  if (!raw.empty()) std::memcpy(raw.data(), data + 14, std::min(raw.size(), size - 14));
  std::vector<uint8_t> out(static_cast<size_t>(outSize) + 1);
  datGetTrueData(out.data(), raw.data(), mask, &record);
  // The same bytes read as curve samples.
  const int32_t samples = static_cast<int32_t>((size - 14) / IO_CURVE_SAMPLE_SIZE);
  if (samples > 0) {
    std::vector<TRealCurve> curve(static_cast<size_t>(samples));
    xSensorCurveRealCurve(data + 14, curve.data(), &record, samples);
  }
  return 0;
}
