/*
 * Opens a window for a channel and address. While its worker runs, nothing happens. Otherwise it
 * stores the pair, reparents the window as a separate top-level window under the owner, resets it
 * with Opened, and brings it forward.
 */
#include "modules/rk3742/rk3742window.h"

namespace morvell {

void TRk3742Window::OpenFor(int32_t channel, int address, QWidget* owner) {
  if (Worker().Running()) return;
  channel_ = channel;
  address_ = address;
  if (owner && parentWidget() != owner) setParent(owner, windowFlags() | Qt::Window);
  setModal(false);
  Opened();
  show();
  raise();
  activateWindow();
}

}  // namespace morvell
