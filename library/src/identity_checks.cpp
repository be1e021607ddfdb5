/*
 * Predicates over a decoded Identity: each compares the variant byte with a fixed value and the
 * program version with a bound, and some also require a model code. Variants 03 to 06 match on any
 * model, variants 0x17, 0x18 and 0x20 need model 4710, and variant 0x21 needs model 0517. Decoding
 * uses isLongSerial, which combines several of these checks, to choose the serial width. kpp1
 * derives a factor from the input type.
 */
#include "identity_checks.h"

namespace io4710::identity {
namespace {

bool variantFrom(const Identity& id, uint8_t variant, int minVersion) {
  return id.variant == variant && id.version >= minVersion;
}

bool modelVariantFrom(const Identity& id, uint16_t model, uint8_t variant, int minVersion) {
  return id.model == model && variantFrom(id, variant, minVersion);
}

}  // namespace

bool is4710Model03(const Identity& id, int minVersion) { return variantFrom(id, 0x03, minVersion); }
bool is4710Model04(const Identity& id, int minVersion) { return variantFrom(id, 0x04, minVersion); }
bool is4710Model05(const Identity& id, int minVersion) { return variantFrom(id, 0x05, minVersion); }
bool is4710Model06(const Identity& id, int minVersion) { return variantFrom(id, 0x06, minVersion); }

bool is4710Model17Ver10(const Identity& id, int minVersion) {
  return modelVariantFrom(id, kModel4710, 0x17, minVersion);
}

// This is the version complement of is4710Model17Ver10 for the same bound. With a limit of 10,
// version 9 matches here and version 10 matches there, and no version matches both.
bool is4710Model17LowVer(const Identity& id, int versionLimit) {
  return id.model == kModel4710 && id.variant == 0x17 && id.version < versionLimit;
}

bool is4710Model18(const Identity& id, int minVersion) { return modelVariantFrom(id, kModel4710, 0x18, minVersion); }
bool is4710Model20(const Identity& id, int minVersion) { return modelVariantFrom(id, kModel4710, 0x20, minVersion); }
bool is517Model(const Identity& id, int minVersion) { return modelVariantFrom(id, kModel0517, 0x21, minVersion); }

// Variants 18, 06 and 05 and the 0517 model count at any version. Model 4710 variant 0x17 and
// variant 04 count only from version 22.
bool isLongSerial(const Identity& id) {
  return is4710Model18(id, 0) || is4710Model06(id, 0) || is4710Model05(id, 0) || is517Model(id, 0) ||
         is4710Model17Ver10(id, 22) || is4710Model04(id, 22);
}

// Only variant 0x17 gets a factor above 1: input types 1 to 4 give 16, 8, 4 and 2, so input type 3
// gives 4. Any other variant or input type gives 1.
int kpp1(const Identity& id) {
  if (id.variant != 0x17) return 1;
  switch (id.inputType) {
    case 1: return 16;
    case 2: return 8;
    case 3: return 4;
    case 4: return 2;
    default: return 1;
  }
}

}  // namespace io4710::identity
