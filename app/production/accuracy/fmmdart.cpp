/*
 * A dialog that finds two devices, opens a channel to each, and keeps reading both, showing the
 * reference and tested values with the tested one as a percentage for each phase and quantity.
 * Open runs the device search on the worker while the dialog runs modally, and its finish handler
 * opens the channels; OpenWith skips the search. The Run button starts or stops a worker loop that
 * posts each reading to Show through a QPointer. reject sets closing_, stops the loop and closes
 * both channels.
 */
#include "production/accuracy/fmmdart.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>
#include <utility>

#include "channels/channelslots.h"
#include "core/displayformat.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/waitingcall.h"
#include "devices/findtexts.h"
#include "devices/fmmfinddevice.h"
#include "production/accuracy/accuracyrules.h"
#include "production/accuracy/accuracytexts.h"
#include "ui/placement.h"

namespace morvell {
namespace {

constexpr const char* kQuantities[4] = {"Current", "Voltage", "PowerActive", "PowerReactive"};

// Quantity 0 is current, 1 is voltage, and 2 and 3 are the two powers.
QString Value(int quantity, double v) {
  switch (quantity) {
    case 0: return AmperesText(v);
    case 1: return VoltsText(v);
    default: return PowerText(v);
  }
}

}  // namespace

TfmDART::TfmDART(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmDART"));
  setWindowTitle(Utf8(accuracytexts::kDartCaption));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(Utf8(accuracytexts::kReference), this), 0, 0);
  grid->addWidget(new QLabel(Utf8(accuracytexts::kTested), this), 0, 2);
  d1_ = new QLabel(this);
  d1_->setObjectName(QStringLiteral("D1Label"));
  d2_ = new QLabel(this);
  d2_->setObjectName(QStringLiteral("D2Label"));
  grid->addWidget(d1_, 1, 0);
  grid->addWidget(d2_, 1, 2);
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q < 4; ++q) {
      // The index is phase * 4 + quantity: phase B reactive power is 1 * 4 + 3 = 7, and Show reads
      // each reading's v at the same index.
      const size_t i = static_cast<size_t>(p * 4 + q);
      // Names such as "BVoltage1" for the reference, "BVoltage" for the percentage and "BVoltage2"
      // for the tested device.
      const QString name = QLatin1Char("ABC"[p]) + QLatin1String(kQuantities[q]);
      auto label = [this](const QString& n) {
        auto* l = new QLabel(this);
        l->setObjectName(n);
        return l;
      };
      reference_[i] = label(name + QLatin1Char('1'));
      percent_[i] = label(name);
      tested_[i] = label(name + QLatin1Char('2'));
      // The twelve values take rows 2 to 13, so the Run button below sits in row 14.
      const int row = 2 + static_cast<int>(i);
      grid->addWidget(reference_[i], row, 0);
      grid->addWidget(percent_[i], row, 1);
      grid->addWidget(tested_[i], row, 2);
    }
  run_ = new QPushButton(Utf8(accuracytexts::kRead), this);
  run_->setObjectName(QStringLiteral("RunButton"));
  run_->setToolTip(Utf8(accuracytexts::kReadHint));
  grid->addWidget(run_, 14, 1);
  connect(run_, &QPushButton::clicked, this, [this] { RunButtonClick(); });
  KeepPlaced(this, TPlacement::Standard);
}

bool TfmDART::Open() {
  const std::optional<TSearchOptions> options = BeginTwoDeviceSearch();
  // A search that could not begin ends as a failure without showing the window.
  if (!options) {
    EndTwoDeviceSearch(false);
    return false;
  }
  using TTwo = std::optional<std::pair<TFoundDevice, TFoundDevice>>;
  // Shared, so the search on the worker writes the pair and the finish handler reads it.
  auto two = std::make_shared<TTwo>();
  bool opened = false;
  closing_ = false;
  d1_->clear();
  d2_->clear();
  Clear();
  run_->setEnabled(false);
  worker_.SetActivity(Utf8(findtexts::kCaption));
  // Only the search runs on the worker; the window stays modal in exec below while it runs.
  worker_.Start([o = *options, two](TWorkerContext&) { *two = TDeviceSearch::FindTwoDevices(o); },
                [this, two, &opened] {
                  worker_.SetActivity({});
                  // A search the user closed names no failure.
                  EndTwoDeviceSearch(two->has_value() || closing_);
                  // reject has already run, so no channels are opened for a closed window.
                  if (closing_) return;
                  opened = *two && OpenChannels((*two)->first, (*two)->second);
                  if (!opened) {
                    // No pair found, or a channel that does not open, closes the window, and Open
                    // then returns false.
                    reject();
                    return;
                  }
                  run_->setEnabled(true);
                });
  exec();
  return opened;
}

