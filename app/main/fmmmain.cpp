/*
 * Builds and drives the main window. It has a fixed size, a start picture that gives way to three
 * data pages, Exit and Help buttons, an activity label and four status panels. The constructor
 * lays out the widgets and then calls BuildBar and FormCreate. The first show runs FormShow, which
 * loads the settings and registers the window as channel host and main window service. Reading
 * goes through the owned TLiveData: StopReading reports whether it ran, and ResumeReading restarts
 * only when it ran, the user still wants it and reading is possible. BeginWork and EndWork nest
 * and keep a stack of stop callbacks that Esc calls.
 */
#include "main/fmmmain.h"

#include "channels/channelslots.h"
#include "channels/librarysetup.h"
#include "channels/netservice.h"
#include "channels/workingchannel.h"
#include "core/appstate.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "main/commandrunner.h"
#include "main/maintexts.h"
#include "main/portmenu.h"
#include "ui/helpdocument.h"
#include "ui/questions.h"
#include "ui/widgetmessageservice.h"

#include <QAction>
#include <QToolButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace morvell {
namespace {

// Panel widths in order: hint, channel text, device count or module type, and read or search
// status.
constexpr int kPanelWidths[4] = {260, 120, 100, 155};

}  // namespace

// liveData_ starts as an empty TDeviceList, and every assignment shown keeps it non-null.
// FormCreate uses activeLabel_ and panels_, so it runs after they are made.
TfmMain::TfmMain(QWidget* parent) : QWidget(parent), liveData_(std::make_unique<TDeviceList>()) {
  setObjectName(QStringLiteral("TfmMain"));
  setWindowTitle(Utf8(maintexts::kDesignCaption));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(634, 448);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  mainPanel_ = new QWidget(this);
  mainPanel_->setObjectName(QStringLiteral("MainPanel"));
  layout->addWidget(mainPanel_);

  startPanel_ = new QLabel(Utf8(maintexts::kPictureText), this);
  startPanel_->setObjectName(QStringLiteral("StartPanel"));
  startPanel_->setAlignment(Qt::AlignCenter);
  startPanel_->setStyleSheet(QStringLiteral(
      "QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0b2e59, stop:1 #3a6ea5);"
      " color: white; font-size: 40px; font-weight: bold; }"));
  layout->addWidget(startPanel_, 1);

  pageControl_ = new QTabWidget(this);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  const char* pages[] = {maintexts::kPhasesPage, maintexts::kPreciseDataPage, maintexts::kIndicatorsPage};
  for (const char* page : pages) {
    auto* w = new QWidget(pageControl_);
    pageControl_->addTab(w, Utf8(page));
  }
  // The third page stays disabled.
  pageControl_->setTabEnabled(2, false);
  pageControl_->hide();
  layout->addWidget(pageControl_, 1);

  auto* bottom = new QHBoxLayout;
  auto* exitButton = new QPushButton(Utf8(maintexts::kExitCaption), this);
  exitButton->setObjectName(QStringLiteral("ExitButton"));
  exitButton->setToolTip(Utf8(maintexts::kExitHint));
  exitButton->setStatusTip(Utf8(maintexts::kExitHint));
  auto* helpButton = new QPushButton(Utf8(maintexts::kHelpCaption), this);
  helpButton->setObjectName(QStringLiteral("HelpButton"));
  helpButton->setToolTip(Utf8(maintexts::kHelpHint));
  helpButton->setStatusTip(Utf8(maintexts::kHelpHint));
  activeLabel_ = new QLabel(this);
  activeLabel_->setObjectName(QStringLiteral("ActiveLabel"));
  activeLabel_->setToolTip(Utf8(maintexts::kActivityHint));
  activeLabel_->setStatusTip(Utf8(maintexts::kActivityHint));
  activeLabel_->setStyleSheet(QStringLiteral("QLabel { color: navy; font-weight: bold; }"));
  activeLabel_->hide();
  exitButton->setFixedWidth(90);
  helpButton->setFixedWidth(90);
  bottom->addWidget(exitButton);
  bottom->addWidget(helpButton);
  bottom->addWidget(activeLabel_, 1);
  bottom->addStretch(0);
  layout->addLayout(bottom);
  // Exit goes through close, so closeEvent asks its question.
  connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
  connect(helpButton, &QPushButton::clicked, this, [] { OpenHelpDocument(); });

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  for (int i = 0; i < 4; ++i) {
    panels_[i] = new QLabel(statusBar_);
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panels_[i]->setAlignment(Qt::AlignCenter);
    panels_[i]->setFixedWidth(kPanelWidths[i]);
    panels_[i]->setStyleSheet(QStringLiteral("QLabel { color: navy; }"));
    statusBar_->addWidget(panels_[i]);
  }
  layout->addWidget(statusBar_);

  BuildBar();
  FormCreate();
}

