/*
 * Builds the measurement tab pages into the given QTabWidget and paints read results onto them.
 * Construction empties the tab widget, gives each page a grid layout, and registers every value
 * label in labels_ and every lamp in lamps_ under its object name. After that, every widget is
 * found only through these names. Draw turns a TReadResult into a TPageView through
 * MeasurementPageView. Apply then sets texts, lamps, visibility, the indicator panel and the
 * setpoint boxes by name, and warns once for each name no widget carries.
 */
#include "live/measurementpages.h"

#include "core/displayformat.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "live/livetexts.h"
#include "live/tutclog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QVariant>

#include <cmath>

namespace morvell {
namespace {

using namespace livetexts;

// Green for kLampInfoOn, red for kLampErrorOn, amber for kLampStateOn; any other value is drawn
// grey.
QString LampStyle(int picture) {
  const char* colour = picture == kLampInfoOn    ? "#20a020"
                       : picture == kLampErrorOn ? "#e02020"
                       : picture == kLampStateOn ? "#f0c000"
                                                 : "#c8c8c8";
  return QStringLiteral("QLabel { background: %1; border: 1px solid #606060; border-radius: 6px; }")
      .arg(QLatin1String(colour));
}

}  // namespace

TMeasurementPages::TMeasurementPages(QTabWidget* pages) : pages_(pages) {
  // removeTab only detaches a tab, so each widget is deleted here to rebuild the pages from
  // nothing.
  while (pages_->count() > 0) {
    QWidget* w = pages_->widget(0);
    pages_->removeTab(0);
    delete w;
  }
  BuildPhases();
  BuildEnergy();
  BuildFixed();
  BuildIndicators();
  BuildSetpoints();
  BuildStatus();
  BuildNetwork();
  BuildOther();
  BuildPrecise();
  pages_->setCurrentIndex(0);
  // Starts every page blank, with all lamps off.
  Clear();
}

// Every page gets its QGridLayout here; Value, Lamp and the Build methods cast page->layout() to
// QGridLayout and depend on it. A null hint (BuildOther, BuildPrecise) leaves the tab without a
// tooltip.
QWidget* TMeasurementPages::AddPage(const char* name, const char* caption, const char* hint) {
  auto* page = new QWidget(pages_);
  page->setObjectName(QLatin1String(name));
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  const int index = pages_->addTab(page, Utf8(caption));
  if (hint) pages_->setTabToolTip(index, Utf8(hint));
  return page;
}

// findChild searches all descendants, so page names must differ from every other widget's object
// name.
QWidget* TMeasurementPages::Page(const char* name) const {
  return pages_->findChild<QWidget*>(QLatin1String(name));
}

bool TMeasurementPages::PreciseShown() const {
  // Checks for a null current widget first, because Page can return null as well and two nulls
  // would compare equal.
  return pages_->currentWidget() != nullptr && pages_->currentWidget() == Page("Phase24TabSheet");
}

void TMeasurementPages::SetPageVisible(const char* name, bool visible) {
  // An unknown name is ignored; indexOf turns the page into the tab index that setTabVisible
  // needs.
  if (QWidget* page = Page(name)) pages_->setTabVisible(pages_->indexOf(page), visible);
}

// With a caption, the caption goes at column and the value at column+1; without one, the value
// goes at column itself.
QLabel* TMeasurementPages::Value(QWidget* page, const QString& name, int row, int column, const QString& caption) {
  auto* grid = static_cast<QGridLayout*>(page->layout());
  if (!caption.isEmpty()) grid->addWidget(new QLabel(caption, page), row, column);
  auto* label = new QLabel(page);
  label->setObjectName(name);
  label->setMinimumWidth(70);
  label->setStyleSheet(QStringLiteral("QLabel { color: navy; }"));
  grid->addWidget(label, row, column + (caption.isEmpty() ? 0 : 1));
  labels_.insert(name, label);
  return label;
}

// Lays out inputs 1 and 2 on rows row and row+1, with caption, current and unit in columns 0–2.
// With suffix "_", input 2 gives "L_AN2_", "AnalogCurrent2_" and "LA_N2X_". Clear leaves the L_AN
// and LA_N labels as they are.
void TMeasurementPages::AnalogRows(QWidget* page, int row, const QString& suffix) {
  for (int input = 0; input < 2; ++input) {
    const QString n = input ? QStringLiteral("2") : QString();
    Value(page, QStringLiteral("L_AN%1").arg(input + 1) + suffix, row + input, 0);
    Value(page, QStringLiteral("AnalogCurrent") + n + suffix, row + input, 1);
    Value(page, QStringLiteral("LA_N%1X").arg(input + 1) + suffix, row + input, 2);
  }
}

// The lamp goes at column and its caption at column+1. Storing kLampOff in the "picture" property
// lets SetLamp skip lamps that are already off.
QLabel* TMeasurementPages::Lamp(QWidget* page, const QString& name, int row, int column, const QString& caption) {
  auto* grid = static_cast<QGridLayout*>(page->layout());
  auto* lamp = new QLabel(page);
  lamp->setObjectName(name);
  lamp->setFixedSize(12, 12);
  grid->addWidget(lamp, row, column);
  if (!caption.isEmpty()) grid->addWidget(new QLabel(caption, page), row, column + 1);
  lamps_.insert(name, lamp);
  lamp->setProperty("picture", kLampOff);
  lamp->setStyleSheet(LampStyle(kLampOff));
  return lamp;
}

// Gives -1 for a null lamp.
int TMeasurementPages::LampOf(const QLabel* lamp) { return lamp ? lamp->property("picture").toInt() : -1; }

void TMeasurementPages::SetLamp(const QString& name, int picture) {
  QLabel* lamp = lamps_.value(name);
  // Unknown names and unchanged pictures are skipped, so a redraw after every read does not reset
  // each style sheet.
  if (!lamp || LampOf(lamp) == picture) return;
  lamp->setProperty("picture", picture);
  lamp->setStyleSheet(LampStyle(picture));
}

void TMeasurementPages::Set(const QString& name, const QString& text) {
  // An unknown name is ignored here; Apply is what reports it.
  if (QLabel* label = labels_.value(name)) label->setText(text);
}

// ---- building ------------------------------------------------------------

void TMeasurementPages::BuildPhases() {
  // Rows 1–3 hold the present values of each phase and rows 4–6 the "Int" values. Names are stem +
  // phase letter + "LabelV", with an "Int" prefix on rows 4–6.
  QWidget* page = AddPage("TabSheetPhase", kPagePhase, kHintPhase);
  auto* grid = static_cast<QGridLayout*>(page->layout());
  const char* heads[] = {"I, A", "U, V", "P, W", "Q, var", "cos"};
  for (int c = 0; c < 5; ++c) grid->addWidget(new QLabel(QLatin1String(heads[c]), page), 0, c + 1);
  const char* stems[] = {"Tok", "Napr", "Pevera", "Peverr"};
  for (int p = 0; p < 3; ++p) {
    grid->addWidget(new QLabel(QLatin1String(kPhaseLetters[p]), page), p + 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Int ") + QLatin1String(kPhaseLetters[p]), page), p + 4, 0);
    for (int c = 0; c < 4; ++c) {
      Value(page, QStringLiteral("%1%2LabelV").arg(QLatin1String(stems[c]), QLatin1String(kPhaseLetters[p])), p + 1, c + 1);
      Value(page, QStringLiteral("Int%1%2LabelV").arg(QLatin1String(stems[c]), QLatin1String(kPhaseLetters[p])), p + 4,
            c + 1);
    }
    Value(page, QStringLiteral("CosFM%1LabelV").arg(QLatin1String(kPhaseLetters[p])), p + 1, 5)
        ->setToolTip(Utf8(kCosCalculated));
    Value(page, QStringLiteral("CosFI%1LabelV").arg(QLatin1String(kPhaseLetters[p])), p + 4, 5)
        ->setToolTip(Utf8(kCosCalculated));
  }
  grid->addWidget(new QLabel(Utf8(kTimeStamp), page), 7, 0, 1, 2);
  QLabel* stamp = Value(page, QStringLiteral("DataTimeStampLablel"), 7, 2);
  stamp->setToolTip(Utf8(kTimeStampHint));
  grid->addWidget(stamp, 7, 2, 1, 3);
  Value(page, QStringLiteral("FreqLabelV1"), 8, 0, QStringLiteral("F, Hz"));
  // Line voltages, zero sequence and means.
  const char* lines[] = {"lUa", "lUb", "lUc", "mU30", "mI30", "MediumPhasesI", "MediumPhasesU"};
  const char* integrated[] = {"iUa", "iUb", "iUc", "iU30", "iI30", "IntgrMediumPhasesI", "IntgrMediumPhasesU"};
  for (int i = 0; i < 7; ++i) {
    // Row 9 + i/4, column i%4+1: i=0..3 fill row 9, columns 1–4, and i=4..6 fill row 10, columns
    // 1–3. The integrated names below do the same on rows 11 and 12.
    Value(page, QLatin1String(lines[i]), 9 + i % 4 * 0 + (i / 4), (i % 4) * 1 + 1);
  }
  for (int i = 0; i < 7; ++i) Value(page, QLatin1String(integrated[i]), 11 + i / 4, i % 4 + 1);
  grid->addWidget(new QLabel(QStringLiteral("Uab Ubc Uca U0 I0"), page), 9, 0);
  grid->addWidget(new QLabel(QStringLiteral("Int"), page), 11, 0);
  grid->setRowStretch(13, 1);
}

void TMeasurementPages::BuildEnergy() {
  QWidget* page = AddPage("TabSheetEnergy", kPageEnergy, kHintEnergy);
  auto* grid = static_cast<QGridLayout*>(page->layout());
  Value(page, QStringLiteral("EAPLabelV"), 0, 0, Utf8(kEnergyAP));
  Value(page, QStringLiteral("EAVLabelV"), 1, 0, Utf8(kEnergyAV));
  Value(page, QStringLiteral("ERPLabelV"), 2, 0, Utf8(kEnergyRP));
  Value(page, QStringLiteral("EROLabelV"), 3, 0, Utf8(kEnergyRO));
  Value(page, QStringLiteral("FreqLabelV"), 4, 0, Utf8(kFrequency));
  Value(page, QStringLiteral("LabelActiveStatus"), 5, 0, Utf8(kPageSetpoints));
  // The analog rows land on rows 6 and 7, just above the stretch row.
  AnalogRows(page, 6, {});
  grid->setRowStretch(8, 1);
}

void TMeasurementPages::BuildFixed() {
  QWidget* page = AddPage("TabSheetFixData", kPageFix, kHintFix);
  auto* grid = static_cast<QGridLayout*>(page->layout());
  const char* stems[] = {"FixCurrent", "FixVoltage", "FixPowerActive", "FixPowerReactive"};
  for (int p = 0; p < 3; ++p) {
    grid->addWidget(new QLabel(QLatin1String(kPhaseLetters[p]), page), p + 1, 0);
    for (int c = 0; c < 4; ++c)
      Value(page, QLatin1String(stems[c]) + QLatin1String(kPhaseLetters[p]), p + 1, c + 1);
  }
  const char* energies[] = {"FixEnActiveUse", "FixEnActiveReturn", "FixEnReactivePlus", "FixEnReactiveMinus"};
  const char* captions[] = {kEnergyAP, kEnergyAV, kEnergyRP, kEnergyRO};
  // Each energy caption spans columns 0–2, with its value in column 3.
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(Utf8(captions[i]), page), 4 + i, 0, 1, 3);
    Value(page, QLatin1String(energies[i]), 4 + i, 3);
  }
  QLabel* fix = Value(page, QStringLiteral("FixTimeStamp"), 8, 0);
  grid->addWidget(fix, 8, 0, 1, 5);
  QLabel* now = Value(page, QStringLiteral("LabelTimerStamp"), 9, 0);
  grid->addWidget(now, 9, 0, 1, 5);
  grid->setRowStretch(10, 1);
}

