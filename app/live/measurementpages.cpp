#include "live/measurementpages.h"

#include "core/displayformat.h"
#include "core/settingkeys.h"
#include "live/livetexts.h"
#include "live/tutclog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVariant>

#include <cmath>

namespace morvell {
namespace {

using namespace livetexts;

QString Tr(const char* text) { return QString::fromUtf8(text); }

const char* const kPhaseLetters[3] = {"A", "B", "C"};

QString Hex(unsigned value, int digits) { return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper(); }

QString Bits(unsigned value, int count) {
  QString s;
  for (int i = 0; i < count; ++i) s += (value >> i) & 1 ? QLatin1Char('1') : QLatin1Char('0');
  return s;
}

QString LampStyle(int picture) {
  const char* colour = picture == kLampInfoOn    ? "#20a020"
                       : picture == kLampErrorOn ? "#e02020"
                       : picture == kLampStateOn ? "#f0c000"
                                                 : "#c8c8c8";
  return QStringLiteral("QLabel { background: %1; border: 1px solid #606060; border-radius: 6px; }")
      .arg(QLatin1String(colour));
}

bool FrequencyOut(double hz) { return hz < 49.5 || hz > 50.5; }

}  // namespace

TMeasurementPages::TMeasurementPages(QTabWidget* pages) : pages_(pages) {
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
  Clear();
}

QWidget* TMeasurementPages::AddPage(const char* name, const char* caption, const char* hint) {
  auto* page = new QWidget(pages_);
  page->setObjectName(QLatin1String(name));
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  const int index = pages_->addTab(page, Tr(caption));
  if (hint) pages_->setTabToolTip(index, Tr(hint));
  return page;
}

QWidget* TMeasurementPages::Page(const char* name) const {
  return pages_->findChild<QWidget*>(QLatin1String(name));
}

void TMeasurementPages::SetPageVisible(const char* name, bool visible) {
  if (QWidget* page = Page(name)) pages_->setTabVisible(pages_->indexOf(page), visible);
}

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

int TMeasurementPages::LampOf(const QLabel* lamp) { return lamp ? lamp->property("picture").toInt() : -1; }

void TMeasurementPages::SetLamp(const QString& name, int picture) {
  QLabel* lamp = lamps_.value(name);
  if (!lamp || LampOf(lamp) == picture) return;
  lamp->setProperty("picture", picture);
  lamp->setStyleSheet(LampStyle(picture));
}

void TMeasurementPages::Set(const QString& name, const QString& text) {
  if (QLabel* label = labels_.value(name)) label->setText(text);
}

// ---- building ------------------------------------------------------------

void TMeasurementPages::BuildPhases() {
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
        ->setToolTip(Tr(kCosCalculated));
    Value(page, QStringLiteral("CosFI%1LabelV").arg(QLatin1String(kPhaseLetters[p])), p + 4, 5)
        ->setToolTip(Tr(kCosCalculated));
  }
  grid->addWidget(new QLabel(Tr(kTimeStamp), page), 7, 0, 1, 2);
  QLabel* stamp = Value(page, QStringLiteral("DataTimeStampLablel"), 7, 2);
  stamp->setToolTip(Tr(kTimeStampHint));
  grid->addWidget(stamp, 7, 2, 1, 3);
  Value(page, QStringLiteral("FreqLabelV1"), 8, 0, QStringLiteral("F, Hz"));
  // Line voltages, zero sequence and means.
  const char* lines[] = {"lUa", "lUb", "lUc", "mU30", "mI30", "MediumPhasesI", "MediumPhasesU"};
  const char* integrated[] = {"iUa", "iUb", "iUc", "iU30", "iI30", "IntgrMediumPhasesI", "IntgrMediumPhasesU"};
  for (int i = 0; i < 7; ++i) {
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
  Value(page, QStringLiteral("EAPLabelV"), 0, 0, Tr(kEnergyAP));
  Value(page, QStringLiteral("EAVLabelV"), 1, 0, Tr(kEnergyAV));
  Value(page, QStringLiteral("ERPLabelV"), 2, 0, Tr(kEnergyRP));
  Value(page, QStringLiteral("EROLabelV"), 3, 0, Tr(kEnergyRO));
  Value(page, QStringLiteral("FreqLabelV"), 4, 0, Tr(kFrequency));
  Value(page, QStringLiteral("LabelActiveStatus"), 5, 0, Tr(kPageSetpoints));
  Value(page, QStringLiteral("L_AN1"), 6, 0);
  Value(page, QStringLiteral("AnalogCurrent"), 6, 1);
  Value(page, QStringLiteral("LA_N1X"), 6, 2);
  Value(page, QStringLiteral("L_AN2"), 7, 0);
  Value(page, QStringLiteral("AnalogCurrent2"), 7, 1);
  Value(page, QStringLiteral("LA_N2X"), 7, 2);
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
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(Tr(captions[i]), page), 4 + i, 0, 1, 3);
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
  auto lampIn = [this](QWidget* parent, QGridLayout* g, const QString& name, int row, int column) {
    auto* lamp = new QLabel(parent);
    lamp->setObjectName(name);
    lamp->setFixedSize(12, 12);
    lamp->setProperty("picture", kLampOff);
    lamp->setStyleSheet(LampStyle(kLampOff));
    g->addWidget(lamp, row, column);
    lamps_.insert(name, lamp);
  };
  const char* rows[] = {"TU", "TULATCH", "TC"};
  for (int r = 0; r < 3; ++r) {
    g18->addWidget(new QLabel(QLatin1String(rows[r]), panel18_), r, 0);
    gHigh->addWidget(new QLabel(QLatin1String(rows[r]), panel18High_), r, 0);
    for (int i = 1; i <= 8; ++i) {
      const QString name = QLatin1String(rows[r]) + QString::number(i);
      if (i <= 4) lampIn(panel18_, g18, name, r, i);
      else lampIn(panel18High_, gHigh, name, r, i - 4);
    }
  }
  g18->addWidget(panel18High_, 0, 5, 3, 1);
  grid->addWidget(panel18_, 0, 0, 1, 4);
  auto addValue = [&](QWidget* parent, const QString& name, const char* caption, int row) {
    auto* g = static_cast<QGridLayout*>(parent->layout());
    g->addWidget(new QLabel(Tr(caption), parent), row, 0, 1, 5);
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    g->addWidget(label, row, 5);
    labels_.insert(name, label);
  };
  addValue(panel18_, QStringLiteral("TUCount1"), kCounterTS1, 3);
  addValue(panel18_, QStringLiteral("TUCount2"), kCounterTS2, 4);
  lampIn(panel18_, g18, QStringLiteral("ActiveSetting"), 5, 0);
  g18->addWidget(new QLabel(Tr(kPageSetpoints), panel18_), 5, 1, 1, 4);
  lampIn(panel18_, g18, QStringLiteral("FreqOut"), 6, 0);
  g18->addWidget(new QLabel(Tr(kFreqOut), panel18_), 6, 1, 1, 5);

