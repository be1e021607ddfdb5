// The analog input window offscreen against the simulated line, driven
// through its real widgets: the reading cycle (data text, mode label with
// the range exceeded, lamps), the mode change and its return to the
// confirmed mode, calibration by software version, the table written and
// read back, a block that differs, the checks before anything is sent, and
// the table file (saved, loaded, too short, without the mark).
#include "adcdisplay.h"
#include "childcontrol.h"
#include "controlclicks.h"
#include "core/appstate.h"
#include "core/fixedpause.h"
#include "core/messages.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "librarypauses.h"
#include "modalhelper.h"
#include "modules/modulelamp.h"
#include "modules/rk3750/fmmrk3750.h"
#include "modules/rules/statuslamps.h"
#include "rk3750seed.h"
#include "rk3750texts.h"
#include "sim_line.h"
#include "tablefile.h"
#include "thermotable.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using namespace morvell;
using namespace morvell::rk3750test;
using morvell::sim::testing::SimLine;
using morvell::testing::Child;
using morvell::testing::Click;
using morvell::testing::Enabled;
using morvell::testing::Text;
using morvell::testing::WhenTrue;
namespace texts = morvell::rk3750::texts;

namespace {

// COM port number used both by the simulated line and by comOpenDevice in init, so the window's
// channel talks to the simulation.
constexpr int kPort = 19;

// Maps a named lamp label to its look, which the tests compare against modules::kLookOn, kLookOff,
// kLookNotice and kLookError.
int Look(QWidget* w, const char* name) { return LookOf(Child<QLabel>(w, name)); }
QTableWidget* Grid(QWidget* w) { return Child<QTableWidget>(w, "GridTable"); }

// The directory is created first because saving into a missing directory fails; the screenshot
// goes to MORVELL_TEST_ARTEFACTS under the given file name.
void Grab(QWidget* w, const char* file) {
  QDir().mkpath(QStringLiteral(MORVELL_TEST_ARTEFACTS));
  w->grab().save(QStringLiteral(MORVELL_TEST_ARTEFACTS "/") + QLatin1String(file));
}

// Types `text` into the cell of entry i, and reads it back.
void SetCell(QWidget* w, int entry, const QString& text) {
  // Entry index to grid cell: row is entry / kColumns, column is entry % kColumns.
  auto* grid = Grid(w);
  const int row = entry / rk3750::kColumns, column = entry % rk3750::kColumns;
  // After ButtonTableNew the cells may have no item at all, so one is created before its text is
  // set.
  if (!grid->item(row, column)) grid->setItem(row, column, new QTableWidgetItem);
  grid->item(row, column)->setText(text);
}
// Returns an empty string for a cell with no item, which is how an emptied grid reads.
QString Cell(QWidget* w, int entry) {
  const auto* item = Grid(w)->item(entry / rk3750::kColumns, entry % rk3750::kColumns);
  return item ? item->text() : QString();
}

// A table the tests type: every entry different, within the range.
int Typed(int entry) { return entry * 250 - 31000; }

}  // namespace

// Each test opens the module window modally through ShowModule; WhenModalShown callbacks drive it
// and set flags that are checked after ShowModule returns, once a callback has rejected the
// dialog.
class Rk3750WindowTest : public QObject {
  Q_OBJECT

 private:
  // Holds the redirected QSettings and the table files written by the file test; it lives as long
  // as the fixture, so it is shared by all tests.
  QTemporaryDir dir_;
  // Records every message the window shows and hands out queued answers in order: text, file paths
  // and confirm replies.
  TScriptedMessageService service_;
  std::optional<TMessageServiceScope> scope_;
  // Rebuilt in init and destroyed in cleanup, so every test starts from the seeded module state
  // with an empty request log.
  std::optional<SimLine> sim_;
  // Pauses the code under test asks for are recorded here instead of slept, which lets modeChange
  // check the 4000 ms waits.
  std::optional<TRecordedPauses> pauses_;
  std::optional<morvell::testing::TLibraryPauses> libraryPauses_;
  int32_t channel_ = IO4710_NO_CHANNEL;

