/*
 * Builds a fixed-size modal dialog showing the version text and two clickable labels, one for the
 * web address and one for the support mail. Each link label keeps its URL in a dynamic property
 * and has the dialog as its event filter. A left-button release on a label opens that URL through
 * the message service. A label whose text is empty is hidden.
 */
#include "ui/videokvabout.h"

#include "core/appstate.h"
#include "core/messageservice.h"
#include "ui/placement.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace morvell {

namespace {
// MakeLink stores each label's URL under this name, and eventFilter reads it back from the watched
// label.
const char* const kUrlProperty = "morvellUrl";
}

TVideoKV_About::TVideoKV_About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      programVersion_(new QLabel(this)) {
  setObjectName(QStringLiteral("TVideoKV_About"));
  setWindowTitle(QStringLiteral("О программе"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  programVersion_->setObjectName(QStringLiteral("ProgramVersion"));
  programVersion_->setText(ProgramVersionText());
  programVersion_->setAlignment(Qt::AlignCenter);
  layout->addWidget(programVersion_);

  const QString web = QStringLiteral(MORVELL_WEB_ADDRESS);
  const QString mail = QStringLiteral(MORVELL_SUPPORT_MAIL);
  layout->addWidget(MakeLink(QStringLiteral("WWW"), web, QStringLiteral("Посетить Web - страницу"), QUrl(web)));
  layout->addWidget(MakeLink(QStringLiteral("EMail"), mail, QStringLiteral("Послать письмо"),
                             QUrl(QStringLiteral("mailto:") + mail)));
  setFixedSize(360, 120);

  KeepPlaced(this, TPlacement::Centred);
}

QString TVideoKV_About::ProgramVersionText() {
  return QStringLiteral("Morvell версия: ") + ProgramFileVersion();
}

QLabel* TVideoKV_About::MakeLink(const QString& name, const QString& text, const QString& hint, const QUrl& url) {
  auto* label = new QLabel(text, this);
  label->setObjectName(name);
  label->setToolTip(hint);
  label->setAlignment(Qt::AlignCenter);
  label->setCursor(Qt::PointingHandCursor);
  label->setStyleSheet(QStringLiteral("QLabel { color: blue; text-decoration: underline; }"));
  label->setProperty(kUrlProperty, url);
  // No address configured: nothing to offer.
  label->setVisible(!text.isEmpty());
  label->installEventFilter(this);
  return label;
}

// A left-button release on a watched label is consumed even when its URL is empty or invalid, so
// the click goes no further. Every other event goes to the base class.
bool TVideoKV_About::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const QUrl url = watched->property(kUrlProperty).toUrl();
    if (url.isValid() && !url.isEmpty()) Messages().OpenExternal(url);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace morvell
