// The manual's pictures: the program starts as it does for a user (its
// settings and the simulated line prepared by scripts/manual-screenshots.sh),
// then this driver goes through the windows the manual shows, through the
// real menus and buttons, and saves each one as a PNG into the folder given
// as the first argument. Modal windows are answered as they come up.
//
//   manual_screenshots OUTPUT_FOLDER      (QT_QPA_PLATFORM=offscreen)
#include "core/commandtable.h"
#include "core/windowregistry.h"
#include "main/fmmmain.h"
#include "ui/morvellapplication.h"
#include "ui/startup.h"
#include "windowlist.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

using namespace morvell;

namespace {

// Output folder taken from the first argument in main, before any Save runs.
QString gOutput;
// Every problem of the run collects here. If any are present, main returns 1 whatever the
// program's own exit code was.
QStringList gFailures;

// Records and prints the problem but never stops the run, so one missing window costs one picture,
// not the rest.
void Fail(const QString& what) {
  gFailures << what;
  std::fprintf(stderr, "manual_screenshots: %s\n", qPrintable(what));
}

// Writes OUTPUT/name.png. A write failure is recorded as a failure like any other.
void Save(const QPixmap& picture, const QString& name) {
  const QString path = QDir(gOutput).filePath(name + QStringLiteral(".png"));
  if (!picture.save(path, "PNG")) Fail(QStringLiteral("cannot write ") + path);
}

void Save(QWidget* window, const QString& name) { Save(window->grab(), name); }

// qWaitFor keeps processing events while it polls, so the program goes on working during the wait.
// On timeout the description is recorded.
bool WaitFor(const std::function<bool()>& done, const QString& what, int ms = 30000) {
  if (QTest::qWaitFor(done, ms)) return true;
  Fail(QStringLiteral("timed out: ") + what);
  return false;
}

// A dialog is rejected so that its exec() returns. Any other window is simply closed.
void Reject(QWidget* window) {
  if (auto* dialog = qobject_cast<QDialog*>(window))
    dialog->reject();
  else
    window->close();
}

// Answers the modal windows in the order they are expected, each by its
// objectName, as soon as it is shown.
class TModalDriver {
 public:
  using TAct = std::function<void(QWidget*)>;

  // Polls every 10 ms from a timer. Timers also fire inside the nested event loops of modal exec()
  // calls, so windows opened from inside another window's act are still answered.
  TModalDriver() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  // Appends to the queue. Poll only ever matches the front step, so calls must come in the order
  // the windows will appear.
  void Expect(const QString& objectName, TAct act) { steps_.push_back({objectName, std::move(act)}); }

  // For an act that closes its window later: the window is left alone until then.
  void Release() { handled_ = nullptr; }

  // The expected windows that never came.
  void CheckAllCame(const QString& step) {
    // Runs after a command returns. Any step still queued is a window that never came: each is
    // recorded and the queue emptied, so it cannot match a window of a later command.
    for (const auto& s : steps_) Fail(step + QStringLiteral(": no window ") + s.name);
    steps_.clear();
    handled_ = nullptr;
  }

 private:
  struct TStep {
    QString name;
    TAct act;
  };

  void Poll() {
    // Once the handled window has been hidden, the guard is dropped so the next modal can be
    // matched.
    if (handled_ && !handled_->isVisible()) handled_ = nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    // Skips the window whose act is still running or waiting (PictureAndClose leaves it open).
    // Otherwise the next poll would take it for an unexpected one.
    if (!modal || !modal->isVisible() || modal == handled_) return;
    if (steps_.empty() || modal->objectName() != steps_.front().name) {
      // A window nobody expects (an error message, say) is noted and closed
      // once it has stood for a while, so that the run goes on.
      if (modal != unexpected_) {
        unexpected_ = modal;
        since_.start();
      } else if (since_.elapsed() > 3000) {
        Fail(QStringLiteral("unexpected window ") + modal->objectName() + QStringLiteral(": ") +
             modal->windowTitle());
        Reject(modal);
        unexpected_ = nullptr;
      }
      return;
    }
    // The step is taken off the queue before its act runs. An act may block in a nested event loop
    // where Poll runs again, and must then see the next step at the front.
    TStep step = std::move(steps_.front());
    steps_.pop_front();
    handled_ = modal;
    step.act(modal);
    // An act that closed its window at once frees the driver immediately instead of on the next
    // poll.
    if (handled_ == modal && !modal->isVisible()) handled_ = nullptr;
  }

