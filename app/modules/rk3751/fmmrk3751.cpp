/*
 * Runs the display module's window: two text lines sent to the module and mirrored in a segment
 * preview, erasing, a blink toggle, a brightness setting, and a clock that rewrites the module
 * once a second from a worker. Each button handler copies the channel, address and widget values
 * on the GUI thread, then passes RunOperation a lambda that builds a TRk3751Engine and issues one
 * command, so that lambda touches no widget. OpenReads clears the form, reads the configuration
 * through RunAndWait and fills brightness and blink state from its first two bytes. blinking_ is
 * set there, sent along with every brightness write, and changed afterwards only by the blink
 * operation's completion callback. done stops the clock worker and waits for it before the window
 * closes.
 */
#include "modules/rk3751/fmmrk3751.h"

#include "core/messages.h"
#include "core/textencoding.h"
#include "core/utf8text.h"
#include "modules/modulecontrols.h"
#include "modules/moduletexts.h"
#include "modules/rk3751/rk3751texts.h"
#include "modules/rk3751/segmentpreview.h"
#include "ui/formbuilder.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

// Milliseconds the clock worker sleeps between two updates of the module.
constexpr int kClockPeriod = 1000;

}  // namespace

// The base class gets the module type IO_RK3751 and provides the identity group, channel, address
// and the RunOperation/RunAndWait helpers used below.
TfmRK3751::TfmRK3751(QWidget* parent) : TModuleWindow(IO_RK3751, parent) {
  setObjectName(QStringLiteral("fmRK3751"));
  ReadButton()->hide();  // the display module has no reading cycle
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(IdentityGroup());

  const auto [test, grid] = form::GroupGrid(this, Utf8(moduletexts::k3751TestGroup), "GroupTest");
  upper_ = new QLineEdit(test);
  upper_->setObjectName(QStringLiteral("EditUpper"));
  upper_->setMaxLength(IO_RK3751_LINE_CHARS * 2);  // points take no cell of their own
  form::LabelledRow(grid, 0, Utf8(moduletexts::k3751Upper), upper_);
  lower_ = new QLineEdit(test);
  lower_->setObjectName(QStringLiteral("EditLower"));
  lower_->setMaxLength(IO_RK3751_LINE_CHARS * 2);
  form::LabelledRow(grid, 1, Utf8(moduletexts::k3751Lower), lower_);
  show_ = ModuleButton(QStringLiteral("ButtonShow"), moduletexts::k3751Show, test);
  clockButton_ = ModuleButton(QStringLiteral("ButtonClock"), moduletexts::k3751Clock, test, moduletexts::k3751ClockHint);
  erase_ = ModuleButton(QStringLiteral("ButtonErase"), moduletexts::k3751Erase, test);
  blink_ = ModuleButton(QStringLiteral("ButtonBlink"), moduletexts::k3751Blink, test, moduletexts::k3751BlinkHint);
  auto* row = new QHBoxLayout;
  form::PlaceRow(row, {show_, clockButton_, erase_, blink_});
  grid->addLayout(row, 2, 0, 1, 2);
  layout->addWidget(test);

  const auto [bright, brow] = form::GroupRow(this, Utf8(moduletexts::k3751Brightness), "GroupBrightness");
  brightness_ = new QScrollBar(Qt::Horizontal, bright);
  brightness_->setObjectName(QStringLiteral("ScrollBrightness"));
  // Brightness is one byte, 0 to 255; OpenReads sets the bar from byte 0 of the configuration.
  brightness_->setRange(0, 255);
  brightnessLabel_ = new QLabel(QStringLiteral("0"), bright);
  brightnessLabel_->setObjectName(QStringLiteral("LabelBrightness"));
  setBrightness_ = ModuleButton(QStringLiteral("ButtonBrightness"), moduletexts::k3751SetBrightness, bright);
  brow->addWidget(brightness_, 1);
  form::PlaceRow(brow, {brightnessLabel_, setBrightness_});
  layout->addWidget(bright);

  preview_ = new TSegmentPreview(this);
  layout->addWidget(preview_);

  // The label follows the bar as it moves, but nothing reaches the module until ButtonBrightness
  // is clicked.
  connect(brightness_, &QScrollBar::valueChanged, brightnessLabel_, [this](int v) { brightnessLabel_->setNum(v); });
  // The texts are copied before the operation starts, and the preview is updated first, so the
  // preview shows the new lines whatever the module write returns.
  connect(show_, &QPushButton::clicked, this, [this] {
    const QString upper = upper_->text(), lower = lower_->text();
    preview_->ShowLines(ToWindows1251(upper), ToWindows1251(lower));
    const int32_t channel = Channel();
    const int address = Address();
    // Captures only copied values; the engine receives the texts as QString, while the preview
    // receives them converted to Windows-1251.
    RunOperation(show_, [=](const TEngineContext&) {
      TRk3751Engine(channel, address).ShowLines(upper, lower);
      return TEngineOutcome{};
    });
  });
  connect(erase_, &QPushButton::clicked, this, [this] {
    preview_->Blank();
    const int32_t channel = Channel();
    const int address = Address();
    RunOperation(erase_, [=](const TEngineContext&) {
      TRk3751Engine(channel, address).Clear();
      return TEngineOutcome{};
    });
  });
  connect(setBrightness_, &QPushButton::clicked, this, [this] {
    const int position = brightness_->value();
    // The current blink state is sent with the brightness, so a brightness write carries the last
    // confirmed blink setting.
    const bool blinking = blinking_;
    const int32_t channel = Channel();
    const int address = Address();
    RunOperation(setBrightness_, [=](const TEngineContext&) {
      TRk3751Engine(channel, address).SetBrightness(position, blinking);
      return TEngineOutcome{};
    });
  });
  connect(blink_, &QPushButton::clicked, this, [this] {
    const bool wanted = !blinking_;
    const int32_t channel = Channel();
    const int address = Address();
    // Starts at the present state and is shared by the worker lambda and the completion callback,
    // so the state SetBlink leaves in it reaches blinking_ only once the outcome arrives.
    auto confirmed = std::make_shared<bool>(blinking_);
    RunOperation(blink_, [=](const TEngineContext&) {
      return TRk3751Engine(channel, address).SetBlink(wanted, *confirmed);
    }, [this, confirmed](const TEngineOutcome&) {
      blinking_ = *confirmed;
      ShowBlinkState();
    });
  });
  connect(clockButton_, &QPushButton::clicked, this, &TfmRK3751::ToggleClock);
}

