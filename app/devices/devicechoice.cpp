/*
 * Asks the user for an address, reads that device's identity on channel A and fills a choice or an
 * open request. The functions show a message and return nothing or false when the device does not
 * answer or a check refuses it; a cancelled question returns at once, with no message.
 */
#include "devices/devicechoice.h"

#include "channels/channelslots.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/windowregistry.h"
#include "devices/cataloguetexts.h"
#include "ui/questions.h"

#include <QWidget>

namespace morvell {

std::optional<TDeviceChoice> AskDeviceFor(TCapability capability) {
  const auto address = AskDeviceAddress();
  if (!address) return std::nullopt;
  // The main window is repainted right after the question, before the identity read.
  if (QWidget* main = Windows().MainWindow()) main->repaint();
  TDeviceChoice choice;
  choice.address = *address;
  choice.channel = ChannelOf(ChannelA);
  const auto identity = IdentifyWaiting(choice.channel, choice.address);
  if (!identity) {
    // This no-answer text carries no address, unlike the MsgNoAnswer call in AskIdentifiedDevice.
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

std::function<bool(TOpenRequest&)> AskDeviceStep(TCapability capability) {
  // The capability is captured by value, so the step can be stored in a command row and run later.
  return [capability](TOpenRequest& request) {
    const auto choice = AskDeviceFor(capability);
    if (!choice) return false;
    request.channel = choice->channel;
    request.address = choice->address;
    request.identity = choice->identity;
    return true;
  };
}

bool AskIdentifiedDevice(TOpenRequest& request) {
  const auto address = AskDeviceAddress();
  if (!address) return false;
  if (QWidget* main = Windows().MainWindow()) main->repaint();
  const int32_t channel = ChannelOf(ChannelA);
  const auto identity = IdentifyWaiting(channel, *address);
  if (!identity) {
    MsgNoAnswer(*address);
    return false;
  }
  request.channel = channel;
  request.address = *address;
  request.identity = *identity;
  return true;
}

bool AskCurveDevice(TOpenRequest& request, bool model18) {
  if (!AskIdentifiedDevice(request)) return false;
  const TSensorType identity = *request.identity;
  // With model18, a device for which Is4710Model18 gives 1 skips the variant check; otherwise
  // CheckVariant decides and shows its own refusal. Curve support is checked only after the device
  // has been accepted.
  const bool accepted = (model18 && Is4710Model18(&identity, 0) == 1) || CheckVariant(identity);
  return accepted && CheckCurveSupport(identity);
}

}  // namespace morvell