  QTimer timer_;
  std::deque<TStep> steps_;
  // QPointer turns null when the widget is deleted, so a destroyed window never leaves a dangling
  // comparison.
  QPointer<QWidget> handled_;
  QPointer<QWidget> unexpected_;
  QElapsedTimer since_;
};

// Set in main before the event loop starts and cleared after it ends. Every helper below uses it.
TModalDriver* gModals = nullptr;

template <class T>
T* Child(QWidget* window, const char* name) {
  // A missing control is recorded and nullptr returned; callers test the pointer before using it.
  T* child = window->findChild<T*>(QLatin1String(name));
  if (!child) Fail(QStringLiteral("no control ") + QLatin1String(name) + QStringLiteral(" in ") + window->objectName());
  return child;
}

// Answers the number dialog with `text`; pictured first when `picture` is given.
void AnswerNumber(const QString& text, const QString& picture = {}) {
  // The picture is taken before the text is typed, so it shows the dialog as it opened.
  gModals->Expect(QStringLiteral("TGetData"), [text, picture](QWidget* w) {
    if (!picture.isEmpty()) Save(w, picture);
    if (auto* edit = Child<QLineEdit>(w, "InData")) edit->setText(text);
    qobject_cast<QDialog*>(w)->accept();
  });
}

// Pictures a modal window after `delayMs` and closes it.
void PictureAndClose(const QString& objectName, const QString& picture, int delayMs = 300,
                     std::function<void(QWidget*)> before = {}) {
  // The act returns at once, leaving the window up. `before` runs now, and the picture is taken
  // after the delay. Release then lets the driver go on to the next window.
  gModals->Expect(objectName, [picture, delayMs, before](QWidget* w) {
    if (before) before(w);
    QPointer<QWidget> window(w);
    QTimer::singleShot(delayMs, [window, picture] {
      // The window may have been deleted during the delay; the QPointer then reads null and
      // nothing is done.
      if (!window) return;
      Save(window.data(), picture);
      Reject(window.data());
      gModals->Release();
    });
  });
}

// Opens a window with `open` and pictures it `delayMs` after it shows (modal
// or not: it is looked for among the top-level windows by its objectName),
// then closes it.
void PictureWindow(const QString& objectName, const QString& picture, const std::function<void()>& open,
                   int delayMs = 1500) {
  // Finds windows the modal driver does not track, such as non-modal ones. The poll timer starts
  // before open(), because open() may block in a modal exec() and the timer still has to fire
  // inside it.
  bool done = false;
  QPointer<QWidget> found;
  QElapsedTimer since;
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done) return;
    if (!found) {
      // If several visible top-level windows share the name, the last one listed is taken.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible()) found = w;
      if (found) since.start();
      return;
    }
    // The delay counts from the moment the window was first found, not from the start of open().
    if (since.elapsed() < delayMs) return;
    done = true;
    Save(found.data(), picture);
    Reject(found.data());
  });
  poll.start();
  open();
  // On timeout the poll timer is destroyed when the function returns, so the lambda that captured
  // these locals by reference never runs again.
  WaitFor([&] { return done; }, QStringLiteral("window ") + objectName);
}

class TScreenshots {
 public:
  explicit TScreenshots(TfmMain* main) : main_(main) {}

  // Runs once, inside the program's event loop. Each section queues its modal answers before
  // triggering, and End closes the main window, which ends RunProgram.
  void Run() {
    MainWindow();
    Menus();
    SmallDialogs();
    LivePages();
    DeviceInformation();
    Tariffs();
    ToolWindows();
    Search();
    LineTests();
    DeviceSettings();
    JournalsAndCurves();
    Modules();
    Production();
    UnavailableItems();
    End();
  }

