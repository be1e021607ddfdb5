/*
 * Builds both telecontrol windows on one base class. TTelecontrolDialog lays out the ticks, the
 * hold-time fields and the Set button for four or eight positions. Send reads States() and runs
 * SendTelecontrol on the worker, then hands the outcome back to a callback on this thread.
 * TfmSetTU sends the short form, shows the indicators page and closes; TfmmSetTU18 sends the
 * eight-byte form and stays open. The registered command picks the window from the newWindow flag
 * that AskTelecontrolDevice stores.
 */
#include "config/fmmsettu.h"

#include "config/settutexts.h"
#include "core/commandtable.h"
#include "core/mainwindowservice.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/devicechoice.h"
#include "ui/numberfields.h"
#include "ui/placement.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace morvell {
namespace {

// Starting hold time of each position in the four-output window; each entry is read once by the
// constructor.
constexpr int kHold4[] = {2, 3, 4, 5};
// Starting hold times of positions 1..8 in the eight-position window.
constexpr int kHold8[] = {2, 3, 2, 3, 4, 5, 4, 5};

// The device asked for "ТУ": the 4710-18 and -05 take the newer window, the
// others the older one with their telecontrol count.
bool AskTelecontrolDevice(TOpenRequest& request) {
  // Without an identified device nothing opens. Only the older window gets the identity's
  // telecontrol count in `extra`, and the command reads it back from there.
  if (!AskIdentifiedDevice(request)) return false;
  const TSensorType& identity = *request.identity;
  const bool newer = Is4710Model18(&identity, 0) == 1 || Is4710Model05(&identity, 0) == 1;
  request.extra.insert(QStringLiteral("newWindow"), newer);
  if (!newer) request.extra.insert(QStringLiteral("telecontrol"), identity.telecontrolCount);
  return true;
}

}  // namespace

TTelecontrolDialog::TTelecontrolDialog(QWidget* parent, int positions, const int* initialHold, bool wholeSeconds)
    : QDialog(parent) {
  setWindowTitle(Utf8(settutexts::kCaption));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Utf8(settutexts::kStatesTitle), this));
  auto* header = new QHBoxLayout;
  header_[0] = new QLabel(QString::fromUtf8(settutexts::kHeader4), this);
  header->addWidget(header_[0]);
  if (positions > 4) {
    // The right half of the eight-position header.
    const QString whole = QString::fromUtf8(settutexts::kHeader8);
    // Takes the characters of the eight-position header past the length of the four-position one,
    // so the two labels side by side read as the full header.
    header_[1] = new QLabel(whole.mid(QString::fromUtf8(settutexts::kHeader4).size()), this);
    header->addWidget(header_[1]);
  }
  layout->addLayout(header);
  auto* checks = new QHBoxLayout;
  // Every output starts ticked. Ticks and times are only set here, once per window, which is why
  // they carry over between openings.
  for (int i = 0; i < positions; ++i) {
    checks_[i] = new QCheckBox(this);
    checks_[i]->setObjectName(QStringLiteral("CheckTU%1").arg(i + 1));
    checks_[i]->setToolTip(Utf8(settutexts::kOutputHintPrefix) + QString::number(i + 1));
    checks_[i]->setChecked(true);
    checks->addWidget(checks_[i]);
  }
  layout->addLayout(checks);
  layout->addWidget(new QLabel(Utf8(settutexts::kHoldTitle), this));
  auto* times = new QGridLayout;
  for (int i = 0; i < positions; ++i) {
    auto* field = new TCompactNumberField(this);  // ",0.###": 2 shows as "2"
    field->setObjectName(QStringLiteral("wrkTime%1").arg(i + 1));
    field->setToolTip(Utf8(settutexts::kHoldHint));
    field->setDecimals(3);
    KeepInByte(field);
    // `initialHold` must hold `positions` entries; kHold4 and kHold8 match the two windows.
    field->setValue(initialHold[i]);
    // In the four-output window a fraction is cut to its whole part as soon as it is entered: 2.7
    // becomes 2. The change to 2 then passes the check, so the handler does not loop.
    if (wholeSeconds) {
      connect(field, &QDoubleSpinBox::valueChanged, field, [field](double v) {
        if (v != std::trunc(v)) field->setValue(std::trunc(v));
      });
    }
    times_[i] = field;
    auto* label = new QLabel(QString::number(i + 1), this);
    label->setObjectName(QStringLiteral("wrkTimeLabel%1").arg(i + 1));
    // Four-output window: two rows of two; eight positions: two rows of four.
    const int perRow = positions > 4 ? 4 : 2;
    // Label and field sit side by side: with perRow 4, position 6 (i = 5) goes to row 1, columns 2
    // and 3.
    times->addWidget(label, i / perRow, 2 * (i % perRow));
    times->addWidget(field, i / perRow, 2 * (i % perRow) + 1);
  }
  layout->addLayout(times);
  setButton_ = new QPushButton(Utf8(settutexts::kSetButton), this);
  setButton_->setObjectName(QStringLiteral("SetDOutButton"));
  setButton_->setToolTip(Utf8(settutexts::kSetHint));
  layout->addWidget(setButton_);
}

TTelecontrolStates TTelecontrolDialog::States() const {
  TTelecontrolStates s;
  // Only the first kSentOutputs positions are read; any further position never reaches the states
  // that are sent.
  for (int i = 0; i < kSentOutputs; ++i) {
    s.on[i] = checks_[i]->isChecked();
    s.hold[i] = times_[i]->value();
  }
  return s;
}

