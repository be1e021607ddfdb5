#include "main/devicechoice.h"

#include "core/channelslots.h"
#include "core/messageservice.h"
#include "core/windowregistry.h"
#include "devices/cataloguetexts.h"
#include "main/questions.h"

#include <QWidget>

namespace morvell {

std::optional<TDeviceChoice> AskDeviceFor(TCapability capability) {
  const auto address = AskDeviceAddress();
  if (!address) return std::nullopt;
  if (QWidget* main = Windows().MainWindow()) main->repaint();
  TDeviceChoice choice;
  choice.address = *address;
  choice.channel = ChannelOf(ChannelA);
  if (ipcGetType(choice.channel, choice.address, &choice.identity) != 1) {
    Messages().ShowError(QString::fromUtf8(cataloguetexts::kNoAnswerPlain));
    return std::nullopt;
  }
  if (!CapabilityAccepts(capability, choice.identity)) {
    Messages().ShowError(UnsupportedText(choice.identity));
    return std::nullopt;
  }
  return choice;
}

}  // namespace morvell