 private:
  // Menu actions are found as "Item" followed by the command's name.
  QAction* Item(TCommand command) const { return main_->findChild<QAction*>(QStringLiteral("Item") + CommandName(command)); }
  QAction* PortItem(const char* name) const { return main_->findChild<QAction*>(QLatin1String(name)); }

  void Trigger(QAction* item, const QString& what) {
    // Refreshed first so that isEnabled reflects the program's current state. A disabled item is
    // recorded and not triggered.
    main_->RefreshCommandStates();
    if (!item || !item->isEnabled()) {
      Fail(QStringLiteral("item not available: ") + what);
      return;
    }
    item->trigger();
    // By now the modal windows of the command have come and gone, so whatever is still expected
    // never appeared.
    gModals->CheckAllCame(what);
  }

  void Settle(int ms = 300) { QTest::qWait(ms); }

  void MainWindow() {
    WaitFor([this] { return main_->StatusPanel(1)->text().contains(QLatin1String("COM1")); }, "working channel");
    Settle();
    Save(main_, QStringLiteral("main-window"));
  }

  // The popup is a separate top-level window, so grabbing the main window misses it. The menu is
  // grabbed on its own and drawn onto the picture at its position, mapped into main window
  // coordinates.
  void MenuPicture(const char* buttonName, const QString& picture) {
    auto* button = main_->findChild<QToolButton*>(QLatin1String(buttonName));
    if (!button || !button->menu()) return Fail(QStringLiteral("no menu ") + QLatin1String(buttonName));
    QMenu* menu = button->menu();
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    Settle();
    QPixmap picture_ = main_->grab();
    QPainter painter(&picture_);
    QPoint at = main_->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0)));
    const QPixmap items = menu->grab();
    // A menu longer than the window is drawn from the window's top.
    if (at.y() + items.height() > picture_.height()) at.setY(std::max(0, picture_.height() - items.height()));
    painter.drawPixmap(at, items);
    painter.end();
    menu->hide();
    Save(picture_, picture);
  }

  void Menus() {
    MenuPicture("ButtonCanal", QStringLiteral("main-menu-kanal"));
    MenuPicture("ButtonPort", QStringLiteral("main-menu-port"));
  }

  void SmallDialogs() {
    // A silent address: the number dialog, then the no-answer message.
    AnswerNumber(QStringLiteral("9"), QStringLiteral("address-dialog"));
    PictureAndClose(QStringLiteral("TVideoMessage"), QStringLiteral("message-error"));
    Trigger(Item(TCommand::SetSensor), QStringLiteral("Задать датчик 9"));

    PictureAndClose(QStringLiteral("TGetPortNum"), QStringLiteral("port-number-dialog"));
    Trigger(PortItem("ItemWorkPort"), QStringLiteral("Рабочий порт"));
    PictureAndClose(QStringLiteral("TGetSpeed"), QStringLiteral("speed-dialog"));
    Trigger(PortItem("ItemPortSpeed"), QStringLiteral("Скорость передачи"));

    PictureAndClose(QStringLiteral("TVideoKV_About"), QStringLiteral("about"));
    // Clicked directly instead of through Trigger, so the unmet expectations are checked by hand.
    if (auto* about = main_->findChild<QToolButton*>(QStringLiteral("MInfoKV"))) about->click();
    gModals->CheckAllCame(QStringLiteral("Инфо"));
  }

  void ShowPage(const char* pageName, const QString& picture) {
    QTabWidget* pages = main_->Pages();
    QWidget* page = pages->findChild<QWidget*>(QLatin1String(pageName));
    // The page must be one of the tabs themselves, not just some descendant of the tab widget.
    if (!page || pages->indexOf(page) < 0) return Fail(QStringLiteral("no page ") + QLatin1String(pageName));
    pages->setCurrentWidget(page);
    Settle(700);  // a read or two under way
    Save(main_, picture);
  }

  // Lists the one device at `address` and reads it until its serial number shows.
  bool ReadDevice(const QString& address, const QString& serial) {
    Trigger(Item(TCommand::DeleteAllSensors), QStringLiteral("Удалить все датчики"));
    AnswerNumber(address);
    Trigger(Item(TCommand::SetSensor), QStringLiteral("Задать датчик ") + address);
    main_->DataButtonClick();
    return WaitFor([this, serial] {
      auto* label = main_->findChild<QLabel*>(QStringLiteral("LabelSN"));
      return label && label->text() == serial;
    }, QStringLiteral("reading of ") + address);
  }

  void LivePages() {
    if (ReadDevice(QStringLiteral("1"), QStringLiteral("12345"))) {
      Trigger(Item(TCommand::FixData), QStringLiteral("Фиксация данных"));
      ShowPage("TabSheetPhase", QStringLiteral("live-phases"));
      ShowPage("TabSheetEnergy", QStringLiteral("live-energy"));
      ShowPage("TabSheetFixData", QStringLiteral("live-fixed"));
      ShowPage("TabSheetStatus", QStringLiteral("live-status"));
      ShowPage("TabSheetNetC", QStringLiteral("live-network"));
      ShowPage("TS048", QStringLiteral("live-other"));
      // The statistics while the line is busy.
      PictureAndClose(QStringLiteral("fmPortStat"), QStringLiteral("port-monitor"), 1500);
      Trigger(Item(TCommand::ButtonMonitor), QStringLiteral("Монитор"));
    }
    // Reading of device 1 stops before device 2 is listed.
    main_->StopReading(true);
    if (ReadDevice(QStringLiteral("2"), QStringLiteral("128163"))) {
      ShowPage("TabSheetTU", QStringLiteral("live-indicators"));
      ShowPage("TabSheetActSt", QStringLiteral("live-setpoints"));
      ShowPage("Phase24TabSheet", QStringLiteral("live-precise"));
    }
    main_->DataButtonClick();  // stops
    main_->Pages()->setCurrentIndex(0);
    Trigger(Item(TCommand::DeleteAllSensors), QStringLiteral("Удалить все датчики"));
  }

  void DeviceInformation() {
    AnswerNumber(QStringLiteral("1"));
    // Every Trigger below needs two queued answers: the address, then the window to picture.
    PictureAndClose(QStringLiteral("fmDeviceType"), QStringLiteral("device-type-transducer"));
    Trigger(Item(TCommand::DeviceType), QStringLiteral("Тип устройства 1"));
    AnswerNumber(QStringLiteral("11"));
    PictureAndClose(QStringLiteral("fmDeviceType"), QStringLiteral("device-type-module"));
    Trigger(Item(TCommand::DeviceType), QStringLiteral("Тип устройства 11"));
  }

  // The tariff schedule of the variant 0x18 transducer, read and expanded.
  void Tariffs() {
    AnswerNumber(QStringLiteral("2"));
    // This act blocks inside the modal window until the tree is filled, then pictures and rejects
    // it. Because the window closes within the act, Poll clears the guard at once.
    gModals->Expect(QStringLiteral("fmSetTariff"), [](QWidget* w) {
      auto* refresh = Child<QAbstractButton>(w, "RefreshButton");
      auto* tree = Child<QTreeWidget>(w, "TreeView1");
      // A missing control is already recorded by Child; the window is just rejected.
      if (!refresh || !tree) return Reject(w);
      refresh->click();
      WaitFor([=] { return refresh->isEnabled() && tree->topLevelItemCount() > 0; }, QStringLiteral("tariff tree"));
      tree->expandAll();
      QTest::qWait(300);
      Save(w, QStringLiteral("tariffs"));
      Reject(w);
    });
    Trigger(Item(TCommand::Tariffs), QStringLiteral("Настройка тарифов"));
  }

  void ToolWindows() {
    PictureAndClose(QStringLiteral("fmmDllConfig"), QStringLiteral("dll-config"));
    Trigger(Item(TCommand::DllConfig), QStringLiteral("Параметры IO"));

    // `before` double-clicks the first server before the picture is scheduled, and only if the
    // list has an entry.
    PictureAndClose(QStringLiteral("fmServerNT"), QStringLiteral("server-select"), 300, [](QWidget* w) {
      auto* list = Child<QListWidget>(w, "ListServer");
      if (list && list->count() > 0) emit list->itemDoubleClicked(list->item(0));
    });
    Trigger(Item(TCommand::NetClientConfig), QStringLiteral("Сетевой клиент"));

    PictureAndClose(QStringLiteral("fmUsedComPort"), QStringLiteral("used-ports"), 300, [](QWidget* w) {
      if (auto* port = Child<QComboBox>(w, "PortMapCom")) port->setCurrentIndex(0);
    });
    Trigger(PortItem("ItemUsedPorts"), QStringLiteral("Используемые COM порты"));
  }

  void Search() {
    gModals->Expect(QStringLiteral("fmFindDevice"), [](QWidget* w) {
      if (auto* box = Child<QCheckBox>(w, "SelectCanalCOM")) box->setChecked(true);
      if (auto* box = Child<QCheckBox>(w, "SelectCanalNET")) box->setChecked(false);
      if (auto* box = Child<QCheckBox>(w, "LongFindCheckBox")) box->setChecked(false);
      if (auto* box = Child<QCheckBox>(w, "FirstFindCheckBox")) box->setChecked(false);
      // The search runs inside the click; the window keeps serving its events.
      if (auto* find = Child<QAbstractButton>(w, "FindButton")) find->click();
      QTest::qWait(300);
      Save(w, QStringLiteral("find-devices"));
      Reject(w);
    });
    Trigger(Item(TCommand::FindDevices), QStringLiteral("Поиск устройств"));
    // The search leaves the main window to settle again; the next sections wait until status panel
    // 1 names COM1.
    WaitFor([this] { return main_->StatusPanel(1)->text().contains(QLatin1String("COM1")); }, "working channel again");
  }

  void LineTests() {
    // The channel test finds the single transducer of line 2.
    gModals->Expect(QStringLiteral("fmTestCanal"), [](QWidget* w) {
      for (int speed : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) {
        const QString name = QStringLiteral("CheckSpeed%1").arg(speed);
        // Checkboxes missing for a speed are skipped without a failure, since findChild is used
        // here instead of Child. Of those found, only 9600 and 19200 are checked.
        if (auto* box = w->findChild<QCheckBox*>(name)) box->setChecked(speed == 9600 || speed == 19200);
      }
      if (auto* cycles = Child<QSpinBox>(w, "CycleValue")) cycles->setValue(1);
      if (auto* packets = Child<QSpinBox>(w, "PacketValue")) packets->setValue(2);
      if (auto* run = Child<QAbstractButton>(w, "ButtonRun")) run->click();  // returns when the test has ended
      QTest::qWait(300);
      Save(w, QStringLiteral("channel-test"));
      Reject(w);
    });
    Trigger(Item(TCommand::ChannelTest), QStringLiteral("Тестирование"));

    Trigger(Item(TCommand::Ping), QStringLiteral("Ping"));
    // Ping opens a window that is looked up among top-level windows only after Trigger has
    // returned.
    QWidget* ping = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("fmmPing") && w->isVisible()) ping = w;
    if (!ping) return Fail(QStringLiteral("the Ping window did not open"));
    Settle();
    Save(ping, QStringLiteral("ping"));
    ping->close();
  }

  // A window of a command that asks the device address first.
  void DeviceWindow(TCommand command, const QString& address, const char* objectName, const QString& picture,
                    int delayMs = 1500) {
    // The lambda captures by reference, which is valid because PictureWindow calls it before
    // returning.
    PictureWindow(QLatin1String(objectName), picture, [&] {
      AnswerNumber(address);
      Trigger(Item(command), CommandName(command) + QLatin1Char(' ') + address);
    }, delayMs);
  }

  void DeviceSettings() {
    DeviceWindow(TCommand::SensorConfig, QStringLiteral("1"), "fmSensorConfig", QStringLiteral("sensor-config"));
    DeviceWindow(TCommand::ButtonTU, QStringLiteral("1"), "fmSetTU", QStringLiteral("telecontrol"));
    DeviceWindow(TCommand::ButtonSetpoints, QStringLiteral("1"), "fmUstavki", QStringLiteral("setpoints"));
  }

  void JournalsAndCurves() {
    DeviceWindow(TCommand::Journals, QStringLiteral("1"), "TfmMagView", QStringLiteral("journals"));
    DeviceWindow(TCommand::CurveView, QStringLiteral("1"), "fmCurve", QStringLiteral("curve-window"));
    DeviceWindow(TCommand::AveragedData, QStringLiteral("1"), "fmDataLog", QStringLiteral("averaged-data"));
  }

  // One module of each kind the demonstration line has, at 10 (Hex) and up.
  void Modules() {
    // The addresses are the text typed into the number dialog, following the 10 (Hex) numbering
    // above.
    DeviceWindow(TCommand::RK3741, QStringLiteral("10"), "fmRK3741", QStringLiteral("module-rk3741"));
    DeviceWindow(TCommand::RK3742, QStringLiteral("11"), "fmRK3742", QStringLiteral("module-rk3742"));
    DeviceWindow(TCommand::RK3747, QStringLiteral("12"), "fmRK3747", QStringLiteral("module-rk3747"));
    DeviceWindow(TCommand::RK3750, QStringLiteral("13"), "fmRK3750", QStringLiteral("module-rk3750"));
    DeviceWindow(TCommand::RK3751, QStringLiteral("14"), "fmRK3751", QStringLiteral("module-rk3751"));
  }

  void Production() {
    DeviceWindow(TCommand::Coefficients, QStringLiteral("1"), "fmK", QStringLiteral("coefficients"));
    DeviceWindow(TCommand::CalibrateRTC, QStringLiteral("1"), "fmCalibratorRTC", QStringLiteral("calibrate-rtc"));
  }

  // The main window's items that open nothing in this build: chapter 3 marks
  // them "в этой версии недоступно".
  void UnavailableItems() {
    // Prints the disabled "Item" actions to standard output without counting them as failures. An
    // action named ItemPing with text Ping is printed as "Ping (Ping)".
    main_->RefreshCommandStates();
    QStringList items;
    for (QAction* action : main_->findChildren<QAction*>())
      if (action->objectName().startsWith(QLatin1String("Item")) && !action->isEnabled())
        items << action->objectName().mid(4) + QStringLiteral(" (") + action->text() + QLatin1Char(')');
    items.sort();
    std::printf("unavailable items: %s\n", items.isEmpty() ? "none" : qPrintable(items.join(QStringLiteral(", "))));
  }

  void End() {
    // Closing the main window asks a yes/no question, which is answered yes so that the program
    // ends.
    gModals->Expect(QStringLiteral("TYesNo"), [](QWidget* w) {
      if (auto* yes = Child<QAbstractButton>(w, "ButtonYes")) yes->click();
    });
    main_->close();
  }

  TfmMain* main_;
};

}  // namespace

