/*
 * A modal dialog reads a byte delay, an address and a random-address switch, and Start runs
 * RunComboGenerator on its TWorker with hooks bound to the worker context. Each whole frame is
 * counted into frames_ through context.Post, and the Start button reads Stop while the worker
 * runs. A timer polls ChannelOf(ChannelA) every 250 ms and stops the run once it no longer matches
 * the channel the dialog was opened for. Closing through done stops the worker and waits for it.
 */
#include "modules/combo/fmmcombotest.h"

#include "channels/channelslots.h"
#include "core/utf8text.h"
#include "modules/combo/combotexts.h"
#include "modules/moduleoutcome.h"
#include "modules/moduletexts.h"
#include "ui/placement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <random>

namespace morvell {
namespace {

constexpr int kChannelWatch = 250;

// Unparseable text counts as 0, then TruncatedField truncates toward zero and keeps 0..high, e.g.
// "12.9" gives 12 and "-5" gives 0.
long long Typed(const QLineEdit* edit, long long high) {
  bool ok = false;
  const double v = edit->text().trimmed().toDouble(&ok);
  return TruncatedField(ok ? v : 0.0, 0, high);
}

}  // namespace

TfmmComboTest::TfmmComboTest(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmmComboTest"));
  setModal(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(Utf8(moduletexts::kComboDelay), this), 0, 0);
  delay_ = new QLineEdit(QStringLiteral("10"), this);
  delay_->setObjectName(QStringLiteral("EditDelay"));
  grid->addWidget(delay_, 0, 1);
  grid->addWidget(new QLabel(Utf8(moduletexts::kComboAddress), this), 1, 0);
  address_ = new QLineEdit(QStringLiteral("1"), this);
  address_->setObjectName(QStringLiteral("EditAddress"));
  grid->addWidget(address_, 1, 1);
  random_ = new QCheckBox(Utf8(moduletexts::kComboRandom), this);
  random_->setObjectName(QStringLiteral("CheckRandom"));
  grid->addWidget(random_, 2, 0, 1, 2);
  start_ = new QPushButton(Utf8(moduletexts::kComboStart), this);
  start_->setObjectName(QStringLiteral("ButtonStart"));
  start_->setAutoDefault(false);
  auto* cancel = new QPushButton(Utf8(moduletexts::kComboCancel), this);
  cancel->setObjectName(QStringLiteral("ButtonCancel"));
  cancel->setAutoDefault(false);
  grid->addWidget(start_, 3, 0);
  grid->addWidget(cancel, 3, 1);
  // With random addresses the typed address is unused, so its edit is disabled.
  connect(random_, &QCheckBox::toggled, address_, [this](bool on) { address_->setEnabled(!on); });
  connect(start_, &QPushButton::clicked, this, &TfmmComboTest::StartStop);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  channelWatch_ = new QTimer(this);
  channelWatch_->setInterval(kChannelWatch);
  // Any mismatch between the working channel and the dialog's channel stops the run.
  connect(channelWatch_, &QTimer::timeout, this, [this] {
    if (ChannelOf(ChannelA) != channel_) Stop();
  });
  KeepPlaced(this, TPlacement::Standard);
}

bool TfmmComboTest::ShowTest(int32_t channel) {
  // Refuses to open while already shown or while a previous run is still alive; otherwise it
  // blocks in exec until the dialog closes.
  if (isVisible() || generator_.Running()) return false;
  channel_ = channel;
  start_->setText(Utf8(moduletexts::kComboStart));
  exec();
  return true;
}

void TfmmComboTest::StartStop() {
  if (generator_.Running()) {
    Stop();
    return;
  }
  TComboSettings settings;
  settings.randomAddresses = random_->isChecked();
  // The delay is kept in 0..60000 ms and the address in 0..0xFFFF.
  settings.delayMs = static_cast<int>(Typed(delay_, 60000));
  settings.address = static_cast<uint16_t>(Typed(address_, 0xFFFF));
  // The channel and settings are copied into the job, so the worker reads no widget.
  const int32_t channel = channel_;
  frames_ = 0;
  const bool started = generator_.Start(
      [this, channel, settings](TWorkerContext& context) {
        // A fresh engine is seeded for each run; the hooks capture it and the context by
        // reference, which holds because RunComboGenerator returns before this lambda ends.
        std::mt19937 engine(std::random_device{}());
        TComboHooks hooks;
        hooks.sleep = [&context](int ms) { return context.Sleep(ms); };
        hooks.random = [&engine] { return static_cast<uint32_t>(engine()); };
        hooks.sent = [this, &context](const modules::TComboFrame&) { context.Post([this] { ++frames_; }); };
        RunComboGenerator(channel, settings, hooks);
      },
      [this] {
        channelWatch_->stop();
        start_->setText(Utf8(moduletexts::kComboStart));
      });
  // When the worker refuses to start, the button keeps its Start caption and no watch starts.
  if (!started) return;
  start_->setText(Utf8(moduletexts::kComboStop));
  // Opened on the working channel: it must stay the working channel.
  if (ChannelOf(ChannelA) == channel_) channelWatch_->start();
}

void TfmmComboTest::Stop() {
  if (generator_.Running()) generator_.Stop();
}

// A running generator is stopped and joined before QDialog::done, so no frame is still being sent
// once the dialog has closed.
void TfmmComboTest::done(int result) {
  if (generator_.Running()) {
    generator_.Stop();
    generator_.Wait();
  }
  QDialog::done(result);
}

}  // namespace morvell
