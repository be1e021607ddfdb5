/*
 * Takes in each read on the main thread and keeps it for the trends and the recording. AddRead
 * turns a result into columns once, feeds them to the trend model and, while recording, to the
 * recorder, then bumps the revision and signals. Failed reads reach only the recording, as rows
 * with a reason and no columns. Both recording settings are read again at each StartRecording, and
 * LiveTrends makes the single instance on demand, parented to the application.
 */
#include "live/livetrends.h"

#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "live/trendtexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>

namespace morvell {

namespace {

constexpr settings::TTextKey kRecordFolderKey{"TrendRecordFolder", ""};
constexpr settings::TIntKey kRecordFileMbKey{"TrendRecordFileMB", 100};
// Caps the file size at 1048576 MB.
constexpr int kMaxFileMegabytes = 1 << 20;

}  // namespace

TLiveTrends::TLiveTrends(TLiveRecorder::TFilesFactory files, QObject* parent)
    : QObject(parent), recorder_(std::move(files), this) {}

int64_t TrendTime(std::chrono::system_clock::time_point when) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

void TLiveTrends::AddRead(const TReadResult& result) {
  std::vector<TReadingColumn> columns = ReadingColumns(result.mask, result.identity, result.record);
  model_.Add(TrendTime(result.when), result.channel, result.address, columns);
  // The columns are moved to the recorder only after model_.Add has used them.
  if (recorder_.Recording()) recorder_.Push(TRecordRow{result.when, result.address, std::move(columns), {}});
  ++revision_;
  emit Added();
}

void TLiveTrends::AddFailure(int32_t, int address, const QString& reason, std::chrono::system_clock::time_point when) {
  if (recorder_.Recording()) {
    // An empty reason is replaced by the generic read-failed text, so every failure row carries
    // some text.
    const QString text = reason.isEmpty() ? Utf8(trendtexts::kReadFailed) : reason;
    recorder_.Push(TRecordRow{when, address, {}, text.toStdString()});
  }
}

void TLiveTrends::AddMarker(int64_t time, const QString& note) {
  markers_.push_back({time, note});
  emit MarkersChanged();
}

bool TLiveTrends::StartRecording() {
  const QString folder = RecordFolder();
  // Converted in uint64_t: at the cap, 1048576 MB is 2^40 bytes, which would overflow int. 0 stays
  // 0, which means one file a day.
  return recorder_.Start(folder, static_cast<uint64_t>(RecordFileMegabytes()) * 1024 * 1024);
}

QString TLiveTrends::RecordFolder() {
  const QString set = kRecordFolderKey.Read();
  if (!set.isEmpty()) return set;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // An empty result when the system has no documents folder makes Start fail with the no-folder
  // message.
  return documents.isEmpty() ? QString() : QDir(documents).filePath(QStringLiteral("Morvell"));
}

void TLiveTrends::SetRecordFolder(const QString& folder) { kRecordFolderKey.Write(folder); }

int TLiveTrends::RecordFileMegabytes() {
  const int mb = kRecordFileMbKey.Read();
  // Clamped to 0..kMaxFileMegabytes: -5 gives 0 and 5000000 gives 1048576.
  return mb < 0 ? 0 : std::min(mb, kMaxFileMegabytes);
}

void TLiveTrends::SetRecordFileMegabytes(int megabytes) { kRecordFileMbKey.Write(megabytes); }

TLiveTrends& LiveTrends() {
  static QPointer<TLiveTrends> trends;
  // The QPointer turns null once the application deletes the object, so a later call makes a new
  // one.
  if (!trends) trends = new TLiveTrends({}, QCoreApplication::instance());
  return *trends;
}

}  // namespace morvell