  // The older models.
  panelOld_ = new QWidget(page);
  panelOld_->setObjectName(QStringLiteral("PanelOld"));
  auto* gOld = new QGridLayout(panelOld_);
  gOld->setContentsMargins(0, 0, 0, 0);
  gOld->addWidget(new QLabel(QStringLiteral("TU"), panelOld_), 0, 0);
  gOld->addWidget(new QLabel(QStringLiteral("TULATCH"), panelOld_), 1, 0);
  gOld->addWidget(new QLabel(QStringLiteral("TC"), panelOld_), 2, 0);
  for (int i = 0; i < 4; ++i) {
    lampIn(panelOld_, gOld, QStringLiteral("TU%1Image").arg(i), 0, i + 1);
    lampIn(panelOld_, gOld, QStringLiteral("TUA%1Image").arg(i), 1, i + 1);
  }
  for (int i = 0; i < 6; ++i) lampIn(panelOld_, gOld, QStringLiteral("TS%1Image").arg(i), 2, i + 1);
  addValue(panelOld_, QStringLiteral("TC0CNTLabelV"), kCounterTS5, 3);
  addValue(panelOld_, QStringLiteral("TC1CNTLabelV"), kCounterTS6, 4);
  lampIn(panelOld_, gOld, QStringLiteral("InN1"), 5, 0);
  gOld->addWidget(new QLabel(Tr(kPageSetpoints), panelOld_), 5, 1, 1, 4);
  lampIn(panelOld_, gOld, QStringLiteral("InN2"), 6, 0);
  gOld->addWidget(new QLabel(Tr(kFreqOut), panelOld_), 6, 1, 1, 5);
  grid->addWidget(panelOld_, 1, 0, 1, 4);
  grid->setRowStretch(2, 1);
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
  Value(page, QStringLiteral("L_AN1_"), 6, 0);
  Value(page, QStringLiteral("AnalogCurrent_"), 6, 1);
  Value(page, QStringLiteral("LA_N1X_"), 6, 2);
  Value(page, QStringLiteral("L_AN2_"), 7, 0);
  Value(page, QStringLiteral("AnalogCurrent2_"), 7, 1);
  Value(page, QStringLiteral("LA_N2X_"), 7, 2);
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
    Value(page, QStringLiteral("ArcUI") + QLatin1String(small[p]), 6, p * 2, QStringLiteral("UI ") + kPhaseLetters[p]);
    Value(page, QStringLiteral("ArcUU") + QLatin1String(small[p]), 7, p * 2, QStringLiteral("UU ") + kPhaseLetters[p]);
  }
  grid->setRowStretch(8, 1);
}