bool TfmDART::OpenWith(const TFoundDevice& first, const TFoundDevice& second) {
  closing_ = false;
  if (!OpenChannels(first, second)) return false;
  Clear();
  exec();
  return true;
}

bool TfmDART::OpenChannels(const TFoundDevice& first, const TFoundDevice& second) {
  // ChooseReference gives (reference, tested), so the higher address lands in reference_device_.
  std::tie(reference_device_, tested_device_) = ChooseReference(first, second);
  const TFoundDevice reference = reference_device_, tested = tested_device_;
  // Each channel opens through CallWaiting on copies of the devices, the reference first.
  referenceChannel_ = CallWaiting<int32_t>([reference] { return OpenDeviceChannel(reference); });
  testedChannel_ = CallWaiting<int32_t>([tested] { return OpenDeviceChannel(tested); });
  // If either channel fails, both are closed, so nothing stays open on failure.
  if (referenceChannel_ < 0 || testedChannel_ < 0) {
    CloseChannels();
    return false;
  }
  auto caption = [](const TFoundDevice& d) {
    return QString::asprintf(accuracytexts::kDeviceLabel, d.address, qUtf8Printable(d.displayName), static_cast<int>(d.serial));
  };
  d1_->setText(caption(reference_device_));
  d2_->setText(caption(tested_device_));
  return true;
}

void TfmDART::RunButtonClick() {
  // The same button starts and stops the reading loop.
  if (worker_.Running()) {
    Stop();
    return;
  }
  run_->setText(Utf8(accuracytexts::kStop));
  run_->setToolTip(Utf8(accuracytexts::kStopHint));
  // Channels and addresses are copied, so the loop captures values and not the window's fields.
  const int32_t rc = referenceChannel_, tc = testedChannel_;
  const int ra = reference_device_.address, ta = tested_device_.address;
  QPointer<TfmDART> self(this);
  worker_.Start([=](TWorkerContext& context) {
    // A failed reading is skipped, and the loop tries again after the configured read pause.
    while (!context.Stopped()) {
      if (const auto r = ReadComparison(rc, ra, tc, ta)) {
        const TComparisonReading copy = *r;
        context.Post([self, copy] {
          if (self) self->Show(copy);
        });
      }
      context.Sleep(settings::SleepRead.Read());
    }
  });
}

void TfmDART::Show(const TComparisonReading& r) {
  if (!worker_.Running()) return;  // a late reading after the stop
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q < 4; ++q) {
      const size_t i = static_cast<size_t>(p * 4 + q);
      const double ref = r.reference.v[i], test = r.tested.v[i];
      reference_[i]->setText(Value(q, ref));
      tested_[i]->setText(Value(q, test));
      // The percentage is tested over reference; a zero reference shows two spaces.
      percent_[i]->setText(PercentText(test, ref));
    }
}

void TfmDART::Clear() {
  for (auto* set : {&reference_, &percent_, &tested_})
    for (QLabel* l : *set) l->clear();
}

void TfmDART::Stop() {
  worker_.Stop();
  // A reading ends within the channel's time-out; the window waits for it.
  worker_.Wait(this);
  run_->setText(Utf8(accuracytexts::kRead));
  run_->setToolTip(Utf8(accuracytexts::kReadHint));
  // The values are cleared after the wait, so no late reading is shown once stopped.
  Clear();
}

void TfmDART::CloseChannels() {
  // Two rows on one port share one channel: it is closed once. A channel a
  // slot holds (channel A's own port) is never closed here.
  if (referenceChannel_ >= 0) CloseLooseChannel(referenceChannel_);
  // Equal channels are closed once.
  if (testedChannel_ >= 0 && testedChannel_ != referenceChannel_) CloseLooseChannel(testedChannel_);
  // Resetting to -1 makes a second call, as reject after a failed OpenChannels, close nothing
  // again.
  referenceChannel_ = testedChannel_ = -1;
}

void TfmDART::reject() {
  // Set first, so a search finish handler that runs after this opens no channels.
  closing_ = true;
  if (worker_.Running()) Stop();
  CloseChannels();
  QDialog::reject();
}

}  // namespace morvell