// Unregisters only if this window is still the one registered. Stops reading but keeps the pages.
TfmMain::~TfmMain() {
  if (ChannelHost() == this) SetChannelHost(nullptr);
  if (MainWindowService() == this) SetMainWindowService(nullptr);
  if (liveData_) liveData_->Stop(false);
}

void TfmMain::FormCreate() {
  SetProductionMode(true);
  fixedDataItem_->setChecked(settings::EnableFixedDataRead.Read() != 0);
  summerTimeItem_->setChecked(settings::AllowWinterSummerTimestampCorrection.Read() != 0);
  // The hint of the control under the mouse goes to the first panel.
  qApp->installEventFilter(this);
  auto& widgets = WidgetMessages();
  widgets.SetActivityLabel(activeLabel_);
  widgets.SetHintPanel(panels_[0]);
}

// The geometry is stored as Base64 text.
void TfmMain::SaveWindowState() const {
  settings::MainWindowGeometry.Write(QString::fromLatin1(saveGeometry().toBase64()));
}

void TfmMain::RestoreWindowState() {
  const QByteArray saved = QByteArray::fromBase64(settings::MainWindowGeometry.Read().toLatin1());
  // An empty stored value leaves the default geometry.
  if (!saved.isEmpty()) restoreGeometry(saved);
}

void TfmMain::FormShow() {
  RestoreWindowState();
  ApplyLibrarySettings();
  setWindowTitle(Utf8(maintexts::kCaptionPrefix) + ProgramFileVersion());
  pageControl_->setCurrentIndex(0);
  ShowPages(false);
  oneSensorItem_->setChecked(settings::OneSensor.Read() != 0);
  portMenu_->LoadChecks();
  writeTUItem_->setChecked(settings::WriteTU.Read());
  LoadAddressState();
  oneSensorItem_->setStatusTip(Utf8(OneSensor() ? maintexts::kOneSensorHintOn : maintexts::kOneSensorHintOff));
  SetChannelHost(this);
  SetMainWindowService(this);
  ReopenWorkingChannel();
  RefreshCommandStates();
}

// Only the first show centres the window and runs FormShow; RestoreWindowState may then move it.
void TfmMain::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (shown_) return;
  shown_ = true;
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  FormShow();
}

// closing_ makes later close requests skip the question. The last address and geometry are saved
// before reading is stopped with clearing, and readingWanted_ is dropped.
void TfmMain::closeEvent(QCloseEvent* e) {
  if (!closing_ && !AskExitProgram()) {
    e->ignore();
    return;
  }
  closing_ = true;
  settings::LastAddress.Write(LastAddress());
  SaveWindowState();
  repaint();
  StopReading(true);
  readingWanted_ = false;
  repaint();
  e->accept();
}

// Status tips go to panel 0 in navy and are consumed.
bool TfmMain::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    SetPanel(0, static_cast<QStatusTipEvent*>(e)->tip(), "navy");
    return true;
  }
  return QWidget::event(e);
}

// The filter sits on the whole application, so only key presses from widgets of this window are
// handled.
bool TfmMain::eventFilter(QObject* watched, QEvent* e) {
  // The window sees its keys before its controls do.
  if (e->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    auto* key = static_cast<QKeyEvent*>(e);
    const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    if (mods == Qt::NoModifier && key->key() == Qt::Key_Escape) {
      // Esc stops the sequence under way, else closes the window.
      if (Working()) {
        // Calls the newest stop callback. An empty stack or an empty callback makes Esc do nothing
        // while work runs.
        if (!workStops_.empty() && workStops_.back()) workStops_.back()();
        return true;
      }
      close();
      return true;
    }
    // Space is swallowed for every widget in the window.
    if (mods == Qt::NoModifier && key->key() == Qt::Key_Space) return true;
  }
  return QWidget::eventFilter(watched, e);
}

// The old data is stopped with clearing. A null argument gets an empty TDeviceList.
void TfmMain::SetLiveData(std::unique_ptr<TLiveData> liveData) {
  if (liveData_) liveData_->Stop(true);
  liveData_ = liveData ? std::move(liveData) : std::make_unique<TDeviceList>();
  RefreshCommandStates();
}

bool TfmMain::StopReading(bool clearDisplay) { return liveData_->Stop(clearDisplay); }

// For example, with wasRunning true but reading no longer wanted, nothing starts.
void TfmMain::ResumeReading(bool wasRunning) {
  if (wasRunning && readingWanted_ && liveData_->CanRead()) liveData_->Start();
}

// A toggle. readingWanted_ follows Start's result, and stopping by the user clears it.
void TfmMain::DataButtonClick() {
  if (liveData_->IsRunning()) {
    readingWanted_ = false;
    // Stopped by the user: the pages show no values of a device no longer read.
    liveData_->Stop(true);
    return;
  }
  if (!RequireAnyChannel()) return;
  readingWanted_ = liveData_->Start();
}

