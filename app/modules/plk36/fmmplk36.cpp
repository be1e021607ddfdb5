/*
 * Holds the panel for the RK3760 position module: five data labels beside a vertical gauge, the
 * status lamps, a row for the number of positions and the rotation direction, and the read, reset
 * and exit buttons. On opening, OpenReads reads the stored setup on the operations worker and
 * waits for it. While reading, ReadPass reads the data on the reading worker and hands a copy of
 * the answer to ShowData, which runs on the window's thread. Ok writes the setup through
 * RunOperation, so the button is disabled until the write and its read-back end.
 */
#include "modules/plk36/fmmplk36.h"

#include "modules/modulecontrols.h"
#include "modules/moduletexts.h"
#include "modules/plk36/plk36texts.h"
#include "core/utf8text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
// IO_RK3760 is the type code the base uses for the caption and the type check on opening.
TfmPLK36::TfmPLK36(QWidget* parent) : TModuleWindow(IO_RK3760, parent) {
  setObjectName(QStringLiteral("fmPLK36"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(IdentityGroup());
  auto* middle = new QHBoxLayout;
  auto* data = new QGroupBox(this);
  data->setObjectName(QStringLiteral("GroupData"));
  auto* grid = new QGridLayout(data);
  // Label i shows answer byte i in ShowData, so this order must match the byte order of
  // TPositionAnswer.
  const char* names[] = {"LabelPosition", "LabelPositions", "LabelAbsolute", "LabelGray", "LabelDirection"};
  for (int i = 0; i < 5; ++i) {
    values_[static_cast<size_t>(i)] = new QLabel(data);
    values_[static_cast<size_t>(i)]->setObjectName(QLatin1String(names[i]));
    values_[static_cast<size_t>(i)]->setStyleSheet(QStringLiteral("QLabel { color: navy; }"));
    grid->addWidget(values_[static_cast<size_t>(i)], i, 0);
  }
  // The gauge: a progress bar styled as a position scale.
  gauge_ = new QProgressBar(data);
  gauge_->setObjectName(QStringLiteral("Gauge"));
  gauge_->setOrientation(Qt::Vertical);
  gauge_->setTextVisible(true);
  gauge_->setFormat(QStringLiteral("%v"));
  // The starting range covers one byte; ShowData moves the maximum once the number of positions is
  // known.
  gauge_->setRange(0, 255);
  gauge_->setValue(0);
  gauge_->setStyleSheet(QStringLiteral(
      "QProgressBar { border: 1px solid #606060; background: #f0f0f0; min-width: 28px; }"
      "QProgressBar::chunk { background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:0 #2060c0, stop:1 #60a0ff); }"));
  // The gauge sits in column 1 and spans all five label rows.
  grid->addWidget(gauge_, 0, 1, 5, 1);
  middle->addWidget(data);
  middle->addWidget(MakeStatusGroup(modules::TStatusOwner::Plk36));
  layout->addLayout(middle);

  auto* setup = new QGroupBox(this);
  setup->setObjectName(QStringLiteral("GroupSetup"));
  auto* srow = new QHBoxLayout(setup);
  srow->addWidget(new QLabel(Utf8(moduletexts::kPlkCount), setup));
  count_ = new QLineEdit(setup);
  count_->setObjectName(QStringLiteral("EditCount"));
  srow->addWidget(count_);
  rotation_ = new QCheckBox(Utf8(moduletexts::kPlkRotation), setup);
  rotation_->setObjectName(QStringLiteral("CheckRotation"));
  srow->addWidget(rotation_);
  ok_ = ModuleButton(QStringLiteral("ButtonOk"), moduletexts::kPlkOk, setup);
  srow->addWidget(ok_);
  layout->addWidget(setup);

  auto* buttons = new QHBoxLayout;
  auto* exit = ModuleButton(QStringLiteral("ButtonExit"), moduletexts::kExit, this);
  buttons->addWidget(ReadButton());
  buttons->addWidget(MakeResetButton(moduletexts::kPlkReset));
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  // Exit rejects the dialog, and the base's done() then handles the close.
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &TfmPLK36::OkClick);
}

bool TfmPLK36::OpenReads() {
  const int32_t channel = Channel();
  const int address = Address();
  // The result is held in a shared_ptr captured by value, so the job on the operations worker and
  // this thread fill and read the same object; RunAndWait returns only after the job ends.
  auto setup = std::make_shared<TPositionSetup>();
  const TEngineOutcome read = RunAndWait([=](const TEngineContext&) { return TPlk36Engine(channel, address).ReadSetup(*setup); });
  ShowOutcome(read);
  // Returning false keeps the window hidden; the read-failed message has already been shown.
  if (!read.ok) return false;
  count_->setText(QString::number(setup->count));
  return true;
}

// Only the gauge's value is reset here; its maximum keeps whatever ShowData last set.
void TfmPLK36::ClearData() {
  for (QLabel* l : values_) l->clear();
  gauge_->setValue(0);
}

// Runs on the reading worker, so it uses only Channel() and Address(); the widgets are touched
// later by the show callback on the window's thread.
TModuleWindow::TPass TfmPLK36::ReadPass() {
  return PassOf(TPlk36Engine(Channel(), Address()).ReadData(), [this](const auto& a) { ShowData(a); });
}

void TfmPLK36::ShowData(const TPositionAnswer& a) {
  for (size_t i = 0; i < values_.size(); ++i) values_[i]->setText(QString::number(a[i]));
  // The maximum is the number of positions (byte 1), or 255 when it reads as 0.
  gauge_->setMaximum(a[1] > 0 ? a[1] : 255);
  // The value is the absolute position (byte 2), held at the maximum when it runs past a known
  // count: with a[1]=12 and a[2]=15 the gauge shows 12, and with a[1]=0 and a[2]=200 it shows 200
  // of 255.
  gauge_->setValue(a[1] > 0 && a[2] > a[1] ? a[1] : a[2]);
  ShowStatus(a[modules::kStatusByteIndex]);
}

void TfmPLK36::OkClick() {
  bool ok = false;
  // If the text is not a number, ok is false and 0.0 is used.
  const double typed = count_->text().trimmed().toDouble(&ok);
  // The count goes through TruncatedField with the bounds 0 and 255; a checked rotation box gives
  // direction 1, otherwise 0.
  const TPositionSetup setup{static_cast<int>(TruncatedField(ok ? typed : 0.0, 0, 255)), rotation_->isChecked() ? 1 : 0};
  // Channel and address are copied here because the job runs on the operations worker.
  const int32_t channel = Channel();
  const int address = Address();
  RunOperation(ok_, [=](const TEngineContext& steps) { return TPlk36Engine(channel, address).WriteSetup(setup, steps); });
}

}  // namespace morvell
