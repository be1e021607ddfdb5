// The main window: the button bar with its menus, the picture panel or the
// measurement pages, the activity label, the four-panel status bar, and the
// commands of its menus.
#pragma once

#include "channels/channelhost.h"
#include "core/commandid.h"
#include "core/mainwindowservice.h"
#include "live/livedata.h"

#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace morvell {

struct TMenuPlace;
struct TOpenRequest;
class TPortMenu;
class TCommandRunner;

class TfmMain : public QWidget, public TChannelHost, public TMainWindowService {
  Q_OBJECT

 public:
  explicit TfmMain(QWidget* parent = nullptr);
  ~TfmMain() override;

  // The live data cycle; the main window owns it.
  void SetLiveData(std::unique_ptr<TLiveData> liveData);
  // The "Данные" button: starts or stops reading.
  void DataButtonClick();

  // The window's place, size and state: kept at closing, taken back at the
  // first showing.
  void SaveWindowState() const;
  void RestoreWindowState();

  // The status bar's panels, by index (tests read them).
  QLabel* StatusPanel(int index) const;

  // TMainWindowService.
  QWidget* Window() override { return this; }
  void SetStatusText(TStatusPanel panel, const QString& text) override;
  QString StatusText(TStatusPanel panel) const override;
  void ShowReadStatus(int address, bool ok) override;
  void ShowSearchStatus(int address, bool ok) override;
  void ShowDeviceCount() override;
  void ShowModuleType(int typeCode) override;
  void ClearReadStatus() override;
  // The measurement pages in place of the picture panel (the cycle shows
  // them while it runs).
  void ShowPages(bool pages) override;
  bool ShowPage(const QString& pageName) override;
  // The tab widget the reading cycle puts its pages into.
  QTabWidget* PageControl() const { return pageControl_; }
  void SetDataButton(const QString& caption, const QString& hint) override;
  TLiveData& LiveData() { return *liveData_; }
  // Stops the cycle; true when it was running (the caller resumes with
  // ResumeReading afterwards).
  bool StopReading(bool clearDisplay) override;
  void ResumeReading(bool wasRunning) override;
  void ToggleReading() override { DataButtonClick(); }
  bool ReadingWanted() const override { return readingWanted_; }
  void ForgetReading() override { readingWanted_ = false; }
  bool ReadFoundDevice(int32_t channel, int address, const TSensorType& identity, bool clearList) override;
  void BeginWork(const QString& activity, std::function<void()> stop) override;
  void EndWork() override;
  bool Working() const override { return workDepth_ > 0; }
  void TriggerCommand(TCommand command) override;
  // Draws the window now (before a step that takes the line for a while).
  void RepaintNow();

  QAction* CommandAction(TCommand command) const { return actions_.value(command); }
  // Enables the items whose command is registered, and the port items by the client mode.
  void RefreshCommandStates();
  // A command the main window runs itself (the opener of its registered row).
  void RunOwnCommand(TCommand command);

  // TChannelHost.
  void StopLiveData() override;
  void SetChannelText(const QString& text, bool failure) override;
  bool ClientMode() const override;
  bool ServerMode() const override;
  void ServerModeFailed() override;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // Set-up.
  void FormCreate();
  void FormShow();
  void BuildBar();
  QMenu* BuildMenu(const QString& menuCaption, QToolButton* button);
  void AddHiddenItems();
  void AddOldSeriesItems(QMenu* menu);
  QAction* AddItem(QMenu* menu, TCommand command);
  QMenu* Submenu(QMenu* menu, const QString& caption, QHash<QString, QMenu*>& submenus);
  void AddPlacedItems(QMenu* menu, const QString& menuCaption, QHash<QString, QMenu*>& submenus);
  // The items placed under a bar button's own arrow (TMenuPlace::button).
  void AddButtonPlacedItems();
  void AddPlacedItem(QMenu* menu, const QString& name, const TMenuPlace& place);
  void SetPanel(int index, const QString& text, const char* colour);

  void RunCommand(TCommand command);
  void RunNamedCommand(const QString& name);
  TCommandRunner& Runner();
  // The window's own items that follow the client mode.
  void EnableModeItems();

  std::unique_ptr<TLiveData> liveData_;
  QWidget* mainPanel_ = nullptr;
  QLabel* startPanel_ = nullptr;
  QTabWidget* pageControl_ = nullptr;
  QLabel* activeLabel_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* panels_[4] = {};
  QHash<TCommand, QAction*> actions_;
  TPortMenu* portMenu_ = nullptr;
  std::unique_ptr<TCommandRunner> commands_;
  std::vector<QAction*> oldSeriesItems_;
  QAction* oneSensorItem_ = nullptr;
  QAction* fixedDataItem_ = nullptr;
  QAction* summerTimeItem_ = nullptr;
  QAction* writeTUItem_ = nullptr;
  QAction* dataAction_ = nullptr;
  bool readingWanted_ = false;
  int workDepth_ = 0;
  std::vector<std::function<void()>> workStops_;  // one per BeginWork, the latest last
  bool shown_ = false;
  bool closing_ = false;
};

}  // namespace morvell