int main(int argc, char** argv) {
  TMorvellApplication app(argc, argv);
  // The application object is built first and the argument checked after, with exit code 2 for a
  // missing folder.
  if (argc < 2) {
    std::fputs("usage: manual_screenshots OUTPUT_FOLDER\n", stderr);
    return 2;
  }
  gOutput = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(gOutput);
  // Windows are registered before RunProgram, which looks up the main window among them.
  RegisterProgramWindows(Windows());

  // The driver lives on main's stack for the whole run; gModals is cleared as soon as RunProgram
  // returns.
  TModalDriver modals;
  gModals = &modals;
  // Whatever happens, the run ends.
  QTimer::singleShot(300000, [] {
    std::fputs("manual_screenshots: gave up after five minutes\n", stderr);
    std::_Exit(3);
  });
  // A zero-delay timer fires only once RunProgram's event loop is running, so by then the main
  // window can be found.
  QTimer::singleShot(0, [] {
    auto* main = Windows().Find<TfmMain>(QStringLiteral("TfmMain"));
    if (!main) {
      Fail(QStringLiteral("no main window"));
      QApplication::exit(1);
      return;
    }
    // The whole tour runs inside this one timer callback. Modal windows and waits are carried by
    // nested event loops.
    TScreenshots(main).Run();
  });
  const int code = RunProgram(app, Windows());
  gModals = nullptr;
  // Recorded failures give exit code 1 even when the program itself ended normally.
  if (!gFailures.isEmpty()) return 1;
  return code;
}