// ---- drawing -------------------------------------------------------------

void TMeasurementPages::Draw(const TReadResult& r) {
  const TSensorType& id = r.identity;
  const TDisplayRecord& d = r.record;
  SetPageVisible("TabSheetEnergy", !Is517Model(&id, 0));
  Set(QStringLiteral("summPowerActive"), ActivePowerSumText(d.sumActive, id));
  Set(QStringLiteral("summPowerReactive"), ReactivePowerSumText(d.sumReactive, id));
  Set(QStringLiteral("fix2Frequency"), FrequencyText(d.fix2Frequency, id));
  Set(QStringLiteral("fix2TU"), Bits(d.fix2Telecontrol, 4));
  Set(QStringLiteral("fix2TC"), Bits(d.fix2Telesignal >> 2, 6));
  DrawPhases(r);
  DrawLineVoltages(r);
  DrawEnergy(r);
  DrawFixed(r);
  DrawIndicators(r);
  DrawSetpoints(r);
  DrawStatus(r);
  DrawNetwork(r);
  DrawPrecise(r);
}

void TMeasurementPages::DrawPhases(const TReadResult& r) {
  const TDisplayRecord& d = r.record;
  for (int p = 0; p < 3; ++p) {
    const QString x = QLatin1String(kPhaseLetters[p]);
    const TRawPhase& a = d.phase[p];
    const TRawPhase& b = d.integrated[p];
    Set(QStringLiteral("Tok%1LabelV").arg(x), PhaseCurrentText(a.current));
    Set(QStringLiteral("Napr%1LabelV").arg(x), VoltageText(a.voltage));
    Set(QStringLiteral("Pevera%1LabelV").arg(x), ActivePowerText(a.active));
    Set(QStringLiteral("Peverr%1LabelV").arg(x), ReactivePowerText(a.reactive));
    Set(QStringLiteral("IntTok%1LabelV").arg(x), PhaseCurrentText(b.current));
    Set(QStringLiteral("IntNapr%1LabelV").arg(x), VoltageText(b.voltage));
    Set(QStringLiteral("IntPevera%1LabelV").arg(x), ActivePowerText(b.active));
    Set(QStringLiteral("IntPeverr%1LabelV").arg(x), ReactivePowerText(b.reactive));
    Set(QStringLiteral("CosFM%1LabelV").arg(x), CosFiText(a.current, a.voltage, a.active));
    Set(QStringLiteral("CosFI%1LabelV").arg(x), CosFiText(b.current, b.voltage, b.active));
  }
  Set(QStringLiteral("DataTimeStampLablel"), DeviceTimestampText(d.stamp5));
  Set(QStringLiteral("FreqLabelV1"), FrequencyText(d.status.frequency, r.identity));
  if (r.identity.variant == 0x05 && r.identity.version >= 30) {
    const char* names[4] = {"CosALab", "CosBLab", "CosCLab", "CosABCLab"};
    for (int i = 0; i < 4; ++i) Set(QLatin1String(names[i]), CosText(d.powerFactor[i]));
  }
}

