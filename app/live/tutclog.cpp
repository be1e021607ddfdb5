/*
 * Writes one protocol line each time the masked telecontrol or telesignal state changes. Update
 * compares a read with the states it last stored and writes Line's text only on a difference. It
 * opens the file in append mode on the first change and flushes each line. LocalTimeNow fills a
 * TSystemTime from Qt's local time for the stamp.
 */
#include "live/tutclog.h"

#include "core/displayformat.h"
#include "live/livetexts.h"

#include <QDateTime>

namespace morvell {
namespace {

// Lowest bit first: value 0b0101 with count 4 gives "1010".
QString Bits(uint8_t value, int count) {
  QString s;
  for (int i = 0; i < count; ++i) s += (value >> i) & 1 ? QLatin1Char('1') : QLatin1Char('0');
  return s;
}

}  // namespace

TSystemTime LocalTimeNow() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  TSystemTime st{};
  st.wYear = static_cast<uint16_t>(d.year());
  st.wMonth = static_cast<uint16_t>(d.month());
  // Qt gives 1 for Monday through 7 for Sunday; % 7 turns Sunday into 0 and keeps Monday as 1.
  st.wDayOfWeek = static_cast<uint16_t>(d.dayOfWeek() % 7);
  st.wDay = static_cast<uint16_t>(d.day());
  st.wHour = static_cast<uint16_t>(t.hour());
  st.wMinute = static_cast<uint16_t>(t.minute());
  st.wSecond = static_cast<uint16_t>(t.second());
  st.wMilliseconds = static_cast<uint16_t>(t.msec());
  return st;
}

TTutcLog::TTutcLog(QString path) : file_(std::move(path)) {}

QString TTutcLog::Line(uint8_t telecontrol, uint8_t telesignal) {
  TSystemTime now = LocalTimeNow();
  // The stamp is left empty when LongDateTimeMs returns nothing.
  const QString stamp = LongDateTimeMs(now).value_or(QString());
  return FormatC(livetexts::kTutcLine, Bits(telecontrol, 4).toUtf8().constData(),
                 Bits(telesignal, 6).toUtf8().constData(), stamp.toUtf8().constData());
}

bool TTutcLog::Update(uint8_t telecontrol, uint8_t telesignal) {
  // Masking to 4 and 6 bits means that higher bits never count as a change.
  telecontrol &= 0x0F;
  telesignal &= 0x3F;
  // Both states start at 0, so a first read of all zeros writes no line.
  const bool changed = telecontrol != telecontrol_ || telesignal != telesignal_;
  // The states are stored before the file is opened, so a change that could not be written is not
  // tried again on an equal read.
  telecontrol_ = telecontrol;
  telesignal_ = telesignal;
  if (!changed) return false;
  if (!file_.isOpen() && !file_.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  file_.write(Line(telecontrol, telesignal).toUtf8());
  file_.flush();
  return true;
}

}  // namespace morvell
