/*
 * Runs the bench test loops on a worker thread, taking pauses and stop checks from a
 * TWorkerContext. A loop ends when the context is stopped or its Sleep returns false. The channel
 * and command 18 loops send their running counts to the report callback after every pass. The
 * internal data test scans for a device first, then writes a timestamped log file line by line.
 */
#include "tools/benchtests.h"

#include <QDateTime>
#include <QFile>

#include "core/messages.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/worker.h"
#include "io4710.h"
#include "production/rtc/rtccalibration.h"
#include "tools/utilitytexts.h"

namespace morvell {
namespace {

constexpr int kBroadcast = 0xFF;
constexpr int kCommand18 = 18;
constexpr int kCommand18Answer = 40;
constexpr int kCommand18PeriodMs = 100;
constexpr int kBenchCalibrator = 5;
constexpr int kCalibratorAddress = 1;
constexpr int kFirstScanned = 1, kLastScanned = 10;

QString Now() { return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

}  // namespace

void RunChannelTest(int32_t channel, TWorkerContext& context, const TLoopReport& report) {
  TLoopCounts counts;
  while (!context.Stopped()) {
    uint16_t address = 0;
    // Only a successful pass updates the address, so a later failure leaves the last answered
    // address shown.
    if (ipcGetAddress(channel, kBroadcast, &address) == 1) {
      ++counts.passes;
      counts.address = address;
    } else {
      ++counts.failures;
    }
    report(counts);
    // The pause is re-read from the setting on every pass, so a changed value applies from the
    // next pause on.
    if (!context.Sleep(settings::SleepRead.Read() + 10)) break;
  }
}

void RunCommand18Loop(int32_t channel, TWorkerContext& context, const TLoopReport& report) {
  TLoopCounts counts;
  while (!context.Stopped()) {
    uint8_t parameters[9] = {};
    uint8_t answer[kCommand18Answer] = {};
    // Passes are counted before the call, so failures never exceed passes.
    ++counts.passes;
    if (ipcCmdRun(channel, 0, kCommand18, parameters, answer, kCommand18Answer, 0, 0) != 1) ++counts.failures;
    report(counts);
    if (!context.Sleep(kCommand18PeriodMs)) break;
  }
}

// Kind 0x01 gives 10 reads and every other kind 14; for example kind 0x02 gives runs 0 to 13.
int InsideDataReads(uint8_t kind) { return kind == 0x01 ? 10 : 14; }

QString InsideDataLine(int run, uint8_t kind, const uint8_t* bytes8) {
  QString line = QString::asprintf(utilitytexts::kRunFormat, run, kind);
  for (int i = 0; i < 8; ++i) line += QString::asprintf(utilitytexts::kByteFormat, bytes8[i]);
  return line + Utf8(utilitytexts::kRunEnd);
}

TInsideDataOutcome RunInsideDataTest(int32_t channel, uint8_t kind, const QString& path, TWorkerContext& context,
                                     const std::function<void(const QString&)>& activity) {
  TInsideDataOutcome outcome;
  if (activity) activity(Utf8(utilitytexts::kScanning));
  for (int address = kFirstScanned; address <= kLastScanned && !context.Stopped(); ++address) {
    if (comCheckDeviceByAddress(channel, address) == 1) {
      outcome.address = address;
      break;
    }
  }
  // Finding no device gives an address of 0; if this comes from a stop there is no message, so a
  // stop is not shown as a failure.
  if (outcome.address == 0) {
    if (!context.Stopped()) outcome.message = Utf8(utilitytexts::kNoDevice);
    return outcome;
  }
  // The file grows line by line, as a log does; a line that cannot be
  // written ends the test.
  QFile file(path);
  // Each write is flushed at once, so the file holds every line finished so far.
  auto write = [&file](const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
  };
  bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && write(Now() + QLatin1Char('\n'));
  for (int run = 0; written && run < InsideDataReads(kind) && !context.Stopped(); ++run) {
    uint8_t data[8] = {};
    // A failed read counts one error and ends the runs, but the stop line is still written below.
    if (ipcXGetInsideData(channel, outcome.address, kind, run, data) != 1) {
      ++outcome.errors;
      break;
    }
    written = write(InsideDataLine(run, kind, data));
    // reads counts only the lines that reached the file.
    if (written) ++outcome.reads;
  }
  if (written) written = write(QString::asprintf(utilitytexts::kStopFormat, Now().toUtf8().constData()));
  if (!written) outcome.message = Utf8(utilitytexts::kFileWriteFailed);
  return outcome;
}

bool SelectBenchCalibrator(int32_t channel) { return SelectCalibrator(channel, kCalibratorAddress, kBenchCalibrator); }

}  // namespace morvell