// Channel, address and states are copied before the start, so the job on the worker touches no
// widget. If the worker does not start, `done` still runs at once with a transfer failure, so the
// caller always gets its button back.
void TTelecontrolDialog::Send(bool eightByteForm, std::function<void(const TEngineOutcome&)> done) {
  const TTelecontrolStates states = States();
  const int32_t channel = channel_;
  const int address = address_;
  auto outcome = std::make_shared<TEngineOutcome>();
  if (!worker_.Start([=](TWorkerContext&) { *outcome = SendTelecontrol(channel, address, states, eightByteForm); },
                     [outcome, done] { done(*outcome); }))
    done(TEngineOutcome::Failure(TextTransferFailed()));
}

TfmSetTU::TfmSetTU(QWidget* parent) : TTelecontrolDialog(parent, 4, kHold4, true) {
  setObjectName(QStringLiteral("fmSetTU"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(213, 207);
  connect(setButton_, &QPushButton::clicked, this, &TfmSetTU::SetDOutButtonClick);
  KeepPlaced(this, TPlacement::Centred);
}

bool TfmSetTU::OpenForDevice(int32_t channel, int address, int telecontrolCount) {
  channel_ = channel;
  address_ = address;
  // A count of 3 greys output 4; a count of 4 or more enables it. Since nothing resets it, the
  // choice holds until the next opening.
  checks_[3]->setEnabled(telecontrolCount > 3);
  times_[3]->setEnabled(telecontrolCount > 3);
  exec();
  return true;
}

void TfmSetTU::SetDOutButtonClick() {
  // A click during a send is ignored, and the button stays disabled until the outcome arrives.
  if (worker_.Running()) return;
  setButton_->setEnabled(false);
  Send(false, [this](const TEngineOutcome& outcome) {
    // Whatever the outcome, the message is shown and the window then closes, keeping its ticks and
    // times.
    ShowOutcome(outcome);
    setButton_->setEnabled(true);
    // With the live display up, show the indicators so the outputs can be watched.
    if (TMainWindowService* main = MainWindowService()) main->ShowPage(QStringLiteral("TabSheetTU"));
    accept();
  });
}

TfmmSetTU18::TfmmSetTU18(QWidget* parent) : TTelecontrolDialog(parent, 8, kHold8, false) {
  setObjectName(QStringLiteral("fmmSetTU18"));
  setFixedSize(392, 216);
  // Blank panels over positions 5..8; hidden until a variant 0x05 device.
  auto* disableTU = new QFrame(this);
  disableTU->setObjectName(QStringLiteral("Disable4TU"));
  auto* disableTime = new QFrame(this);
  disableTime->setObjectName(QStringLiteral("Disable4Time"));
  disableTU->hide();
  disableTime->hide();
  // Nothing of outputs 5..8 is sent: their ticks and times are shown disabled.
  for (int i = kSentOutputs; i < 8; ++i) {
    checks_[i]->setEnabled(false);
    times_[i]->setEnabled(false);
  }
  connect(setButton_, &QPushButton::clicked, this, &TfmmSetTU18::SetDOutButtonClick);
}

bool TfmmSetTU18::OpenForDevice(int32_t channel, int address, const TSensorType& identity) {
  channel_ = channel;
  address_ = address;
  const TSensorType id = identity;
  // Variant 0x05 shows the blank panels and hides positions 5..8 with their header half and
  // labels; any other variant shows them again. The copy of `identity` only feeds this test.
  const bool four = id.variant == 0x05;
  // findChild depends on the object names given in the constructors; if a name changes, it returns
  // null here.
  findChild<QWidget*>(QStringLiteral("Disable4TU"))->setVisible(four);
  findChild<QWidget*>(QStringLiteral("Disable4Time"))->setVisible(four);
  header_[1]->setVisible(!four);
  for (int i = kSentOutputs; i < 8; ++i) {
    checks_[i]->setVisible(!four);
    times_[i]->setVisible(!four);
    findChild<QWidget*>(QStringLiteral("wrkTimeLabel%1").arg(i + 1))->setVisible(!four);
  }
  exec();
  return true;
}

void TfmmSetTU18::SetDOutButtonClick() {
  if (worker_.Running()) return;
  setButton_->setEnabled(false);
  // Unlike TfmSetTU, this window stays open after the send, so further states can be sent.
  Send(true, [this](const TEngineOutcome& outcome) {
    setButton_->setEnabled(true);
    ShowOutcome(outcome);
  });
}

void RegisterTelecontrolWindows(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmSetTU"), [](QWidget* main) { return new TfmSetTU(main); });
  registry.RegisterWindow(QStringLiteral("TfmmSetTU18"), [](QWidget* main) { return new TfmmSetTU18(main); });
  // Both windows are created once and looked up by name for each command. Without an identity
  // nothing opens; the older window's count falls back to the identity's own when `extra` lacks
  // it.
  registry.RegisterCommand(CommandName(TCommand::ButtonTU), [&registry](const TOpenRequest& r) {
    if (!r.identity) return false;
    if (r.extra.value(QStringLiteral("newWindow")).toBool()) {
      auto* window = registry.Find<TfmmSetTU18>(QStringLiteral("TfmmSetTU18"));
      return window && window->OpenForDevice(r.channel, r.address, *r.identity);
    }
    auto* window = registry.Find<TfmSetTU>(QStringLiteral("TfmSetTU"));
    const int count = r.extra.value(QStringLiteral("telecontrol"), r.identity->telecontrolCount).toInt();
    return window && window->OpenForDevice(r.channel, r.address, count);
  }, TCommandOpening{.ask = AskTelecontrolDevice});
}

void TTelecontrolDialog::done(int result) {
  if (worker_.Running()) return;  // the device sequence ends first, and reports
  QDialog::done(result);
}

}  // namespace morvell