void TfmMain::ShowPages(bool pages) {
  pageControl_->setVisible(pages);
  startPanel_->setVisible(!pages);
}

// Looks the page up by object name among the tab widget's children. It fails while the start
// picture is shown.
bool TfmMain::ShowPage(const QString& pageName) {
  if (!pageControl_->isVisible()) return false;
  QWidget* page = pageControl_->findChild<QWidget*>(pageName);
  if (!page || pageControl_->indexOf(page) < 0) return false;
  pageControl_->setCurrentWidget(page);
  return true;
}

// A duplicate device returns false before anything else changes. Reading starts through
// DataButtonClick, which still needs an open channel.
bool TfmMain::ReadFoundDevice(int32_t channel, int address, const TSensorType& identity, bool clearList) {
  if (clearList) liveData_->Clear();
  if (!liveData_->AddIdentified(channel, address, identity)) return false;
  ShowDeviceCount();
  if (!liveData_->IsRunning()) DataButtonClick();
  return true;
}

void TfmMain::StopLiveData() {
  StopReading(true);
  liveData_->Clear();
  ShowDeviceCount();
}

void TfmMain::SetChannelText(const QString& text, bool failure) { SetPanel(1, text, failure ? "red" : "navy"); }

bool TfmMain::ClientMode() const { return portMenu_->ClientMode(); }
bool TfmMain::ServerMode() const { return portMenu_->ServerMode(); }
void TfmMain::ServerModeFailed() { portMenu_->SetServerMode(false); }

// An index outside 0 to 3 gives null.
QLabel* TfmMain::StatusPanel(int index) const { return index >= 0 && index < 4 ? panels_[index] : nullptr; }

// No range check: callers pass 0 to 3.
void TfmMain::SetPanel(int index, const QString& text, const char* colour) {
  panels_[index]->setText(text);
  panels_[index]->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QLatin1String(colour)));
}

void TfmMain::ShowReadStatus(int address, bool ok) {
  SetPanel(3, Utf8(maintexts::kReadStatusPrefix) + HexText(address, 2) + QLatin1Char(' ') +
                  Utf8(ok ? maintexts::kStatusOk : maintexts::kStatusError),
           ok ? "navy" : "red");
}

void TfmMain::ShowSearchStatus(int address, bool ok) {
  SetPanel(3, Utf8(maintexts::kSearchStatusPrefix) + HexText(address, 2) + QLatin1Char(' ') +
                  Utf8(ok ? maintexts::kStatusOk : maintexts::kStatusError),
           ok ? "navy" : "red");
  if (ok) ShowDeviceCount();
}

// An empty list shows a single space.
void TfmMain::ShowDeviceCount() {
  const int count = liveData_->DeviceCount();
  SetPanel(2, count > 0 ? Utf8(maintexts::kDeviceCountPrefix) + QString::number(count) : QStringLiteral(" "), "navy");
}

// Code 0x4710 takes the transducer prefix. The code is shown as four hex digits.
void TfmMain::ShowModuleType(int typeCode) {
  const char* prefix = typeCode == 0x4710 ? maintexts::kModuleSensorPrefix : maintexts::kModulePrefix;
  SetPanel(2, Utf8(prefix) + HexText(typeCode, 4), "navy");
}

void TfmMain::ClearReadStatus() { SetPanel(3, QStringLiteral(" "), "navy"); }

void TfmMain::RepaintNow() { repaint(); }

// Keeps the panel's colour. The enum value is used directly as the panel index.
void TfmMain::SetStatusText(TStatusPanel panel, const QString& text) { panels_[static_cast<int>(panel)]->setText(text); }

QString TfmMain::StatusText(TStatusPanel panel) const { return panels_[static_cast<int>(panel)]->text(); }

// Found by object name; a missing button is ignored.
void TfmMain::SetDataButton(const QString& caption, const QString& hint) {
  auto* button = findChild<QToolButton*>(QStringLiteral("ButtonData"));
  if (!button) return;
  button->setText(caption);
  button->setToolTip(hint);
  button->setStatusTip(hint);
}

// For example, two BeginWork calls and one EndWork leave the panel disabled and one stop callback
// stacked.
void TfmMain::BeginWork(const QString& activity, std::function<void()> stop) {
  ++workDepth_;
  workStops_.push_back(std::move(stop));
  Messages().ShowActivity(activity);
  mainPanel_->setEnabled(false);
}

void TfmMain::EndWork() {
  // An EndWork without a matching BeginWork is ignored.
  if (workDepth_ == 0) return;
  if (!workStops_.empty()) workStops_.pop_back();
  if (--workDepth_ > 0) return;
  Messages().HideActivity();
  mainPanel_->setEnabled(true);
}

// A command without an action only repaints.
void TfmMain::TriggerCommand(TCommand command) {
  if (QAction* action = actions_.value(command)) action->trigger();
  RepaintNow();
}

}  // namespace morvell
