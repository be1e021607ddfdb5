// What the reading cycle keeps of its reads: the trends drawn by the trend
// window, the recording and the user's markers. One for the program, on
// the main thread; the cycle hands every read (and every failed read) to it
// from its queued copies, so the reading thread never waits for it.
#pragma once

#include "live/liverecorder.h"
#include "live/readingthread.h"
#include "live/trendmodel.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <vector>

namespace morvell {

struct TTrendMarker {
  int64_t time;  // ms since the Unix epoch
  QString note;
};

class TLiveTrends : public QObject {
  Q_OBJECT

 public:
  explicit TLiveTrends(TLiveRecorder::TFilesFactory files = {}, QObject* parent = nullptr);

  TTrendModel& Model() { return model_; }
  TLiveRecorder& Recorder() { return recorder_; }

  // One read of the cycle (its time and mask are in the result).
  void AddRead(const TReadResult& result);
  // A read that failed, with the reason.
  void AddFailure(int32_t channel, int address, const QString& reason, std::chrono::system_clock::time_point when);
  // Bumped by every read added (a window redraws when it moved).
  quint64 Revision() const { return revision_; }

  void AddMarker(int64_t time, const QString& note);
  const std::vector<TTrendMarker>& Markers() const { return markers_; }

  // Starts the recording into the folder and with the file size of the settings.
  bool StartRecording();
  void StopRecording() { recorder_.Stop(); }

  // The recording's settings: the folder (a default under the user's
  // documents when none is set) and the file size in megabytes (0: one a day).
  static QString RecordFolder();
  static void SetRecordFolder(const QString& folder);
  static int RecordFileMegabytes();
  static void SetRecordFileMegabytes(int megabytes);

 signals:
  void Added();
  void MarkersChanged();

 private:
  TTrendModel model_;
  TLiveRecorder recorder_;
  std::vector<TTrendMarker> markers_;
  quint64 revision_ = 0;
};

// The program's trends, made at first use and kept until the application object goes.
TLiveTrends& LiveTrends();

// Milliseconds since the Unix epoch, the trends' time axis.
int64_t TrendTime(std::chrono::system_clock::time_point when);

}  // namespace morvell
