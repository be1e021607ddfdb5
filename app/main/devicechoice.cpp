/*
 * Asks the device for a command. It asks the address, repaints the main window, identifies the
 * device on channel A and checks it against the capability. Each failure shows its own message and
 * gives nothing back.
 */
#include "main/devicechoice.h"

#include "core/channelslots.h"
#include "core/messageservice.h"
#include "core/windowregistry.h"
#include "devices/cataloguetexts.h"
#include "devices/devicecatalogue.h"
#include "core/questions.h"

#include <QWidget>

namespace morvell {

std::optional<TDeviceChoice> AskDeviceFor(TCapability capability) {
  const auto address = AskDeviceAddress();
  if (!address) return std::nullopt;
  if (QWidget* main = Windows().MainWindow()) main->repaint();
  TDeviceChoice choice;
  choice.address = *address;
  choice.channel = ChannelOf(ChannelA);
  // An empty identity means the device did not answer.
  const auto identity = IdentifyWaiting(choice.channel, choice.address);
  if (!identity) {
    Messages().ShowError(QString::fromUtf8(cataloguetexts::kNoAnswerPlain));
    return std::nullopt;
  }
  choice.identity = *identity;
  if (!CapabilityAccepts(capability, choice.identity)) {
    Messages().ShowError(UnsupportedText(choice.identity));
    return std::nullopt;
  }
  return choice;
}

}  // namespace morvell
