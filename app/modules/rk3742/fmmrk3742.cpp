/*
 * Shows one discrete input module on top of TModuleWindow's reading cycle. OpenReads sets the
 * software and firmware flags from the identity, each ReadPass reads through TRk3742Engine with
 * those flags and returns a closure that runs ShowInputs and ShowNoise, and WorkerEdges refreshes
 * the firmware flag around the cycle. The noise view replaces the identity and status groups while
 * open and can only be opened during reading. Fixation and the clock, journal and fixed data
 * windows each need a firmware check first.
 */
#include "modules/rk3742/fmmrk3742.h"

#include "core/littleendian.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "modules/modulecontrols.h"
#include "modules/modulelamp.h"
#include "modules/moduletexts.h"
#include "modules/rk3742/countertestwindow.h"
#include "modules/rk3742/fmmrk3742cfg.h"
#include "modules/rk3742/rk3742engine.h"
#include "modules/rk3742/rk3742paneltexts.h"
#include "modules/rules/countertest.h"
#include "ui/formbuilder.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

namespace morvell {
namespace {

// Byte indices into TRK3742Data::inputs: byte 0 holds the input bits, byte 1 the change register,
// byte 2 the reading method.
constexpr int kMethodByte = 2, kChangeByte = 1;

}  // namespace

TfmRK3742::TfmRK3742(QWidget* parent) : TModuleWindow(IO_RK3742, parent) {
  setObjectName(QStringLiteral("fmRK3742"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(IdentityGroup());

  const auto [data, grid] = form::GroupGrid(this, {}, "GroupInputs");
  for (int i = 0; i < 8; ++i) {
    grid->addWidget(new QLabel(QString::number(i + 1), data), 0, i + 1);
    inputs_[static_cast<size_t>(i)] = MakeLamp(QStringLiteral("Input%1").arg(i + 1), data);
    changes_[static_cast<size_t>(i)] = MakeLamp(QStringLiteral("Change%1").arg(i + 1), data);
    grid->addWidget(inputs_[static_cast<size_t>(i)], 1, i + 1);
    grid->addWidget(changes_[static_cast<size_t>(i)], 2, i + 1);
  }
  method_ = ModuleValue(QStringLiteral("LabelMethod"), data);
  grid->addWidget(method_, 3, 1, 1, 8);
  layout->addWidget(data);

  auto* middle = new QHBoxLayout;
  const auto [countersGroup, cgrid] = form::GroupGrid(this, Utf8(moduletexts::k3742Counters), "GroupCounters");
  for (int i = 0; i < 4; ++i) {
    counters_[static_cast<size_t>(i)] = ModuleValue(QStringLiteral("Counter%1").arg(i + 5), countersGroup);
    form::LabelledRow(cgrid, i, QString::number(i + 5), counters_[static_cast<size_t>(i)]);
  }
  middle->addWidget(countersGroup);
  statusGroup_ = MakeStatusGroup(modules::TStatusOwner::Rk3742);
  middle->addWidget(statusGroup_);

  // The stability group sits inside the noise group, in column 2 across the eight time rows, and
  // the close button takes row 8 under both; the whole noise group starts hidden.
  const form::TGroupGrid noise = form::GroupGrid(this, Utf8(moduletexts::k3742NoiseGroup), "GroupNoise");
  noiseGroup_ = noise.box;
  QGridLayout* ngrid = noise.grid;
  const form::TGroupGrid stability =
      form::GroupGrid(noiseGroup_, Utf8(moduletexts::k3742StabilityGroup), "GroupStability");
  stabilityGroup_ = stability.box;
  for (int i = 0; i < 8; ++i) {
    const auto n = static_cast<size_t>(i);
    noise_[n] = ModuleValue(QStringLiteral("Noise%1").arg(i + 1), noiseGroup_);
    form::LabelledRow(ngrid, i, QString::number(i + 1), noise_[n]);
    stable_[n] = MakeLamp(QStringLiteral("Stable%1").arg(i + 1), stabilityGroup_);
    form::LabelledRow(stability.grid, i, QString::number(i + 1), stable_[n]);
  }
  ngrid->addWidget(stabilityGroup_, 0, 2, 8, 1);
  auto* closeNoise = ModuleButton(QStringLiteral("ButtonCloseNoise"), moduletexts::k3742Close, noiseGroup_);
  ngrid->addWidget(closeNoise, 8, 0, 1, 3);
  noiseGroup_->hide();
  middle->addWidget(noiseGroup_);
  layout->addLayout(middle);

  countersLabel_ = new QLabel(Utf8(moduletexts::k3742CountersLabel), this);
  countersLabel_->setObjectName(QStringLiteral("LabelCounters"));
  countersLabel_->setCursor(Qt::PointingHandCursor);
  countersLabel_->installEventFilter(this);
  layout->addWidget(countersLabel_);

  auto* buttons = new QGridLayout;
  noiseButton_ = ModuleButton(QStringLiteral("ButtonNoise"), moduletexts::k3742Bounce, this);
  noiseButton_->setEnabled(false);
  counterReset_ = ModuleButton(QStringLiteral("ButtonCounterReset"), moduletexts::kReset, this, moduletexts::k3742CounterResetHint);
  fix_ = ModuleButton(QStringLiteral("ButtonFix"), moduletexts::k3742Fix, this);
  time_ = ModuleButton(QStringLiteral("ButtonTime"), moduletexts::k3742Time, this);
  journal_ = ModuleButton(QStringLiteral("ButtonJournal"), moduletexts::k3742Journal, this);
  fixedData_ = ModuleButton(QStringLiteral("ButtonFixedData"), moduletexts::k3742FixedData, this);
  config_ = ModuleButton(QStringLiteral("ButtonConfig"), moduletexts::kConfiguration, this);
  form::PlaceRows(buttons, {{ReadButton(), MakeResetButton(), counterReset_, noiseButton_},
                            {config_, fix_, time_, journal_, fixedData_}});
  layout->addLayout(buttons);

  // The job returns a default outcome instead of the check's, and the callback ignores the
  // outcome, so the view opens whatever the check gave; only newFirmware_ follows the result.
  connect(noiseButton_, &QPushButton::clicked, this, [this] {
    // The firmware check decides whether the stability lamps are shown.
    const int32_t channel = Channel();
    const int address = Address();
    auto fw = std::make_shared<TRk3742Firmware>();
    RunOperation(noiseButton_, [channel, address, fw](const TEngineContext&) {
      *fw = TRk3742Engine(channel, address).CheckFirmware();
      return TEngineOutcome{};
    }, [this, fw](const TEngineOutcome&) {
      newFirmware_ = fw->newFirmware;
      ShowNoiseView(true);
    });
  });
  connect(closeNoise, &QPushButton::clicked, this, [this] { ShowNoiseView(false); });
  connect(counterReset_, &QPushButton::clicked, this, [this] {
    const int32_t channel = Channel();
    const int address = Address();
    RunOperation(counterReset_, [channel, address](const TEngineContext&) {
      return TRk3742Engine(channel, address).ClearCounters();
    });
  });
  // Fix runs as a second operation on the same button, only after WithNewFirmware's check
  // succeeded.
  connect(fix_, &QPushButton::clicked, this, [this] {
    WithNewFirmware(fix_, [this] {
      const int32_t channel = Channel();
      const int address = Address();
      RunOperation(fix_, [channel, address](const TEngineContext&) { return TRk3742Engine(channel, address).Fix(); });
    });
  });
  connect(time_, &QPushButton::clicked, this, [this] { WithNewFirmware(time_, [this] { OpenRegistered("TfmmUso3742Time"); }); });
  connect(journal_, &QPushButton::clicked, this, [this] { WithNewFirmware(journal_, [this] { OpenRegistered("TfmUso37402Jornal"); }); });
  connect(fixedData_, &QPushButton::clicked, this, [this] { WithNewFirmware(fixedData_, [this] { OpenRegistered("TfmFixedData"); }); });
  // ShowConfig reads the noise block first and returns without showing anything when that window
  // is already open, its worker is busy or the read fails.
  connect(config_, &QPushButton::clicked, this, [this] {
    if (auto* cfg = Windows().Find<TfmRK3742Cfg>(QStringLiteral("TfmRK3742Cfg"))) cfg->ShowConfig(Channel(), Address());
  });
}

// The identity is already read here; hiding the noise view and disabling its button makes a new
// module start from the plain view.
bool TfmRK3742::OpenReads() {
  // The identity the type check read: the software version decides the noise times.
  const int software = ModuleIdentity().softwareVersion;
  aboveVersion14_ = modules::ReadsNoiseTimes(software);
  newFirmware_ = modules::IsNewFirmware(software);
  ShowNoiseView(false);
  noiseButton_->setEnabled(false);
  return true;
}

void TfmRK3742::ClearData() {
  for (auto* l : inputs_) SetLook(l, modules::kLookOff);
  for (auto* l : changes_) SetLook(l, modules::kLookOff);
  for (auto* l : stable_) SetLook(l, modules::kLookOff);
  for (auto* l : counters_) l->clear();
  for (auto* l : noise_) l->clear();
  method_->clear();
}

// The value overwrites whatever the last button check stored.
void TfmRK3742::WorkerEdges() {
  // The silent firmware check at every start and stop of the cycle.
  newFirmware_ = TRk3742Engine(Channel(), Address()).CheckFirmware().newFirmware;
}

TModuleWindow::TPass TfmRK3742::ReadPass() {
  // The flags are passed by value at the start of the pass, so a change during the pass affects
  // only the next one.
  const TRk3742Pass pass = TRk3742Engine(Channel(), Address()).ReadPass(aboveVersion14_, newFirmware_);
  TPass out;
  out.ok = pass.ok;  // the pass's last read
  // The inputs are shown when they were read, whatever the noise times did.
  out.show = [this, pass] {
    if (pass.data) ShowInputs(*pass.data);
    if (pass.noiseTimes) ShowNoise(*pass.noiseTimes);
  };
  return out;
}

// Example: inputs[0] = 0x81 lights input lamps 1 and 8; a method byte of 0 shows the direct text,
// any other value the bounce text.
void TfmRK3742::ShowInputs(const TRK3742Data& data) {
  for (int i = 0; i < 8; ++i) {
    SetLook(inputs_[static_cast<size_t>(i)], (data.inputs[0] >> i) & 1 ? modules::kLookOn : modules::kLookOff);
    SetLook(changes_[static_cast<size_t>(i)], (data.inputs[kChangeByte] >> i) & 1 ? modules::kLookOn : modules::kLookOff);
  }
  method_->setText(Utf8(data.inputs[kMethodByte] == 0 ? moduletexts::k3742Direct : moduletexts::k3742Bounce));
  // Counters 5..8 are four little-endian 32-bit values, 16 bytes from data.counters; bytes 10 00
  // 00 00 give 16.
  for (int i = 0; i < 4; ++i) counters_[static_cast<size_t>(i)]->setText(QString::number(LoadLe32(data.counters + 4 * i)));
  ShowStatus(data.inputs[modules::kStatusByteIndex]);
}

void TfmRK3742::ShowNoise(const std::vector<uint8_t>& times) {
  // Times are only shown while the view is open; a pass outside it drops them.
  if (!noiseGroup_->isVisible()) return;
  // Each time is a little-endian 16-bit value at byte 2i; the size check stops early, so a 10-byte
  // vector fills times 1..5 and leaves the rest as they were.
  for (int i = 0; i < 8 && 2 * i + 1 < static_cast<int>(times.size()); ++i)
    noise_[static_cast<size_t>(i)]->setText(QString::asprintf("%d", LoadLe16(&times[2 * i])));
  // Only a 17-byte answer carries the stability byte at index 16, bit i lighting lamp i + 1; with
  // 16 bytes the lamps keep their look.
  if (times.size() == 17)
    for (int i = 0; i < 8; ++i)
      SetLook(stable_[static_cast<size_t>(i)], (times[16] >> i) & 1 ? modules::kLookOn : modules::kLookOff);
}

// The noise view and the identity and status groups are never visible together; the stability
// lamps show only for new firmware.
void TfmRK3742::ShowNoiseView(bool show) {
  noiseGroup_->setVisible(show);
  stabilityGroup_->setVisible(show && newFirmware_);
  IdentityGroup()->setVisible(!show);
  statusGroup_->setVisible(!show);
}

// The noise button is usable only while reading, and only for modules above software 14.
void TfmRK3742::ReadingStarted() { noiseButton_->setEnabled(aboveVersion14_); }

// Stopping, for any reason, disables the button and closes an open noise view.
void TfmRK3742::ReadingStopped(bool) {
  noiseButton_->setEnabled(false);
  if (noiseGroup_->isVisible()) ShowNoiseView(false);
}

// The job stores the check in a shared TRk3742Firmware and returns FirmwareOutcome for the report;
// the callback updates newFirmware_ whatever the result, then calls `then` only on success. `then`
// is copied into the callback, so it outlives this call.
void TfmRK3742::WithNewFirmware(QPushButton* button, std::function<void()> then) {
  const int32_t channel = Channel();
  const int address = Address();
  auto fw = std::make_shared<TRk3742Firmware>();
  RunOperation(button, [channel, address, fw](const TEngineContext&) {
    *fw = TRk3742Engine(channel, address).CheckFirmware();
    return TRk3742Engine::FirmwareOutcome(*fw);
  }, [this, fw, then](const TEngineOutcome& outcome) {
    newFirmware_ = fw->newFirmware;
    if (outcome.ok) then();
  });
}

void TfmRK3742::OpenRegistered(const char* className) {
  // The module clock, journal and fixed data windows, in front of this one.
  TOpenRequest request;
  // The opened window gets this module's channel and address, and this window as `owner` in the
  // extra values.
  request.channel = Channel();
  request.address = Address();
  request.extra.insert(QStringLiteral("owner"), QVariant::fromValue<QWidget*>(this));
  Windows().Open(QLatin1String(className), request);
}

void TfmRK3742::done(int result) {
  // The journal, clock and fixed data windows close with this one, their exchange ended first.
  for (const char* name : {"TfmUso37402Jornal", "TfmmUso3742Time", "TfmFixedData"})
    if (QWidget* window = Windows().Window(QLatin1String(name)); window && window->isVisible()) window->close();
  TModuleWindow::done(result);
}

// A mouse release or double click on the counters label opens the counter test window with this
// window as owner, so this modal window does not block it; returning true consumes the event.
// Every other event goes to the base filter.
bool TfmRK3742::eventFilter(QObject* watched, QEvent* event) {
  if (watched == countersLabel_ &&
      (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
    if (auto* test = Windows().Find<Tfmm3742Test>(QStringLiteral("Tfmm3742Test"))) test->ShowTest(Channel(), Address(), this);
    return true;
  }
  return TModuleWindow::eventFilter(watched, event);
}

}  // namespace morvell