void TMeasurementPages::DrawLineVoltages(const TReadResult& r) {
  const TSensorType& id = r.identity;
  const bool shown = Is4710Model05(&id, 20) || id.variant == 0x18 || Is517Model(&id, 0) || Is4710Model06(&id, 0);
  const TDisplayRecord& d = r.record;
  auto set = [&](const char* name, const QString& text) { Set(QLatin1String(name), shown ? text : QString()); };
  set("lUa", VoltageText(d.zero.voltage1));
  set("lUb", VoltageText(d.zero.voltage2));
  set("lUc", VoltageText(d.zero.voltage3));
  set("mU30", VoltageText(d.zero.voltage4));
  set("mI30", PhaseCurrentText(d.zero.current));
  set("iUa", VoltageText(d.integratedZero.voltage1));
  set("iUb", VoltageText(d.integratedZero.voltage2));
  set("iUc", VoltageText(d.integratedZero.voltage3));
  set("iU30", VoltageText(d.integratedZero.voltage4));
  set("iI30", PhaseCurrentText(d.integratedZero.current));
  set("MediumPhasesI", PhaseCurrentText(d.meanCurrent));
  set("MediumPhasesU", VoltageText(d.meanVoltage));
  set("IntgrMediumPhasesI", PhaseCurrentText(d.integratedMeanCurrent));
  set("IntgrMediumPhasesU", VoltageText(d.integratedMeanVoltage));
}

void TMeasurementPages::DrawEnergy(const TReadResult& r) {
  const TSensorType& id = r.identity;
  const TDisplayRecord& d = r.record;
  const bool scaled = id.variant == 0x17 || id.variant == 0x18;
  const char* names[4] = {"EAPLabelV", "EAVLabelV", "ERPLabelV", "EROLabelV"};
  for (int i = 0; i < 4; ++i) Set(QLatin1String(names[i]), scaled ? EnergyText(d.energy[i]) : QString::number(d.energy[i]));
  Set(QStringLiteral("FreqLabelV"), FrequencyText(d.status.frequency, id));
  const QString setpoints = Hex(d.status.activeSetpoints, 4);
  Set(QStringLiteral("LabelActiveStatus"), setpoints);
  Set(QStringLiteral("UstLabelActiveStatus"), setpoints);

  // The two analog fields, on the energy page and again on the network page.
  struct TField {
    QString caption, value, unit;
  };
  const TField temperature{Tr(kTemperature), FormatC("%.2f", d.status.analog1 * 0.03125), Tr(kUnitC)};
  const TField notUsed{Tr(kNotUsed), QString(), QString()};
  auto current = [&](const char* caption, uint16_t raw) {
    return TField{Tr(caption), FormatC(kAnalogFormat, datGetTrueAnalogCurrent(raw, id.variant, 0)), Tr(kUnitmA)};
  };
  TField first, second;
  const int v = id.variant;
  if (v == 0x17 && Is4710Model17Ver10(&id, 10)) {
    first = temperature;
    second = notUsed;
  } else if (v == 0x17) {
    first = current(kAnalog1, d.status.analog1);
    second = current(kAnalog2, d.analog2);
  } else if ((v == 0x04 && id.version >= 0x11) || v == 0x05 || v == 0x06 || v == 0x18 || v == 0x21) {
    first = temperature;
    second = TField{Tr(kPreviousTS), Hex(d.analog2, 4), QString()};
  } else if (v == 0x04 && id.version >= 8) {
    first = temperature;
    second = notUsed;
  } else {
    first = current(kAnalog1, d.status.analog1);
    second = id.analogInputCount == 2 ? current(kAnalog2, d.analog2) : notUsed;
  }
  for (const QString& suffix : {QString(), QStringLiteral("_")}) {
    Set(QStringLiteral("L_AN1") + suffix, first.caption);
    Set(QStringLiteral("AnalogCurrent") + suffix, first.value);
    Set(QStringLiteral("LA_N1X") + suffix, first.unit);
    Set(QStringLiteral("L_AN2") + suffix, second.caption);
    Set(QStringLiteral("AnalogCurrent2") + suffix, second.value);
    Set(QStringLiteral("LA_N2X") + suffix, second.unit);
  }
}