  // Valid only between init and cleanup, while sim_ holds a value.
  SimLine& Sim() { return *sim_; }
  // Command codes sent to one address, in the order the simulation logged them.
  std::vector<int> Commands(int address) {
    std::vector<int> codes;
    for (const auto& r : Sim().requests())
      if (r.address == address) codes.push_back(r.command);
    return codes;
  }
  // The table writes (command 123) to `address`: parameter byte 0 of each.
  std::vector<int> TableWrites(int address) {
    std::vector<int> blocks;
    for (const auto& r : Sim().requests())
      if (r.address == address && r.command == 123) blocks.push_back(r.params[0]);
    return blocks;
  }
  // The module's own text listing, each line ending in a newline, searched with find by the tests.
  std::string Listing(int address) {
    std::string text;
    Sim().withModule(address, [&](morvell::sim::modules::Module& m) {
      for (const auto& l : m.show()) text += l + "\n";
    });
    return text;
  }
  // Types the table of Typed() with a start, step and name into the editor.
  static void TypeTable(QWidget* w, int step, const QString& name) {
    // ButtonTableNew comes first, so the typed values land on an empty grid; the start is always
    // -5.
    Click(w, "ButtonTableNew");
    for (int i = 0; i < rk3750::kEntries; ++i) SetCell(w, i, QString::number(Typed(i)));
    Child<QSpinBox>(w, "EditStart")->setValue(-5);
    Child<QSpinBox>(w, "EditStep")->setValue(step);
    Child<QLineEdit>(w, "EditName")->setText(name);
  }
  // A table read or write disables both read buttons (checked after ButtonEditorWrite), so both
  // enabled again means the operation has finished.
  static bool TableIdle(QWidget* w) { return Enabled(w, "ButtonTableRead") && Enabled(w, "ButtonRead"); }

