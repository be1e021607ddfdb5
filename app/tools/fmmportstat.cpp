#include "tools/fmmportstat.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <chrono>

#include "core/settingkeys.h"
#include "core/worker.h"
#include "io4710.h"
#include "tools/fmmframes.h"
#include "tools/frametexts.h"
#include "tools/porttoolstexts.h"
#include "ui/placement.h"

namespace morvell {

namespace {

// The value labels: control name, statistic (1-based) and whether it is
// shown in hexadecimal. Statistics 12, 13, 20, 23 and 28 are not shown.
struct TStatRow {
  const char* name;
  int stat;
  bool hex;
};

constexpr TStatRow kRows[] = {
    {"SendByteLabelV", 1, false},      {"ReadByteLabelV", 2, false},       {"SendPKTLabelV", 3, false},
    {"ReadFrameLabelV", 4, false},     {"ReadEndPKTLabelV", 5, false},     {"ReadHeadPKTLabelV", 6, false},
    {"ReadDataPKTLabelV", 7, false},   {"LastCommandLabelV", 8, true},     {"LastAddressLabelV", 9, true},
    {"FirstSymReadLabelV", 10, true},  {"NextSymReadLabelV", 11, true},    {"BytesWaitRead", 14, false},
    {"BytesRealRead", 15, false},      {"FrameLen", 16, false},            {"ErrorCOMLabelV", 17, true},
    {"ErrorSendLabelV", 18, false},    {"ErrorReadLabelV", 19, false},     {"ErrorBadHeadLabelV", 21, false},
    {"ErrorReadCountLabelV", 22, false}, {"ErrorReadZeroLabelV", 24, false}, {"ErrorCRC_HeadLabelV", 25, false},
    {"ErrorCRC_DataLabelV", 26, false}, {"ErrorCRC_EndLabelV", 27, false},  {"SymRead3Byte", 29, false},
};
static_assert(std::size(kRows) == std::size(porttools::kStatCaptions));

bool IsHex(int index) {
  for (const TStatRow& row : kRows)
    if (row.stat == index + 1) return row.hex;
  return false;
}

// The polling period: the pause between device reads, 500 ms when its low
// 16 bits are 0.
int PollingPeriod() {
  const uint32_t value = static_cast<uint32_t>(settings::SleepRead.Read());
  return (value & 0xFFFFu) == 0 ? 500 : static_cast<int>(value & 0x7FFFFFFFu);
}

}  // namespace

TfmPortStat::TfmPortStat(QWidget* parent) : QDialog(parent), monitor_(new TWorker(this)) {
  qRegisterMetaType<TStatSnapshot>();
  setObjectName(QStringLiteral("fmPortStat"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  auto* grid = new QGridLayout(this);
  // The window takes the size its rows need: a fixed size cut the last row off.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  const int perColumn = 12;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const int row = static_cast<int>(i) % perColumn;
    const int column = static_cast<int>(i) / perColumn * 2;
    auto* caption = new QLabel(QString::fromUtf8(porttools::kStatCaptions[i]), this);
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(kRows[i].name));
    value->setMinimumWidth(80);
    grid->addWidget(caption, row, column);
    grid->addWidget(value, row, column + 1);
    values_.append(value);
  }
  grid->addWidget(new QLabel(QString::fromUtf8(porttools::kResetLabel), this), perColumn, 2);
  reset_ = new QPushButton(QString::fromUtf8(porttools::kReset), this);
  reset_->setObjectName(QStringLiteral("SetContactNoise"));
  grid->addWidget(reset_, perColumn, 3);
  connect(reset_, &QPushButton::clicked, this, &TfmPortStat::SetContactNoiseClick);
  // Our addition: the frames behind the counters, in a window of their own
  // that stays usable while this one is modal.
  auto* frames = new QPushButton(QString::fromUtf8(frametexts::kOpen), this);
  frames->setObjectName(QStringLiteral("FramesButton"));
  grid->addWidget(frames, perColumn, 0);
  connect(frames, &QPushButton::clicked, this, [this] {
    auto* view = findChild<TfmFrames*>();
    if (!view) view = new TfmFrames(this);
    view->show();
    view->raise();
  });
  connect(this, &TfmPortStat::SnapshotReady, this, &TfmPortStat::ShowSnapshot, Qt::QueuedConnection);
}

TfmPortStat::~TfmPortStat() { StopMonitor(); }

QString TfmPortStat::StatText(int index, uint32_t value) {
  if (IsHex(index)) return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
  return QString::number(value);
}

void TfmPortStat::StartMonitor(int32_t channel) {
  StopMonitor();
  channel_ = channel;
  setWindowTitle(QString::fromUtf8(porttools::kMonitorCaption) + QString::fromUtf8(comGetPortName(channel)));
  monitor_->Start([this, channel](TWorkerContext& context) { MonitorBody(channel, context); });
}

bool TfmPortStat::MonitorRunning() const { return monitor_->Running(); }

void TfmPortStat::ShowPortMonitor(int32_t channel) {
  StartMonitor(channel);
  PlaceOverMain(this, TPlacement::Standard);
  exec();
}

void TfmPortStat::MonitorBody(int32_t channel, TWorkerContext& context) {
  int period = PollingPeriod();
  while (!context.Stopped()) {
    bool posted = false;
    if (const uint32_t* stats = comGetStatIO(channel)) {
      TStatSnapshot snapshot;
      std::copy(stats, stats + snapshot.size(), snapshot.begin());
      emit SnapshotReady(snapshot);  // a copy travels; the window never sees the library's buffer
      posted = true;
    } else {
      period = PollingPeriod();
    }
    // A short pause after each post, then the polling period; a stop ends either at once.
    if (!context.Sleep(period + (posted ? 50 : 0))) break;
  }
}

void TfmPortStat::StopMonitor() {
  // The monitor never waits for the main thread: it is stopped and joined here.
  monitor_->StopAndJoin();
}

void TfmPortStat::ShowSnapshot(const TStatSnapshot& snapshot) {
  if (!monitor_->Running()) return;  // a copy still queued when the window closed
  for (size_t i = 0; i < std::size(kRows); ++i)
    values_[static_cast<int>(i)]->setText(StatText(kRows[i].stat - 1, snapshot[kRows[i].stat - 1]));
}

void TfmPortStat::SetContactNoiseClick() { comSetZeroStatIO(channel_); }

void TfmPortStat::done(int result) {
  StopMonitor();
  for (QLabel* value : values_) value->clear();
  QDialog::done(result);
}

}  // namespace morvell
