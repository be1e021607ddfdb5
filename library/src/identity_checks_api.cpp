// Exported model checks over the identity record.
#include "identity_checks.h"

namespace {

using io4710::identity::fromRecord;
using io4710::identity::Identity;

// This is the shared body of the exported checks. A null record gives 0; otherwise the record is
// unpacked into an Identity and the predicate's result becomes 1 or 0. The version argument
// becomes the predicate's second parameter, which for Is4710Model17LowVer is an exclusive upper
// limit rather than a minimum.
template <typename Check>
int32_t check(const TSensorType* record, int32_t version, Check predicate) {
  if (!record) return 0;
  return predicate(fromRecord(*record), version) ? 1 : 0;
}

}  // namespace

namespace id = io4710::identity;

int32_t Is4710Model03(const TSensorType* r, int32_t v) { return check(r, v, id::is4710Model03); }
int32_t Is4710Model04(const TSensorType* r, int32_t v) { return check(r, v, id::is4710Model04); }
int32_t Is4710Model05(const TSensorType* r, int32_t v) { return check(r, v, id::is4710Model05); }
int32_t Is4710Model06(const TSensorType* r, int32_t v) { return check(r, v, id::is4710Model06); }
int32_t Is4710Model17Ver10(const TSensorType* r, int32_t v) { return check(r, v, id::is4710Model17Ver10); }
int32_t Is4710Model17LowVer(const TSensorType* r, int32_t v) { return check(r, v, id::is4710Model17LowVer); }
int32_t Is4710Model18(const TSensorType* r, int32_t v) { return check(r, v, id::is4710Model18); }
int32_t Is4710Model20(const TSensorType* r, int32_t v) { return check(r, v, id::is4710Model20); }
int32_t Is517Model(const TSensorType* r, int32_t v) { return check(r, v, id::is517Model); }

// There is no version argument here, because isLongSerial applies its own fixed bounds.
int32_t IsLongSerial(const TSensorType* record) {
  return record && id::isLongSerial(fromRecord(*record)) ? 1 : 0;
}

// A null record gives 1, the same factor kpp1 returns for any variant other than 0x17.
int32_t ipcGetKpp1(const TSensorType* record) { return record ? id::kpp1(fromRecord(*record)) : 1; }