// The button offers the opposite of the current state: while blinking it reads "normal", otherwise
// "blink".
void TfmRK3751::ShowBlinkState() {
  blink_->setText(Utf8(blinking_ ? moduletexts::k3751Normal : moduletexts::k3751Blink));
  blink_->setToolTip(Utf8(blinking_ ? moduletexts::k3751NormalHint : moduletexts::k3751BlinkHint));
}

// Blanking the form and clearing blinking_ before the read means a failed read leaves an empty,
// non-blinking form and returns false.
bool TfmRK3751::OpenReads() {
  upper_->clear();
  lower_->clear();
  preview_->Blank();
  blinking_ = false;
  const int32_t channel = Channel();
  const int address = Address();
  // Filled inside the RunAndWait lambda; an empty optional means the configuration could not be
  // read and turns the outcome into a failure carrying the read-failed text for this address.
  auto block = std::make_shared<std::optional<TDisplayConfig>>();
  const TEngineOutcome read = RunAndWait([=](const TEngineContext&) {
    *block = TRk3751Engine(channel, address).ReadConfig();
    TEngineOutcome outcome;
    if (!*block) outcome.Fail().Error(TextConfigurationReadFailed(IO_RK3751, address));
    return outcome;
  });
  ShowOutcome(read);
  if (!read.ok || !*block) return false;
  // Byte 0 is the brightness; byte 1 is the blink flag, where any nonzero value counts as
  // blinking.
  brightness_->setValue((**block)[0]);
  brightnessLabel_->setNum((**block)[0]);
  blinking_ = (**block)[1] != 0;
  ShowBlinkState();
  return true;
}

// A click while the clock runs only stops it; the worker's end callback then restores the button
// and clears the lines and the preview.
void TfmRK3751::ToggleClock() {
  if (clock_.Running()) {
    clock_.Stop();
    return;
  }
  const int32_t channel = Channel();
  const int address = Address();
  const bool started = clock_.Start(
      [this, channel, address](TWorkerContext& context) {
        const TRk3751Engine engine(channel, address);
        // Each pass formats the current time, posts the preview update to the GUI thread because
        // the worker must not touch widgets, then writes the same lines to the module.
        while (!context.Stopped()) {
          const TClockLines lines = ClockLinesOf(QTime::currentTime());
          context.Post([this, lines] { preview_->ShowLines(ToWindows1251(lines.upper), ToWindows1251(lines.lower)); });
          engine.ShowLines(lines.upper, lines.lower);
          // A false return from Sleep ends the loop at once instead of waiting out the rest of the
          // period.
          if (!context.Sleep(kClockPeriod)) break;
        }
      },
      [this] {
        clockButton_->setText(Utf8(moduletexts::k3751Clock));
        clockButton_->setToolTip(Utf8(moduletexts::k3751ClockHint));
        upper_->clear();
        lower_->clear();
        preview_->Blank();
      });
  // If the worker did not start, the button keeps its clock caption.
  if (!started) return;
  clockButton_->setText(Utf8(moduletexts::kStop));
  clockButton_->setToolTip(Utf8(moduletexts::k3751ClockStopHint));
}

// Stop followed by Wait means no posted preview update or engine write from the clock loop still
// runs once the window has closed.
void TfmRK3751::done(int result) {
  if (clock_.Running()) {
    clock_.Stop();
    clock_.Wait();
  }
  TModuleWindow::done(result);
}

}  // namespace morvell