void TMeasurementPages::DrawFixed(const TReadResult& r) {
  const TDisplayRecord& d = r.record;
  for (int p = 0; p < 3; ++p) {
    const QString x = QLatin1String(kPhaseLetters[p]);
    const TRawPhase& a = d.fixed.phase[p];
    Set(QStringLiteral("FixCurrent") + x, PhaseCurrentText(a.current));
    Set(QStringLiteral("FixVoltage") + x, VoltageText(a.voltage));
    Set(QStringLiteral("FixPowerActive") + x, ActivePowerText(a.active));
    Set(QStringLiteral("FixPowerReactive") + x, ReactivePowerText(a.reactive));
  }
  const bool scaled = r.identity.variant == 0x17;
  const char* names[4] = {"FixEnActiveUse", "FixEnActiveReturn", "FixEnReactivePlus", "FixEnReactiveMinus"};
  for (int i = 0; i < 4; ++i)
    Set(QLatin1String(names[i]), scaled ? EnergyText(d.fixed.energy[i]) : QString::number(d.fixed.energy[i]));
  TSystemTime fixed{};
  if (settings::AllowWinterSummerTimestampCorection.Read() != 0)
    Timestamp2000ToSystime(&fixed, d.fixed.time);
  else
    Timestamp2000ToSystimeWithOutDST(&fixed, d.fixed.time);
  Set(QStringLiteral("FixTimeStamp"), Tr(kFixTime) + ShortDateTime(fixed));
  Set(QStringLiteral("LabelTimerStamp"), Tr(kCurrentTime) + ShortDateTime(LocalTimeNow()));
}

void TMeasurementPages::DrawIndicators(const TReadResult& r) {
  const TSensorType& id = r.identity;
  const TRawStatus& s = r.record.status;
  const int v = id.variant;
  const double hz = datGetTrueFreq(s.frequency, &id);
  const int setpointLamp = s.activeSetpoints != 0 ? kLampInfoOn : kLampOff;
  const int frequencyLamp = FrequencyOut(hz) ? kLampInfoOn : kLampOff;
  auto state = [](unsigned byte, int bit) { return (byte >> bit) & 1 ? kLampStateOn : kLampOff; };
  const bool eight = v == 0x18 || v == 0x05 || v == 0x06 || v == 0x21;
  panel18_->setVisible(eight);
  panelOld_->setVisible(!eight);
  if (eight) {
    const bool high = v == 0x18;
    panel18High_->setVisible(high);
    for (int i = 0; i < (high ? 8 : 4); ++i) {
      SetLamp(QStringLiteral("TU%1").arg(i + 1), state(s.telecontrol, i));
      SetLamp(QStringLiteral("TULATCH%1").arg(i + 1), state(s.latch, i));
      SetLamp(QStringLiteral("TC%1").arg(i + 1), state(s.telesignal, i));
    }
    Set(QStringLiteral("TUCount1"), QString::number(r.record.energy[4]));
    Set(QStringLiteral("TUCount2"), QString::number(r.record.energy[5]));
    SetLamp(QStringLiteral("ActiveSetting"), setpointLamp);
    SetLamp(QStringLiteral("FreqOut"), frequencyLamp);
    return;
  }
  const bool four = id.telecontrolCount == 4;
  for (int i = 0; i < 4; ++i) {
    QLabel* tu = lamps_.value(QStringLiteral("TU%1Image").arg(i));
    QLabel* latch = lamps_.value(QStringLiteral("TUA%1Image").arg(i));
    if (i == 3) {
      tu->setVisible(four);
      latch->setVisible(four);
    }
    SetLamp(tu->objectName(), state(s.telecontrol, i));
    SetLamp(latch->objectName(), state(s.latch, i));
  }
  for (int i = 0; i < 6; ++i) SetLamp(QStringLiteral("TS%1Image").arg(i), state(s.telesignal, i + 2));
  Set(QStringLiteral("TC0CNTLabelV"), QString::number(r.record.energy[4]));
  Set(QStringLiteral("TC1CNTLabelV"), QString::number(r.record.energy[5]));
  SetLamp(QStringLiteral("InN1"), setpointLamp);
  SetLamp(QStringLiteral("InN2"), frequencyLamp);
}

