// The port menu of the main window: the working port, a port tried at
// random, the read timeout, the port speed, client and server modes, and
// the canal and RTS marks kept in step with the settings.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace morvell {

class TMainWindowService;

class TPortMenu : public QObject {
  Q_OBJECT

 public:
  // Fills `menu` (which owns the port menu).
  TPortMenu(QMenu* menu, TMainWindowService& main);

  // "Клиент" and "Сервер" as checked.
  bool ClientMode() const;
  bool ServerMode() const;
  // Shows the network service as off (it did not start); the setting stays,
  // so the next start tries again.
  void SetServerMode(bool on);
  // The checks from the settings.
  void LoadChecks();
  // Enables the items by the client mode.
  void EnablePortItems();

 signals:
  // The client mode or a registration changed: the window's own items that
  // depend on it are enabled again.
  void ModeChanged();

 private:
  void Build(QMenu* menu);
  void SyncCanalMarks();
  void WorkPortClick();
  void OpenPortClick(int port);
  void TimeoutClick();
  void PortSpeedClick();
  void ClientClick();
  void ServerClick();

  QMenu* menu_;
  TMainWindowService& main_;
  QHash<QString, QAction*> portItems_;
  QAction* clientItem_ = nullptr;
  QAction* serverItem_ = nullptr;
};

}  // namespace morvell
