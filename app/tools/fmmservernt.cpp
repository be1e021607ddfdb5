#include "tools/fmmservernt.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <memory>

#include "channels/channelslots.h"
#include "channels/netservice.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "core/worker.h"
#include "io4710.h"
#include "tools/servernttexts.h"
#include "ui/placement.h"

namespace morvell {
namespace {

constexpr int kLabelMax = 31;
// The probe channel's port number and speed (they only name a network channel).
constexpr int32_t kProbePort = 255;
constexpr uint32_t kProbeSpeed = 19200;

// The list answers Enter as it answers a double-click.
class ServerList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
      emit itemDoubleClicked(currentItem());
      return;
    }
    QListWidget::keyPressEvent(e);
  }
};

}  // namespace

TfmServerNT::TfmServerNT(QWidget* parent) : QDialog(parent), worker_(new TWorker(this)) {
  setObjectName(QStringLiteral("fmServerNT"));
  setWindowTitle(Utf8(servernt::kCaption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  listServer_ = new ServerList(this);
  listServer_->setObjectName(QStringLiteral("ListServer"));
  listServer_->setToolTip(Utf8(servernt::kListHint));
  auto* selectedCaption = new QLabel(Utf8(servernt::kSelectedLabel), this);
  labelSelectServer_ = new QLabel(this);
  labelSelectServer_->setObjectName(QStringLiteral("LabelSelectServer"));
  labelSelectServer_->setToolTip(Utf8(servernt::kSelectedHint));
  buttonSelect_ = new QPushButton(Utf8(servernt::kAccept), this);
  buttonSelect_->setObjectName(QStringLiteral("ButtonSelect"));
  buttonSelect_->setToolTip(Utf8(servernt::kAcceptHint));
  buttonConnect_ = new QPushButton(Utf8(servernt::kConnect), this);
  buttonConnect_->setObjectName(QStringLiteral("ButtonConnect"));
  buttonConnect_->setToolTip(Utf8(servernt::kConnectHint));
  buttonExit_ = new QPushButton(Utf8(servernt::kExit), this);
  buttonExit_->setObjectName(QStringLiteral("ButtonExit"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(listServer_, 0, 0, 1, 4);
  grid->addWidget(selectedCaption, 1, 0);
  grid->addWidget(labelSelectServer_, 1, 1);
  grid->addWidget(buttonSelect_, 2, 1);
  grid->addWidget(buttonConnect_, 2, 2);
  grid->addWidget(buttonExit_, 2, 3);
  resize(620, 207);

  connect(listServer_, &QListWidget::itemDoubleClicked, this, &TfmServerNT::ListServerSelect);
  connect(buttonSelect_, &QPushButton::clicked, this, &TfmServerNT::ButtonSelectClick);
  connect(buttonConnect_, &QPushButton::clicked, this, &TfmServerNT::ButtonConnectClick);
  connect(buttonExit_, &QPushButton::clicked, this, &QDialog::reject);
  KeepPlaced(this, TPlacement::Standard);
}

void TfmServerNT::ShowServerSelection() {
  Prepare();
  exec();
}

void TfmServerNT::Prepare() {
  Messages().ShowActivity(Utf8(servernt::kScanning));
  listServer_->clear();
  ListNetworkServers([this](const QString& name, const QString& comment) {
    listServer_->addItem(QString::asprintf(servernt::kLineFormat, name.toUtf8().constData(),
                                           comment.toUtf8().constData()));
  });
  buttonSelect_->setEnabled(false);
  buttonConnect_->setEnabled(false);
  labelSelectServer_->clear();
  Messages().HideActivity();
}

void TfmServerNT::ListServerSelect(QListWidgetItem* item) {
  if (!item) return;
  const QString text = item->text().section(QLatin1Char(';'), 0, 0).left(kLabelMax);
  labelSelectServer_->setText(text);
  if (!buttonSelect_->isEnabled() && !text.isEmpty()) {
    buttonSelect_->setEnabled(true);
    buttonConnect_->setEnabled(true);
  }
}

QString TfmServerNT::ChosenName() const { return labelSelectServer_->text().mid(1); }

void TfmServerNT::ButtonSelectClick() {
  settings::ServerName.Write(ChosenName());
  accept();
}

void TfmServerNT::ButtonConnectClick() {
  if (worker_->Running()) return;
  const QString name = ChosenName();
  // The connection is tried on the worker (a server that does not answer
  // costs seconds); the window stays live and Exit gives the try up.
  buttonSelect_->setEnabled(false);
  buttonConnect_->setEnabled(false);
  listServer_->setEnabled(false);
  Messages().ShowActivity(Utf8(servernt::kTrying));
  auto test = std::make_shared<int32_t>(IO4710_NO_CHANNEL);
  const bool started = worker_->Start(
      [name, test](TWorkerContext&) { *test = OpenServerChannel(name, kProbePort, kProbeSpeed); },
      [this, name, test] { ConnectTried(name, *test); });
  if (!started) ConnectTried(name, OpenServerChannel(name, kProbePort, kProbeSpeed));
}

void TfmServerNT::ConnectTried(const QString& name, int32_t test) {
  Messages().HideActivity();
  listServer_->setEnabled(true);
  CloseLooseChannel(test);  // the working channel may be on the same server
  // Given up meanwhile: nothing changes. The window may have been opened
  // again since, with nothing chosen yet: its buttons wait for a choice.
  if (givenUp_) {
    givenUp_ = false;
    return;
  }
  buttonSelect_->setEnabled(true);
  buttonConnect_->setEnabled(true);
  if (test == IO4710_NO_CHANNEL) {
    Messages().ShowError(Utf8(servernt::kComputer) + labelSelectServer_->text() + Utf8(servernt::kNoService));
    return;
  }
  settings::ServerName.Write(name);
  // Client mode through the main window's own item: it reopens the working channel.
  if (QWidget* main = Windows().MainWindow())
    if (auto* client = main->findChild<QAction*>(QStringLiteral("ItemClient"))) {
      client->setChecked(false);
      client->trigger();
    }
  accept();
}

bool TfmServerNT::Trying() const { return worker_->Running(); }

void TfmServerNT::done(int result) {
  // Closed while a connection is tried: the try is given up (its channel closed when it ends).
  givenUp_ = worker_->Running();
  QDialog::done(result);
}

}  // namespace morvell