void TMeasurementPages::DrawSetpoints(const TReadResult& r) {
  const TSensorType& id = r.identity;
  const bool numbered = Is4710Model18(&id, 0) || Is4710Model05(&id, 0) || Is4710Model06(&id, 0) || Is517Model(&id, 0);
  const QString numberStem = Tr(kSetpoint1).chopped(1);
  const char* named[16] = {kSpCurrent, kSpMaxU, kSpMinU, kSpP, kSpQ, kSpAnMax, kSpAnMin, kNotUsed,
                           kSpTS1,     nullptr, nullptr, nullptr, nullptr, kSpTS6, kSpAn2Min, kSpAn2Max};
  for (int i = 0; i < 16; ++i) {
    QString text;
    if (numbered) {
      text = numberStem + QString::number(i + 1);
    } else if (named[i]) {
      text = Tr(named[i]);
    } else {
      text = Tr(kSpTS1).chopped(1) + QString::number(i - 7);
    }
    setpoints_[i]->setText(text);
    setpoints_[i]->setEnabled(numbered || i != 7);
    setpoints_[i]->setChecked((r.record.status.activeSetpoints >> i) & 1);
  }
}

void TMeasurementPages::DrawStatus(const TReadResult& r) {
  const TSensorType& id = r.identity;
  const int v = id.variant;
  Set(QStringLiteral("LabelSN"), QString::number(id.serial));
  Set(QStringLiteral("LabelModel"), Hex(id.model, 4) + Tr(kDash) + Hex(v, 2));
  Set(QStringLiteral("LabelVer"), QString::number(id.inputType) + QLatin1Char('.') + QString::number(id.supplyKind));

  if (v == 0x03) {
    const char* texts[8] = {kE03Reset, kE03SetpCrc, kE03DataCrc, kEFrameSync, kE03Overflow, kNotUsed, kNotUsed, kNotUsed};
    const uint8_t e = r.record.status.error;
    for (int i = 0; i < 8; ++i) {
      Set(QStringLiteral("ErrLabel%1").arg(i + 1), Tr(texts[i]));
      const bool on = i < 5 && ((e >> i) & 1);
      SetLamp(QStringLiteral("ErrN%1").arg(i + 1), on ? (i == 0 ? kLampInfoOn : kLampErrorOn) : kLampOff);
      Set(QStringLiteral("Err2Label%1").arg(i + 1), QString());
      SetLamp(QStringLiteral("Err2N%1").arg(i + 1), kLampOff);
    }
    return;
  }
  const bool from8 = v == 0x06 || (v == 0x04 && id.version >= 8);
  const char* first[8];
  const char* second[8];
  if (v == 0x17 || v == 0x18) {
    const char* a[8] = {kEReset1, kEAddrWrite, kEDataWrite, kECoef, kESetp, kECounters, kEFrameSync, kECrc};
    const char* b[8] = {kEReset2, kEIndicatorWork, kEFlashRw, kEInternalTx, kESetpTrip, kEInterproc, kECurveRead, kECurveStopped};
    std::copy(a, a + 8, first);
    std::copy(b, b + 8, second);
  } else if (v == 0x05 || v == 0x21) {
    const char* a[8] = {kEPowerOn, kEAddrEeprom, kETypeEeprom, kECoefEeprom, kESetpEeprom, kEFlashData, kEFrameSync, kECrcPacket};
    const char* b[8] = {kEWatchdog, v == 0x05 ? kEIndicatorBad : "", kEClockStarted, kEClockBad, kEOverflow,
                        kETuEeprom, kEConfig, (v == 0x05 && id.version >= 28) ? kEProfileJournal : ""};
    std::copy(a, a + 8, first);
    std::copy(b, b + 8, second);
  } else {
    const char* a[8] = {kEReset1, kEAddrWrite, from8 ? kEIndicator : kEDataWrite, kECoef, kESetp, kECounters, kEFrameSync, kECrc};
    const char* b[8] = {kEReset2, kESetpSum, kEInterproc, kNotUsed, kENoAnswer, from8 ? kETempSensor : kNotUsed, kNotUsed, kNotUsed};
    std::copy(a, a + 8, first);
    std::copy(b, b + 8, second);
  }
  const bool stateLast = v == 0x05 || v == 0x21;
  for (int byte = 0; byte < 2; ++byte) {
    const char* const* texts = byte == 0 ? first : second;
    const QString stem = byte == 0 ? QStringLiteral("Err") : QStringLiteral("Err2");
    for (int i = 0; i < 8; ++i) {
      const QString text = Tr(texts[i]);
      Set(stem + QStringLiteral("Label%1").arg(i + 1), text);
      const bool used = !text.isEmpty() && text != Tr(kNotUsed);
      int picture = kLampOff;
      if (used && ((r.record.processors[byte] >> i) & 1)) {
        picture = (byte == 0 && i == 0) ? kLampInfoOn : (byte == 1 && i == 7 && stateLast) ? kLampStateOn : kLampErrorOn;
      }
      SetLamp(stem + QStringLiteral("N%1").arg(i + 1), picture);
    }
  }
}