void TMeasurementPages::BuildIndicators() {
  QWidget* page = AddPage("TabSheetTU", kPageTU, kHintTU);
  auto* grid = static_cast<QGridLayout*>(page->layout());
  // The eight-channel panel of the newer models.
  panel18_ = new QWidget(page);
  panel18_->setObjectName(QStringLiteral("BackPanel18"));
  auto* g18 = new QGridLayout(panel18_);
  g18->setContentsMargins(0, 0, 0, 0);
  panel18High_ = new QWidget(panel18_);
  panel18High_->setObjectName(QStringLiteral("BackPanel18High"));
  auto* gHigh = new QGridLayout(panel18High_);
  gHigh->setContentsMargins(0, 0, 0, 0);
  // Does what Lamp does, but with an explicit parent and layout, because these lamps sit in
  // sub-panels rather than in the page's grid.
  auto lampIn = [this](QWidget* parent, QGridLayout* g, const QString& name, int row, int column) {
    auto* lamp = new QLabel(parent);
    lamp->setObjectName(name);
    lamp->setFixedSize(12, 12);
    lamp->setProperty("picture", kLampOff);
    lamp->setStyleSheet(LampStyle(kLampOff));
    g->addWidget(lamp, row, column);
    lamps_.insert(name, lamp);
  };
  // Outputs 5-8 (telecontrol and latch) form the group the four-output
  // variants hide; the eight telesignal inputs stay in the panel.
  const char* rows[] = {"TU", "TULATCH", "TC"};
  constexpr int kTelesignalRow = 2;
  // Indices 1–4 of each row go in panel18_, columns 1–4. TC 5–8 go in panel18_, columns 6–9,
  // skipping column 5, which holds panel18High_. TU and TULATCH 5–8 go in panel18High_, columns
  // 1–4. For example, "TU6" lands in panel18High_ at row 0, column 2, and "TC6" in panel18_ at row
  // 2, column 7.
  for (int r = 0; r < 3; ++r) {
    g18->addWidget(new QLabel(QLatin1String(rows[r]), panel18_), r, 0);
    if (r != kTelesignalRow) gHigh->addWidget(new QLabel(QLatin1String(rows[r]), panel18High_), r, 0);
    for (int i = 1; i <= 8; ++i) {
      const QString name = QLatin1String(rows[r]) + QString::number(i);
      if (i <= 4) lampIn(panel18_, g18, name, r, i);
      else if (r == kTelesignalRow) lampIn(panel18_, g18, name, r, i + 1);
      else lampIn(panel18High_, gHigh, name, r, i - 4);
    }
  }
  // panel18High_ spans rows 0–1 from column 5, beside the first four outputs.
  g18->addWidget(panel18High_, 0, 5, 2, 5);
  grid->addWidget(panel18_, 0, 0, 1, 4);
  // The caption spans columns 0–4 and the value sits in column 5. Unlike Value, the label gets no
  // colour or minimum width.
  auto addValue = [&](QWidget* parent, const QString& name, const char* caption, int row) {
    auto* g = static_cast<QGridLayout*>(parent->layout());
    g->addWidget(new QLabel(Utf8(caption), parent), row, 0, 1, 5);
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    g->addWidget(label, row, 5);
    labels_.insert(name, label);
  };
  addValue(panel18_, QStringLiteral("TUCount1"), kCounterTS1, 3);
  addValue(panel18_, QStringLiteral("TUCount2"), kCounterTS2, 4);
  lampIn(panel18_, g18, QStringLiteral("ActiveSetting"), 5, 0);
  g18->addWidget(new QLabel(Utf8(kPageSetpoints), panel18_), 5, 1, 1, 4);
  lampIn(panel18_, g18, QStringLiteral("FreqOut"), 6, 0);
  g18->addWidget(new QLabel(Utf8(kFreqOut), panel18_), 6, 1, 1, 5);

  // The older models.
  panelOld_ = new QWidget(page);
  panelOld_->setObjectName(QStringLiteral("PanelOld"));
  auto* gOld = new QGridLayout(panelOld_);
  gOld->setContentsMargins(0, 0, 0, 0);
  gOld->addWidget(new QLabel(QStringLiteral("TU"), panelOld_), 0, 0);
  gOld->addWidget(new QLabel(QStringLiteral("TULATCH"), panelOld_), 1, 0);
  gOld->addWidget(new QLabel(QStringLiteral("TC"), panelOld_), 2, 0);
  // The older panel numbers its lamps from 0: four TU and four TUA lamps, and six TS lamps.
  for (int i = 0; i < 4; ++i) {
    lampIn(panelOld_, gOld, QStringLiteral("TU%1Image").arg(i), 0, i + 1);
    lampIn(panelOld_, gOld, QStringLiteral("TUA%1Image").arg(i), 1, i + 1);
  }
  for (int i = 0; i < 6; ++i) lampIn(panelOld_, gOld, QStringLiteral("TS%1Image").arg(i), 2, i + 1);
  addValue(panelOld_, QStringLiteral("TC0CNTLabelV"), kCounterTS5, 3);
  addValue(panelOld_, QStringLiteral("TC1CNTLabelV"), kCounterTS6, 4);
  lampIn(panelOld_, gOld, QStringLiteral("InN1"), 5, 0);
  gOld->addWidget(new QLabel(Utf8(kPageSetpoints), panelOld_), 5, 1, 1, 4);
  lampIn(panelOld_, gOld, QStringLiteral("InN2"), 6, 0);
  gOld->addWidget(new QLabel(Utf8(kFreqOut), panelOld_), 6, 1, 1, 5);
  grid->addWidget(panelOld_, 1, 0, 1, 4);
  grid->setRowStretch(2, 1);
  // Both panels are built disabled; Apply changes only their visibility.
  panel18_->setEnabled(false);
  panelOld_->setEnabled(false);
}

