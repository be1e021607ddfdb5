/*
 * Holds a menu item that reconfigures a device on the worker thread. ReconfigureClick asks for the
 * address and starts Reconfigure, which posts its progress text as activity messages. The finish
 * callback turns the item back on and shows the outcome as info or error.
 */
#include "tools/fmmtools.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <memory>

#include "channels/channelslots.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "tools/reconfiguration.h"
#include "tools/utilitytexts.h"
#include "ui/questions.h"

namespace morvell {

TTools::TTools(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Tools"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* menu = bar->addMenu(QStringLiteral("4710"));
  reconfigure_ = menu->addAction(Utf8(utilitytexts::kMenuItem));
  reconfigure_->setObjectName(QStringLiteral("ItemReconfig"));
  // The menu always targets the device on channel A.
  connect(reconfigure_, &QAction::triggered, this, [this] { ReconfigureClick(ChannelOf(ChannelA)); });
}

bool TTools::ReconfigureClick(int32_t channel) {
  if (worker_.Running()) return false;
  const std::optional<int> address = AskDeviceAddress();
  if (!address) return false;
  channel_ = channel;
  reconfigure_->setEnabled(false);
  worker_.SetActivity(Utf8(utilitytexts::kReconfiguring));
  // Shared by both lambdas: the worker writes the outcome and the finish callback reads it.
  auto outcome = std::make_shared<TReconfigurationOutcome>();
  const int device = *address;
  const bool started = worker_.Start(
      [outcome, channel, device](TWorkerContext& context) {
        *outcome = Reconfigure(channel, device, [&context](const QString& text) {
          context.Post([text] { Messages().ShowActivity(text); });
        });
      },
      [this, outcome] {
        reconfigure_->setEnabled(true);
        Messages().HideActivity();
        if (outcome->ok)
          Messages().ShowInfo(outcome->message);
        else
          Messages().ShowError(outcome->message);
      });
  // If Start refuses, the item is turned back on and the call returns false.
  if (!started) reconfigure_->setEnabled(true);
  return started;
}

}  // namespace morvell