TMeasurementPages::TNetwork TMeasurementPages::Network(const TReadResult& r) {
  const TRawPhase* ph = r.record.phase;
  double i[3], u[3], p = 0, q = 0;
  for (int k = 0; k < 3; ++k) {
    i[k] = datGetTrueCurrent(ph[k].current);
    u[k] = datGetTrueVoltage(ph[k].voltage);
    p += datGetTruePowerActive(ph[k].active);
    q += datGetTruePowerReactive(ph[k].reactive);
  }
  const bool twoElements = r.identity.inputType == 2 || r.identity.inputType == 4;
  const double s = twoElements ? std::sqrt(3.0) / 2.0 * (i[0] * u[0] + i[2] * u[2]) : i[0] * u[0] + i[1] * u[1] + i[2] * u[2];
  return {p, q, s, s == 0 ? -1.0 : p / s};
}

void TMeasurementPages::DrawNetwork(const TReadResult& r) {
  const TNetwork n = Network(r);
  Set(QStringLiteral("PowerFactor"), FormatC(kNetFormat, n.factor));
  Set(QStringLiteral("ActivePower"), FormatC(kNetFormat, n.p));
  Set(QStringLiteral("ReactivePower"), FormatC(kNetFormat, n.q));
  Set(QStringLiteral("GrossPower"), FormatC(kNetFormat, n.s));
  Set(QStringLiteral("NetHZ"), FrequencyText(r.record.status.frequency, r.identity));
  Set(QStringLiteral("PhaseAmount"), QString::number(r.identity.phaseCount));
}

void TMeasurementPages::DrawPrecise(const TReadResult& r) {
  const bool shown = r.identity.profileConstant != 0;
  SetPageVisible("Phase24TabSheet", shown);
  if (!shown) return;
  const TPreciseValues& v = r.preciseValues;
  auto text = [](double x) { return TAccuracyDataManager::Text(x); };
  const char* small[3] = {"a", "b", "c"};
  for (int p = 0; p < 3; ++p) {
    const QString x = QLatin1String(kPhaseLetters[p]);
    Set(QStringLiteral("I10") + x, text(v.current[p]));
    Set(QStringLiteral("U10") + x, text(v.voltage[p]));
    Set(QStringLiteral("P10") + x, text(v.active[p]));
    Set(QStringLiteral("PR10") + x, text(v.reactive[p]));
    Set(QStringLiteral("Ul10") + x, text(v.lineVoltage[p]));
    Set(QStringLiteral("S") + x, text(v.apparent[p]));
    Set(QStringLiteral("ArcUI") + QLatin1String(small[p]), text(v.angleUI[p]));
    Set(QStringLiteral("ArcUU") + QLatin1String(small[p]), text(v.angleUU[p]));
  }
  Set(QStringLiteral("I0"), text(v.zeroCurrent));
  Set(QStringLiteral("U0"), text(v.zeroVoltage));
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
    it.value()->setText(kNetwork.contains(name) ? QStringLiteral(" ") : QString());
  }
  for (auto it = lamps_.begin(); it != lamps_.end(); ++it) SetLamp(it.key(), kLampOff);
  for (QCheckBox* box : setpoints_) box->setChecked(false);
}

}  // namespace morvell
