#include "live/trendbuttons.h"

#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "live/livetrends.h"
#include "live/trendtexts.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>

namespace morvell {

QToolButton* MakeRecordButton(QWidget* parent) {
  auto* record = new QToolButton(parent);
  record->setText(Utf8(trendtexts::kRecord));
  record->setToolTip(Utf8(trendtexts::kRecordHint));
  record->setCheckable(true);
  TLiveTrends& trends = LiveTrends();
  record->setChecked(trends.Recorder().Recording());
  // Returning when the new state already matches the recorder stops the setChecked calls below
  // from starting or stopping the recording a second time.
  QObject::connect(record, &QToolButton::toggled, record, [&trends](bool on) {
    if (on == trends.Recorder().Recording()) return;
    if (on)
      trends.StartRecording();
    else
      trends.StopRecording();
  });
  // The button is the context object, so the connection goes away with the button.
  QObject::connect(&trends.Recorder(), &TLiveRecorder::RecordingChanged, record, [record](bool on) {
    if (record->isChecked() != on) record->setChecked(on);
  });
  // A start that failed leaves the button up.
  QObject::connect(record, &QToolButton::toggled, record, [record, &trends](bool) {
    if (record->isChecked() != trends.Recorder().Recording()) record->setChecked(trends.Recorder().Recording());
  });
  return record;
}

void AddTrendButtons(QTabWidget* pages) {
  auto* corner = new QWidget(pages);
  auto* layout = new QHBoxLayout(corner);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* open = new QToolButton(corner);
  open->setObjectName(QStringLiteral("LiveTrendsButton"));
  open->setText(Utf8(trendtexts::kTrends));
  open->setToolTip(Utf8(trendtexts::kTrendsHint));
  QObject::connect(open, &QToolButton::clicked, open, [] { Windows().Open(TrendsCommand()); });
  QToolButton* record = MakeRecordButton(corner);
  record->setObjectName(QStringLiteral("LiveRecordButton"));
  layout->addWidget(open);
  layout->addWidget(record);
  pages->setCornerWidget(corner, Qt::TopRightCorner);
}

}  // namespace morvell
