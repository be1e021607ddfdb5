#include "core/textencoding.h"

#include <QStringDecoder>

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace morvell {

namespace {

constexpr char kCodePage[] = "CP1251";

// One iconv conversion, closed when it goes out of scope.
class TIconv {
 public:
  TIconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~TIconv() {
    if (ok()) iconv_close(cd_);
  }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; at a sequence the target lacks (or a byte the
  // source does not define) appends `replacement` and skips `skip(p)` bytes.
  template <typename Skip>
  QByteArray Convert(const QByteArray& in, const QByteArray& replacement, Skip skip) {
    QByteArray out;
    if (!ok()) return out;
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char buffer[256];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      const size_t done = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
      if (done != static_cast<size_t>(-1) || errno == E2BIG) continue;
      out.append(replacement);
      const size_t n = std::min(inLeft, skip(reinterpret_cast<const unsigned char*>(inPtr)));
      inPtr += n;
      inLeft -= n;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// Length of the (valid) UTF-8 sequence led by `p[0]`.
size_t Utf8Length(const unsigned char* p) {
  if ((p[0] & 0xE0) == 0xC0) return 2;
  if ((p[0] & 0xF0) == 0xE0) return 3;
  if ((p[0] & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

QString FromWindows1251(const QByteArray& bytes) {
  // 0x98 is the one byte the code page leaves undefined.
  TIconv toUtf8("UTF-8", kCodePage);
  return QString::fromUtf8(toUtf8.Convert(bytes, QByteArray("\xEF\xBF\xBD"), [](const unsigned char*) -> size_t { return 1; }));
}

QByteArray ToWindows1251(const QString& text) {
  TIconv fromUtf8(kCodePage, "UTF-8");
  return fromUtf8.Convert(text.toUtf8(), QByteArray("?"), Utf8Length);
}

QString DecodeTextFile(const QByteArray& bytes) {
  QByteArray body = bytes;
  if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(body);
  if (!utf8.hasError()) return text;
  return FromWindows1251(body);
}

}  // namespace morvell