 private slots:
  // Redirects QSettings to the temporary directory and sets SleepRead to 40; the simulated line is
  // created on kPort before the channel is opened on it.
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    settings::SleepRead.Write(40);
    service_.Clear();
    scope_.emplace(service_);
    pauses_.emplace();
    libraryPauses_.emplace();
    sim_.emplace(Rk3750Seed(), morvell::sim::testing::SimLineOptions{.comPort = kPort});
    channel_ = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel_ != IO4710_NO_CHANNEL);
  }
  // Tears down in reverse order, closing the channel before the simulation goes, and turns
  // production mode off again, since tableWrittenAndReadBack turns it on.
  void cleanup() {
    comCloseDevice(channel_);
    sim_.reset();
    libraryPauses_.reset();
    pauses_.reset();
    scope_.reset();
    SetProductionMode(false);
  }

  void readingShowsModeValueAndLamps() {
    TfmRK3750 window;
    bool shown = false, exceeded = false, stopped = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      QVERIFY(Child<QRadioButton>(w, "RadioMode33")->isChecked());
      QVERIFY(!Enabled(w, "EditFilter") && !Enabled(w, "ButtonPassword"));  // software 6
      QVERIFY(!Enabled(w, "ButtonReset") && Enabled(w, "ButtonRestart"));
      Click(w, "ButtonRead");
      WhenTrue([w] { return !Text(w, "LabelData").isEmpty(); }, [&, w] {
        // First reading on kOld: temperature +123.4 °C, lamp 12 on, lamp 0 notice, mode lamp off,
        // Reset enabled and Restart disabled while reading.
        shown = Text(w, "LabelData") == Utf8(texts::kTemperature) + "    +123.4" + Utf8(texts::kCelsius) &&
                Look(w, "StatusLamp12") == modules::kLookOn && Look(w, "StatusLamp0") == modules::kLookNotice &&
                Look(w, "LampMode") == modules::kLookOff && Enabled(w, "ButtonReset") && !Enabled(w, "ButtonRestart");
        std::string error;
        // Switching the simulated device to exceeded with status2 0x10 mid-cycle must turn the
        // mode label red with the exceeded text, lamp 7 to error and lamp 12 off.
        Sim().line().configureDevice(kOld, "exceeded", "on", error);
        Sim().line().configureDevice(kOld, "status2", "0x10", error);
        WhenTrue([w] { return Text(w, "LabelMode").contains(Utf8(texts::kExceeded)); }, [&, w] {
          exceeded = Text(w, "LabelMode").contains(QStringLiteral("color:red")) &&
                     Text(w, "LabelMode").contains(Utf8(rk3750::ModeLabel(33))) &&
                     Look(w, "StatusLamp7") == modules::kLookError && Look(w, "StatusLamp12") == modules::kLookOff;
          Grab(w, "module-rk3750.png");
          Click(w, "ButtonRead");  // stop
          WhenTrue([&] { return !window.Reading(); }, [&, w] {
            // After stopping, the data text is cleared, the mode radio is unchecked, lamp 7 is off
            // and Restart is enabled again.
            stopped = Text(w, "LabelData").isEmpty() && !Child<QRadioButton>(w, "RadioMode33")->isChecked() &&
                      Look(w, "StatusLamp7") == modules::kLookOff && Enabled(w, "ButtonRestart");
            static_cast<QDialog*>(w)->reject();
          });
        });
      });
    });
    QVERIFY(window.ShowModule(channel_, kOld));
    QVERIFY(window.windowTitle().startsWith(Utf8(texts::kCaptionPrefix) + Utf8(texts::kSeries) + "3750"));
    QVERIFY(window.windowTitle().endsWith(Utf8(texts::kCaptionSerial) + "3750"));
    QVERIFY(shown);
    QVERIFY(exceeded);
    QVERIFY(stopped);
    QCOMPARE(service_.MessageTexts(), QStringList{});
  }

  void modeChangeReturnsToTheConfirmedMode() {
    TfmRK3750 window;
    // The injected fault makes the module keep a different configuration from the one written, so
    // the first change to mode 16 does not match what the module reports.
    Sim().injectFault(kNew, "alter-write field=config");
    bool returned = false, taken = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      QVERIFY(Child<QRadioButton>(w, "RadioMode1")->isChecked());
      // 5.9 is typed into the filter; the module listing later shows filter 5.
      Child<QLineEdit>(w, "EditFilter")->setText("5.9");
      QTest::mouseClick(Child<QRadioButton>(w, "RadioMode16"), Qt::LeftButton);
      // While a mode change runs, the mode group, reading and calibration start are all disabled.
      QVERIFY(!Enabled(w, "GroupMode") && !Enabled(w, "ButtonRead") && !Enabled(w, "ButtonCalibrationStart"));
      WhenTrue([w] { return Enabled(w, "GroupMode"); }, [&, w] {
        returned = Child<QRadioButton>(w, "RadioMode1")->isChecked();
        // The second click must be taken: only one mismatch message is expected, and mode 16 ends
        // up checked.
        QTest::mouseClick(Child<QRadioButton>(w, "RadioMode16"), Qt::LeftButton);
        WhenTrue([w] { return Enabled(w, "GroupMode"); }, [&, w] {
          taken = Child<QRadioButton>(w, "RadioMode16")->isChecked();
          static_cast<QDialog*>(w)->reject();
        });
      });
    });
    QVERIFY(window.ShowModule(channel_, kNew));
    QVERIFY(returned);
    QVERIFY(taken);
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(texts::kModeMismatch)});
    QVERIFY(Listing(kNew).find("mode 16 filter 5 ") != std::string::npos);  // the filter truncated
    // Two 4000 ms pauses are recorded over the two mode changes.
    QCOMPARE(pauses_->Pauses(), (std::vector<int>{4000, 4000}));          // recorded, not slept
  }

  void calibrationBySoftwareVersion() {
    struct Case {
      int address;
      bool asks;
    } cases[] = {{kOld, false}, {kNew, true}};
    for (const Case& c : cases) {
      service_.Clear();
      Sim().clearRequests();
      // Only the newer module asks for a password, so only its case queues kPassword as the
      // answer.
      if (c.asks) service_.Answer(QString::number(kPassword));
      TfmRK3750 window;
      morvell::testing::WhenModalShown([&](QWidget* w) {
        Child<QRadioButton>(w, "RadioExternalGain")->setChecked(true);
        Click(w, "ButtonCalibrationStart");
        WhenTrue([w] { return Enabled(w, "ButtonCalibrationStart"); }, [w] { static_cast<QDialog*>(w)->reject(); });
      });
      QVERIFY(window.ShowModule(channel_, c.address));
      QCOMPARE(service_.Count(TShownKind::AskText), c.asks ? 1 : 0);
      TAdcData d{};
      // Reading the module data back shows whether the calibration write was taken: bit 0x80 of
      // byte 2 is the external gain run.
      QCOMPARE(rkGet3750Data(channel_, c.address, d.data()), 1);  // after the write was taken
      QCOMPARE(d[2] & 0x80, 0x80);                                 // external gain calibration runs
      std::optional<morvell::sim::LoggedRequest> run;
      // Keeps the last command-120 request to this address; it must carry 2 in its first parameter
      // and not be refused.
      for (const auto& r : Sim().requests())
        if (r.address == c.address && r.command == 120) run = r;
      QVERIFY(run);
      QCOMPARE(int(run->params[0]), 2);
      QCOMPARE(run->refusedBy, 0);
      const auto codes = Commands(c.address);
      QCOMPARE(std::count(codes.begin(), codes.end(), 6) > 0, c.asks);  // the password behind 0x05
    }
  }

  void tableWrittenAndReadBack() {
    SetProductionMode(true);
    TfmRK3750 window;
    bool written = false, readBack = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      TypeTable(w, 10, QStringLiteral("K1"));
      SetCell(w, 7, QString());  // an empty cell counts as 32767
      Click(w, "ButtonEditorWrite");
      QVERIFY(!Enabled(w, "ButtonTableRead") && !Enabled(w, "ButtonRead") && !Enabled(w, "ButtonCalibrationStop"));
      WhenTrue([w] { return TableIdle(w); }, [&, w] {
        // A finished write leaves the editor visible, the pass label and the progress bar at 64,
        // and the result label OK.
        written = Child<QWidget>(w, "GroupEditor")->isVisible() && Text(w, "LabelPass") == "64" &&
                  Text(w, "LabelResult") == Utf8(texts::kOk) && Child<QProgressBar>(w, "ProgressTable")->value() == 64;
        Click(w, "ButtonTableNew");  // empties the grid
        Click(w, "ButtonTableRead");
        WhenTrue([w] { return TableIdle(w); }, [&, w] {
          readBack = Child<QSpinBox>(w, "EditStart")->value() == -5 && Child<QSpinBox>(w, "EditStep")->value() == 10 &&
                     Child<QLineEdit>(w, "EditName")->text() == "K1";
          for (int i = 0; i < rk3750::kEntries; ++i) {
            // Entry 7 was left empty and is written as kEmptyCell; the others as typed.
            const int typed = i == 7 ? rk3750::kEmptyCell : Typed(i);
            // What comes back is the typed value passed through the device code and back, so the
            // grid is compared with that rounded value, not with the typed one.
            const int expected = rk3750::MicrovoltsOfCode(*rk3750::CodeOfMicrovolts(typed));
            if (Cell(w, i) != QString::number(expected)) readBack = false;
          }
          Grab(w, "module-rk3750-table.png");
          static_cast<QDialog*>(w)->reject();
        });
      });
    });
    QVERIFY(window.ShowModule(channel_, kNew));
    QVERIFY(written);
    QVERIFY(readBack);
    QCOMPARE(service_.MessageTexts(), QStringList{});
    const std::string listing = Listing(kNew);
    // Production mode makes the module mark the table as closed by the maker; QVERIFY2 prints the
    // whole listing if the line is missing.
    QVERIFY2(listing.find("table: name \"K1\" start -5 step 10, closed by the maker") != std::string::npos, listing.c_str());
    TAdcData d{};
    QCOMPARE(rkGet3750Data(channel_, kNew, d.data()), 1);
    QCOMPARE(d[2] & 0x10, 0);  // the maker's table
  }

  void differingBlockStopsTheWrite() {
    TfmRK3750 window;
    // From the sixth table write on, the module stores a different block, so the check after block
    // 5 fails.
    Sim().injectFault(kNew, "alter-write field=table cmd=123 after=5");
    bool stopped = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      TypeTable(w, 1, QStringLiteral("K"));
      Click(w, "ButtonEditorWrite");
      WhenTrue([w] { return TableIdle(w); }, [&, w] {
        // The pass label stops at 5 and the result label shows the error text.
        stopped = Text(w, "LabelPass") == "5" && Text(w, "LabelResult") == Utf8(texts::kError);
        static_cast<QDialog*>(w)->reject();
      });
    });
    QVERIFY(window.ShowModule(channel_, kNew));
    QVERIFY(stopped);
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(texts::kBlockMismatch)});
    // Blocks 0 to 5 were sent and nothing after them.
    QCOMPARE(TableWrites(kNew), (std::vector<int>{0, 1, 2, 3, 4, 5}));  // no information block
    const auto codes = Commands(kNew);
    QVERIFY(std::count(codes.begin(), codes.end(), 124) == 0);  // no table end
  }

  void checksRefuseBeforeAnythingIsSent() {
    struct Case {
      int step;
      QString name;
      // Entry 26 (4 * 6 + 2) is set to 32768, one above the 32767 an empty cell stands for.
      int badEntry;  // -1: none
      QString message;
    } cases[] = {
        {1, QStringLiteral("ABCDEF"), -1, Utf8(texts::kNameTooLong)},
        {1, Utf8(texts::kNoName), -1, Utf8(texts::kEnterName)},
        {1, QString(), -1, Utf8(texts::kEnterName)},
        {0, QStringLiteral("K"), -1, Utf8(texts::kBadStep)},
        {1, QStringLiteral("K"), 4 * 6 + 2, Utf8(texts::kCellOutOfRange).arg(7).arg(3)},
    };
    TfmRK3750 window;
    QStringList shown;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      for (const Case& c : cases) {
        TypeTable(w, c.step, c.name);
        // TypeTable rewrites every cell, so the bad value of one case does not carry into the
        // next.
        if (c.badEntry >= 0) SetCell(w, c.badEntry, QStringLiteral("32768"));
        Click(w, "ButtonEditorWrite");
        Click(w, "ButtonEditorSave");  // the same checks before a file is asked for
      }
      static_cast<QDialog*>(w)->reject();
    });
    QVERIFY(window.ShowModule(channel_, kNew));
    // Write and save refuse with the same message, so each case appears twice in the expected
    // list.
    for (const Case& c : cases) shown << c.message << c.message;
    QCOMPARE(service_.MessageTexts(), shown);
    // No case sends a single table block, and no save dialog is opened.
    QVERIFY(TableWrites(kNew).empty());
    QCOMPARE(service_.Count(TShownKind::SaveFile), 0);
  }

  void tableFileSavedLoadedAndChecked() {
    const QString path = dir_.filePath(QStringLiteral("k1.tbl"));
    const QString shortPath = dir_.filePath(QStringLiteral("short.tbl"));
    const QString unmarked = dir_.filePath(QStringLiteral("unmarked.tbl"));
    TfmRK3750 window;
    bool saved = false, kept = false, loaded = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      TypeTable(w, 7, QStringLiteral("T2"));
      service_.Answer(path);
      Click(w, "ButtonEditorSave");
      QFile file(path);
      // The save runs inside the click, so the file can be checked at once; it must be exactly
      // kFileSize bytes.
      saved = file.open(QIODevice::ReadOnly) && file.size() == static_cast<qint64>(rk3750::kFileSize);
      QByteArray bytes = file.readAll();
      QFile shortFile(shortPath);
      shortFile.open(QIODevice::WriteOnly);
      // 523 bytes, fewer than a full file, make the short copy that the loader rejects with
      // kFileReadFailed.
      shortFile.write(bytes.left(523));
      shortFile.close();
      // Byte 0 is zeroed so the file no longer carries the mark, and the load then asks for
      // confirmation.
      bytes[0] = 0;
      bytes[12] = 1;  // entry 0 becomes another number
      bytes[13] = 0;
      QFile other(unmarked);
      other.open(QIODevice::WriteOnly);
      other.write(bytes);
      other.close();

      Click(w, "ButtonTableNew");
      // Answers are used in order: the short path for the first load, then the unmarked path and a
      // No for the second.
      service_.Answer(shortPath);
      Click(w, "ButtonEditorLoad");
      service_.Answer(unmarked);
      service_.Answer(false);  // not the mark: No keeps the grid
      Click(w, "ButtonEditorLoad");
      // A refused load leaves the emptied grid and name untouched.
      kept = Cell(w, 0).isEmpty() && Child<QLineEdit>(w, "EditName")->text().isEmpty();
      service_.Answer(path);
      // Leaving the editor and loading from the table group must show the editor again with the
      // file's contents.
      Click(w, "ButtonEditorExit");
      Click(w, "ButtonTableLoad");  // the table group's load shows the editor
      loaded = Child<QWidget>(w, "GroupEditor")->isVisible() && Child<QSpinBox>(w, "EditStep")->value() == 7 &&
               Child<QSpinBox>(w, "EditStart")->value() == -5 && Child<QLineEdit>(w, "EditName")->text() == "T2";
      for (int i = 0; i < rk3750::kEntries; ++i)
        if (Cell(w, i) != QString::number(Typed(i))) loaded = false;  // as typed, not converted
      static_cast<QDialog*>(w)->reject();
    });
    QVERIFY(window.ShowModule(channel_, kNew));
    QVERIFY(saved);
    QVERIFY(kept);
    QVERIFY(loaded);
    // Only the short file produces a message, and only the unmarked file asks for confirmation;
    // loading and saving send nothing to the module.
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(texts::kFileReadFailed)});
    QCOMPARE(service_.Count(TShownKind::Confirm), 1);
    QVERIFY(TableWrites(kNew).empty());
  }
};

QTEST_MAIN(Rk3750WindowTest)
#include "tst_rk3750.moc"
