// The archive viewer with the largest journal a device can hand it: 65 535
// profile records of the widest layout (the time and all 21 fields, 55
// bytes, 23 grid columns) read from the simulated line. Figures:
// - the read's records per second (library, formatter and worker; wire time
//   off and the runner's pause at 1 ms, so the program's side is measured)
//   against the wire limit at 9600 and 115200 baud;
// - the time from the last chunk's answer to the grid drawn with its rows;
// - the main thread's longest stall (an event-loop probe, a 2 ms timer)
//   while the rows are appended, while the grid is scrolled and while it is
//   sorted by a header click. Goal: no stall above 50 ms, the grid drawn
//   within 1 s of the last chunk.
// Runs offscreen. Usage: journal_bench [records] (default 65535).
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "journals/fmmagview.h"
#include "journals/journaltablemodel.h"
#include "machine.h"
#include "stallprobe.h"
#include "sim_line.h"

using namespace morvell;
using morvell::bench::ServeEvents;
using morvell::bench::TStallProbe;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kStallGoalMs = 50.0;
constexpr double kDrawGoalMs = 1000.0;
constexpr int kRecordSize = 55;  // packed time and spare byte, 18 x 2 + 2 x 4 + 2 bytes of fields, incompleteness
constexpr int kPerChunk = 250 / kRecordSize;
constexpr int kRequestPauseMs = 35;  // the runner's default pause, kept twice an exchange

// Bytes of a response carrying n data bytes, start bytes included (a
// 16-byte header with up to 10 data bytes, then packets of 14 with their CRC).
double AnswerBytes(int n) {
  const int rest = n > 10 ? n - 10 : 0;
  return 2 + 16 + (rest / 14) * 16 + (rest % 14 ? rest % 14 + 2 : 0);
}

// Records a second the wire allows at `baud`: a chunk request of 18 bytes,
// its answer, and the runner's pause before and after (the request and the
// answer overlap the first).
double WireLimit(unsigned baud, int pauseMs) {
  const double byteMs = 10.0 * 1000.0 / baud;
  const double exchange = (18 + AnswerBytes(kPerChunk * kRecordSize)) * byteMs;
  return kPerChunk * 1000.0 / (std::max<double>(pauseMs, exchange) + pauseMs);
}

// Paints of a widget, timed.
class TPaintClock : public QObject {
 public:
  Clock::time_point lastPaint{};
  int paints = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      lastPaint = Clock::now();
      ++paints;
    }
    return QObject::eventFilter(o, e);
  }
};

struct TRow {
  std::string what;
  double value;
  std::string unit;
  std::string goal;
  double cpuMs = -1;  // stalls: the main thread's CPU time within the longest one
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int records = argc > 1 ? std::atoi(argv[1]) : 65535;
  if (records < 1 || records > 65535) {
    std::fprintf(stderr, "records: 1..65535\n");
    return 2;
  }
  QTemporaryDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  TScriptedMessageService service;
  TMessageServiceScope scope(service);