void TMeasurementPages::BuildSetpoints() {
  QWidget* page = AddPage("TabSheetActSt", kPageSetpoints, kHintSetpoints);
  auto* grid = static_cast<QGridLayout*>(page->layout());
  const char* names[16] = {"StCurrent",   "StMaxVoltage", "StMinVoltage", "StPowerActive", "StPowerReactive",
                           "StMaxInAnalog", "StMinInAnalog", "NonUse",     "StStateTC1",    "StStateTC2",
                           "StStateTC3",  "StStateTC4",   "StStateTC5",   "StStateTC6",    "StMinInAnalog2",
                           "StMaxInAnalog2"};
  // Sixteen boxes in two columns of eight (row i%8, column i/8). They take no mouse input and no
  // focus, so they only display. Apply addresses them by position, so the order of names matters.
  for (int i = 0; i < 16; ++i) {
    setpoints_[i] = new QCheckBox(page);
    setpoints_[i]->setObjectName(QLatin1String(names[i]));
    setpoints_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    setpoints_[i]->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(setpoints_[i], i % 8, i / 8);
  }
  Value(page, QStringLiteral("UstLabelActiveStatus"), 8, 0);
  grid->setRowStretch(9, 1);
}

void TMeasurementPages::BuildStatus() {
  QWidget* page = AddPage("TabSheetStatus", kPageStatus, kHintStatus);
  auto* grid = static_cast<QGridLayout*>(page->layout());
  Value(page, QStringLiteral("LabelSN"), 0, 0, QStringLiteral("SN"));
  Value(page, QStringLiteral("LabelModel"), 0, 2);
  Value(page, QStringLiteral("LabelVer"), 0, 3);
  // Rows 1–8 hold two lamp-and-text pairs each: ErrN/ErrLabel and Err2N/Err2Label.
  for (int i = 1; i <= 8; ++i) {
    Lamp(page, QStringLiteral("ErrN%1").arg(i), i, 0);
    Value(page, QStringLiteral("ErrLabel%1").arg(i), i, 1);
    Lamp(page, QStringLiteral("Err2N%1").arg(i), i, 2);
    Value(page, QStringLiteral("Err2Label%1").arg(i), i, 3);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(9, 1);
}

void TMeasurementPages::BuildNetwork() {
  QWidget* page = AddPage("TabSheetNetC", kPageNet, kHintNet);
  auto* grid = static_cast<QGridLayout*>(page->layout());
  Value(page, QStringLiteral("ActivePower"), 0, 0, QStringLiteral("P, W"));
  Value(page, QStringLiteral("ReactivePower"), 1, 0, QStringLiteral("Q, var"));
  Value(page, QStringLiteral("GrossPower"), 2, 0, QStringLiteral("S, VA"));
  Value(page, QStringLiteral("PowerFactor"), 3, 0, QStringLiteral("P/S"));
  Value(page, QStringLiteral("NetHZ"), 4, 0, QStringLiteral("F, Hz"));
  Value(page, QStringLiteral("PhaseAmount"), 5, 0, QStringLiteral("N"));
  // The "_" suffix keeps these analog names apart from the energy page's, because labels_ is keyed
  // by name.
  AnalogRows(page, 6, QStringLiteral("_"));
  grid->setRowStretch(8, 1);
}

void TMeasurementPages::BuildOther() {
  QWidget* page = AddPage("TS048", kPageOther, nullptr);
  auto* grid = static_cast<QGridLayout*>(page->layout());
  Value(page, QStringLiteral("summPowerActive"), 0, 0, QStringLiteral("P sum, W"));
  Value(page, QStringLiteral("summPowerReactive"), 1, 0, QStringLiteral("Q sum, var"));
  Value(page, QStringLiteral("fix2Frequency"), 2, 0, QStringLiteral("F2, Hz"));
  Value(page, QStringLiteral("fix2TU"), 3, 0, QStringLiteral("TU2"));
  Value(page, QStringLiteral("fix2TC"), 4, 0, QStringLiteral("TC2"));
  Value(page, QStringLiteral("CosALab"), 5, 0, QStringLiteral("cos A"));
  Value(page, QStringLiteral("CosBLab"), 6, 0, QStringLiteral("cos B"));
  Value(page, QStringLiteral("CosCLab"), 7, 0, QStringLiteral("cos C"));
  Value(page, QStringLiteral("CosABCLab"), 8, 0, QStringLiteral("cos"));
  grid->setRowStretch(9, 1);
}

void TMeasurementPages::BuildPrecise() {
  QWidget* page = AddPage("Phase24TabSheet", kPagePrecise, nullptr);
  auto* grid = static_cast<QGridLayout*>(page->layout());
  const char* stems[] = {"I10", "U10", "P10", "PR10", "Ul10", "S"};
  const char* heads[] = {"I, A", "U, V", "P, W", "Q, var", "Ul, V", "S, VA"};
  for (int c = 0; c < 6; ++c) grid->addWidget(new QLabel(QLatin1String(heads[c]), page), 0, c + 1);
  for (int p = 0; p < 3; ++p) {
    grid->addWidget(new QLabel(QLatin1String(kPhaseLetters[p]), page), p + 1, 0);
    for (int c = 0; c < 6; ++c) Value(page, QLatin1String(stems[c]) + QLatin1String(kPhaseLetters[p]), p + 1, c + 1);
  }
  Value(page, QStringLiteral("I0"), 4, 0, QStringLiteral("I0"));
  Value(page, QStringLiteral("U0"), 5, 0, QStringLiteral("U0"));
  const char* small[3] = {"a", "b", "c"};
  for (int p = 0; p < 3; ++p) {
    // Each pair sits at column 0, 2 or 4, with its value in the next column; the captions are "UI
    // " or "UU " followed by the phase letter.
    Value(page, QStringLiteral("ArcUI") + QLatin1String(small[p]), 6, p * 2, QStringLiteral("UI ") + kPhaseLetters[p]);
    Value(page, QStringLiteral("ArcUU") + QLatin1String(small[p]), 7, p * 2, QStringLiteral("UU ") + kPhaseLetters[p]);
  }
  grid->setRowStretch(8, 1);
}

// ---- drawing -------------------------------------------------------------

void TMeasurementPages::Draw(const TReadResult& r) {
  // The summer-time setting (any nonzero value means on) and the local time are read again at
  // every draw.
  TPageClock clock;
  clock.summerTimeCorrection = settings::AllowWinterSummerTimestampCorrection.Read() != 0;
  clock.now = LocalTimeNow();
  Apply(MeasurementPageView(r, clock));
}

// Collects every name the view uses that no label, lamp or page carries, sorted and without
// duplicates. Both lamps and lampVisible are checked against lamps_.
QStringList TMeasurementPages::UnknownNames(const TPageView& view) const {
  QStringList unknown;
  for (auto it = view.texts.begin(); it != view.texts.end(); ++it)
    if (!labels_.contains(it.key())) unknown.append(it.key());
  for (auto it = view.lamps.begin(); it != view.lamps.end(); ++it)
    if (!lamps_.contains(it.key())) unknown.append(it.key());
  for (auto it = view.lampVisible.begin(); it != view.lampVisible.end(); ++it)
    if (!lamps_.contains(it.key())) unknown.append(it.key());
  for (auto it = view.pageVisible.begin(); it != view.pageVisible.end(); ++it)
    if (!Page(it.key().toLatin1().constData())) unknown.append(it.key());
  unknown.sort();
  unknown.removeDuplicates();
  return unknown;
}

void TMeasurementPages::Apply(const TPageView& view) {
  // A name no widget carries is a fault of the page rules: said once, not dropped unseen.
  static QSet<QString> reported;
  for (const QString& name : UnknownNames(view)) {
    if (reported.contains(name)) continue;
    reported.insert(name);
    qWarning("measurement pages: no widget named %s", qPrintable(name));
  }
  for (auto it = view.pageVisible.begin(); it != view.pageVisible.end(); ++it)
    SetPageVisible(it.key().toLatin1().constData(), it.value());
  for (auto it = view.texts.begin(); it != view.texts.end(); ++it) Set(it.key(), it.value());
  for (auto it = view.lamps.begin(); it != view.lamps.end(); ++it) SetLamp(it.key(), it.value());
  for (auto it = view.lampVisible.begin(); it != view.lampVisible.end(); ++it)
    if (QLabel* lamp = lamps_.value(it.key())) lamp->setVisible(it.value());
  panel18_->setVisible(view.panel18);
  // Exactly one of the two indicator panels is shown. panel18High_ changes only when the view sets
  // it, and otherwise keeps its last state.
  panelOld_->setVisible(!view.panel18);
  if (view.panel18High) panel18High_->setVisible(*view.panel18High);
  // The view must hold at most the sixteen boxes built in BuildSetpoints, because the index is not
  // checked.
  for (size_t i = 0; i < view.setpoints.size(); ++i) {
    setpoints_[i]->setText(view.setpoints[i].text);
    setpoints_[i]->setEnabled(view.setpoints[i].enabled);
    setpoints_[i]->setChecked(view.setpoints[i].checked);
  }
}

void TMeasurementPages::Clear() {
  static const QStringList kNetwork = {QStringLiteral("PowerFactor"), QStringLiteral("ActivePower"),
                                       QStringLiteral("ReactivePower"), QStringLiteral("GrossPower"),
                                       QStringLiteral("NetHZ"), QStringLiteral("PhaseAmount")};
  for (auto it = labels_.begin(); it != labels_.end(); ++it) {
    const QString& name = it.key();
    // Captions of the analog fields and the status texts stay.
    if (name.startsWith(QLatin1String("L_AN")) || name.startsWith(QLatin1String("LA_N")) ||
        name.startsWith(QLatin1String("ErrLabel")) || name.startsWith(QLatin1String("Err2Label")))
      continue;
    // The network values get a single space rather than empty text; every other value label is
    // emptied.
    it.value()->setText(kNetwork.contains(name) ? QStringLiteral(" ") : QString());
  }
  // SetLamp skips lamps that are already off.
  for (auto it = lamps_.begin(); it != lamps_.end(); ++it) SetLamp(it.key(), kLampOff);
  // Only unchecks the boxes; their texts and enabled states stay as they were.
  for (QCheckBox* box : setpoints_) box->setChecked(false);
}

}  // namespace morvell