  std::fprintf(stderr, "making %d records on the simulated line...\n", records);
  const std::string seed = "[transducer]\naddress = 1\nspeed = 115200\nvariant = 0x18\nversion = 12\n"
                           "profile_config = 0x1FFFFF,1,1,0,0\narchive16_shape = 55,65536\narchive16_fill = " +
                           std::to_string(records) + "\n";
  morvell::sim::testing::SimLine sim(seed);
  int32_t pause = 1;
  xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &pause);
  const io_handle_t channel = comOpenDevice(sim.comPort(), 115200, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  if (channel == IO4710_NO_CHANNEL) return std::fprintf(stderr, "the channel did not open\n"), 1;
  TSensorType identity{};
  if (ipcGetType(channel, 1, &identity) != 1) return std::fprintf(stderr, "the transducer did not answer\n"), 1;

  TfmMagView window;
  window.resize(1200, 800);
  if (!window.Prepare(channel, 1, identity)) return std::fprintf(stderr, "the viewer did not open\n"), 1;
  window.show();
  while (window.Reading()) ServeEvents(10);
  if (!window.SelectJournal(0x10)) return std::fprintf(stderr, "the viewer did not take the profile journal\n"), 1;
  while (window.Reading()) ServeEvents(10);
  auto* grid = window.findChild<QTableView*>(QStringLiteral("JornalGrid"));
  TPaintClock paints;
  grid->viewport()->installEventFilter(&paints);

  TStallProbe probe;
  std::vector<TRow> rows;
  QSignalSpy finished(&window, &TfmMagView::ReadFinished);

  // The read: rows appended chunk by chunk while the probe runs.
  std::fprintf(stderr, "reading...\n");
  ServeEvents(50);
  sim.clearRequests();
  probe.Reset();
  const auto start = Clock::now();
  window.ReadJournal();
  while (finished.isEmpty()) ServeEvents(20);
  const double appendStall = probe.StallMs();
  const double appendCpu = probe.StallCpuMs();
  const auto ended = Clock::now();
  const int shown = window.Model().rowCount();
  // The last chunk's answer, from the line's log.
  Clock::time_point lastChunk{};
  for (const auto& r : sim.requests())
    if (r.command == 31) lastChunk = std::max(lastChunk, r.done);
  // The grid drawn after that: the first paint after the read's end.
  const int paintsBefore = paints.paints;
  while (paints.paints == paintsBefore && Clock::now() - ended < std::chrono::seconds(5)) ServeEvents(1);
  const double drawnMs = std::chrono::duration<double, std::milli>(paints.lastPaint - lastChunk).count();
  const double seconds = std::chrono::duration<double>(ended - start).count();
  rows.push_back({"records shown", double(shown), "", std::to_string(records)});
  rows.push_back({"read, records a second (wire time off, pause 1 ms)", shown / seconds, "rec/s", ""});
  for (unsigned baud : {9600u, 115200u})
    for (int p : {kRequestPauseMs, 1})
      rows.push_back({"wire limit at " + std::to_string(baud) + " baud, pause " + std::to_string(p) + " ms",
                      WireLimit(baud, p), "rec/s", ""});
  rows.push_back({"last chunk answered -> grid drawn", drawnMs, "ms", "≤ 1000 ms"});
  rows.push_back({"longest stall while the rows arrive", appendStall, "ms", "≤ 50 ms", appendCpu});

  // Scrolling: page by page through a stretch, then to the end and back.
  ServeEvents(50);
  probe.Reset();
  QScrollBar* bar = grid->verticalScrollBar();
  for (int i = 0; i < 200; ++i) {
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCoreApplication::processEvents();
  }
  bar->setValue(bar->maximum());
  ServeEvents(20);
  bar->setValue(0);
  ServeEvents(20);
  rows.push_back({"longest stall scrolling (200 pages, end, start)", probe.StallMs(), "ms", "≤ 50 ms",
                  probe.StallCpuMs()});

  // Sorting by a header click: the time column, then a value column, then back to the read order.
  QHeaderView* header = grid->horizontalHeader();
  const auto click = [&](int section) {
    ServeEvents(50);
    probe.Reset();
    QSignalSpy sorted(&window.Model(), &TJournalTableModel::Sorted);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                             header->height() / 2));
    while (sorted.isEmpty()) ServeEvents(5);
    ServeEvents(50);
    return TRow{"", probe.StallMs(), "ms", "≤ 50 ms", probe.StallCpuMs()};
  };
  const auto sortRow = [&](const char* what, int section) {
    TRow r = click(section);
    r.what = what;
    rows.push_back(r);
  };
  sortRow("longest stall sorting by the time column", 1);
  sortRow("longest stall sorting by a value column", 5);
  click(5);
  sortRow("longest stall back to the read order", 5);

  std::printf("Archive viewer, %d profile records of %d bytes (%d grid columns), %s, offscreen\n\n", records,
              kRecordSize, window.Model().columnCount(), morvell::bench::machineDescription().c_str());
  std::printf("| Figure | Value | Main-thread CPU in the stall | Goal |\n|---|---:|---:|---|\n");
  for (const TRow& r : rows) {
    std::string verdict = r.goal;
    if (r.unit == "ms" && !r.goal.empty())
      verdict = (r.what.find("drawn") != std::string::npos ? r.value <= kDrawGoalMs : r.value <= kStallGoalMs)
                    ? r.goal + ": met"
                    : r.goal + ": MISSED";
    const std::string cpu = r.cpuMs < 0 ? "" : std::to_string(int(r.cpuMs + 0.5)) + " ms";
    std::printf("| %s | %.1f %s | %s | %s |\n", r.what.c_str(), r.value, r.unit.c_str(), cpu.c_str(), verdict.c_str());
  }
  window.close();
  comCloseDevice(channel);
  return 0;
}
