/*
 * Builds, for one read result, a TPageView holding the text of each label, the picture of each
 * lamp, page and lamp visibility, which indicator panel to use and the sixteen setpoint boxes.
 * MeasurementPageView fills a single view by running one drawing helper per page in turn. Each
 * helper writes names into the view's hashes, and a later write to the same name replaces the
 * earlier one. The captions, labels and lamp rules come from r.identity (variant, version and the
 * model checks); the values come from r.record and, for the precise page, from r.preciseValues.
 */
#include "live/pageview.h"

#include "core/displayformat.h"
#include "core/utf8text.h"
#include "live/livetexts.h"

#include <algorithm>
#include <cmath>

namespace morvell {
namespace {

using namespace livetexts;

// Upper-case hex, padded with zeros to `digits`; Hex(0x2a, 4) gives "002A". A value wider than
// `digits` is not cut.
QString Hex(unsigned value, int digits) { return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper(); }

// Writes the low `count` bits, least significant first, so Bits(1, 4) gives "1000" and Bits(6, 4)
// gives "0110".
QString Bits(unsigned value, int count) {
  QString s;
  for (int i = 0; i < count; ++i) s += (value >> i) & 1 ? QLatin1Char('1') : QLatin1Char('0');
  return s;
}

// True when the frequency falls outside 49.5–50.5 Hz. The bounds count as in range, so 49.5 gives
// false.
bool FrequencyOut(double hz) { return hz < 49.5 || hz > 50.5; }

// The instant values (record.phase) and the integrated values get separate labels, with the phase
// letter as the %1 of each name. The power factor is worked out from current, voltage and active
// power.
void DrawPhases(TPageView& page, const TReadResult& r) {
  const TDisplayRecord& d = r.record;
  for (int p = 0; p < 3; ++p) {
    const QString x = QLatin1String(kPhaseLetters[p]);
    const TRawPhase& a = d.phase[p];
    const TRawPhase& b = d.integrated[p];
    page.Set(QStringLiteral("Tok%1LabelV").arg(x), PhaseCurrentText(a.current));
    page.Set(QStringLiteral("Napr%1LabelV").arg(x), VoltageText(a.voltage));
    page.Set(QStringLiteral("Pevera%1LabelV").arg(x), ActivePowerText(a.active));
    page.Set(QStringLiteral("Peverr%1LabelV").arg(x), ReactivePowerText(a.reactive));
    page.Set(QStringLiteral("IntTok%1LabelV").arg(x), PhaseCurrentText(b.current));
    page.Set(QStringLiteral("IntNapr%1LabelV").arg(x), VoltageText(b.voltage));
    page.Set(QStringLiteral("IntPevera%1LabelV").arg(x), ActivePowerText(b.active));
    page.Set(QStringLiteral("IntPeverr%1LabelV").arg(x), ReactivePowerText(b.reactive));
    page.Set(QStringLiteral("CosFM%1LabelV").arg(x), CosFiText(a.current, a.voltage, a.active));
    page.Set(QStringLiteral("CosFI%1LabelV").arg(x), CosFiText(b.current, b.voltage, b.active));
  }
  page.Set(QStringLiteral("DataTimeStampLablel"), DeviceTimestampText(d.stamp5));
  page.Set(QStringLiteral("FreqLabelV1"), FrequencyText(d.status.frequency, r.identity));
  // The four power-factor labels are written only for variant 0x05 from version 30 on; for other
  // models these names are left out of the view.
  if (r.identity.variant == 0x05 && r.identity.version >= 30) {
    const char* names[4] = {"CosALab", "CosBLab", "CosCLab", "CosABCLab"};
    for (int i = 0; i < 4; ++i) page.Set(QLatin1String(names[i]), CosText(d.powerFactor[i]));
  }
}

void DrawLineVoltages(TPageView& page, const TReadResult& r) {
  const TSensorType& id = r.identity;
  // Only the listed models show these values. For the rest, each name is still written with empty
  // text, so values from an earlier device are blanked rather than left in place.
  const bool shown = Is4710Model05(&id, 20) || id.variant == 0x18 || Is517Model(&id, 0) || Is4710Model06(&id, 0);
  const TDisplayRecord& d = r.record;
  auto set = [&](const char* name, const QString& text) { page.Set(QLatin1String(name), shown ? text : QString()); };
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

void DrawEnergy(TPageView& page, const TReadResult& r) {
  const TSensorType& id = r.identity;
  const TDisplayRecord& d = r.record;
  // Variants 0x17 and 0x18 format the counters through EnergyText; other models show the raw count
  // as a plain decimal number.
  const bool scaled = id.variant == 0x17 || id.variant == 0x18;
  const char* names[4] = {"EAPLabelV", "EAVLabelV", "ERPLabelV", "EROLabelV"};
  for (int i = 0; i < 4; ++i) page.Set(QLatin1String(names[i]), scaled ? EnergyText(d.energy[i]) : QString::number(d.energy[i]));
  page.Set(QStringLiteral("FreqLabelV"), FrequencyText(d.status.frequency, id));
  // The active setpoint mask is shown as four hex digits on both the energy label and the
  // setpoints label.
  const QString setpoints = Hex(d.status.activeSetpoints, 4);
  page.Set(QStringLiteral("LabelActiveStatus"), setpoints);
  page.Set(QStringLiteral("UstLabelActiveStatus"), setpoints);

  // The two analog fields, on the energy page and again on the network page.
  struct TField {
    QString caption, value, unit;
  };
  // The raw analog1 value times 0.03125, with two decimals; raw 800 gives "25.00".
  const TField temperature{Utf8(kTemperature), FormatC("%.2f", d.status.analog1 * 0.03125), Utf8(kUnitC)};
  const TField notUsed{Utf8(kNotUsed), QString(), QString()};
  auto current = [&](const char* caption, uint16_t raw) {
    return TField{Utf8(caption), FormatC(kAnalogFormat, datGetTrueAnalogCurrent(raw, id.variant, 0)), Utf8(kUnitmA)};
  };
  TField first, second;
  const int v = id.variant;
  // The narrower 0x17 check must come before the plain 0x17 branch, or those devices would show
  // two currents instead of the temperature.
  if (v == 0x17 && Is4710Model17Ver10(&id, 10)) {
    first = temperature;
    second = notUsed;
  } else if (v == 0x17) {
    first = current(kAnalog1, d.status.analog1);
    second = current(kAnalog2, d.analog2);
  } else if ((v == 0x04 && id.version >= 0x11) || v == 0x05 || v == 0x06 || v == 0x18 || v == 0x21) {
    first = temperature;
    second = TField{Utf8(kPreviousTS), Hex(d.analog2, 4), QString()};
  } else if (v == 0x04 && id.version >= 8) {
    first = temperature;
    second = notUsed;
  } else {
    first = current(kAnalog1, d.status.analog1);
    second = id.analogInputCount == 2 ? current(kAnalog2, d.analog2) : notUsed;
  }
  // The empty suffix and "_" name the two copies of each field, and both copies get the same
  // caption, value and unit.
  for (const QString& suffix : {QString(), QStringLiteral("_")}) {
    page.Set(QStringLiteral("L_AN1") + suffix, first.caption);
    page.Set(QStringLiteral("AnalogCurrent") + suffix, first.value);
    page.Set(QStringLiteral("LA_N1X") + suffix, first.unit);
    page.Set(QStringLiteral("L_AN2") + suffix, second.caption);
    page.Set(QStringLiteral("AnalogCurrent2") + suffix, second.value);
    page.Set(QStringLiteral("LA_N2X") + suffix, second.unit);
  }
}

// Fills the fixed-data page from record.fixed: the per-phase values, the four energy counters, and
// the fixing time beside the current time from `clock`.
void DrawFixed(TPageView& page, const TReadResult& r, const TPageClock& clock) {
  const TDisplayRecord& d = r.record;
  for (int p = 0; p < 3; ++p) {
    const QString x = QLatin1String(kPhaseLetters[p]);
    const TRawPhase& a = d.fixed.phase[p];
    page.Set(QStringLiteral("FixCurrent") + x, PhaseCurrentText(a.current));
    page.Set(QStringLiteral("FixVoltage") + x, VoltageText(a.voltage));
    page.Set(QStringLiteral("FixPowerActive") + x, ActivePowerText(a.active));
    page.Set(QStringLiteral("FixPowerReactive") + x, ReactivePowerText(a.reactive));
  }
  // Only variant 0x17 formats these counters through EnergyText, whereas the energy page also does
  // so for 0x18.
  const bool scaled = r.identity.variant == 0x17;
  const char* names[4] = {"FixEnActiveUse", "FixEnActiveReturn", "FixEnReactivePlus", "FixEnReactiveMinus"};
  for (int i = 0; i < 4; ++i)
    page.Set(QLatin1String(names[i]), scaled ? EnergyText(d.fixed.energy[i]) : QString::number(d.fixed.energy[i]));
  TSystemTime fixed{};
  // The fixing time is converted with or without the summer-time shift, as
  // clock.summerTimeCorrection says. `fixed` starts zeroed.
  if (clock.summerTimeCorrection)
    Timestamp2000ToSystime(&fixed, d.fixed.time);
  else
    Timestamp2000ToSystimeWithOutDST(&fixed, d.fixed.time);
  page.Set(QStringLiteral("FixTimeStamp"), Utf8(kFixTime) + ShortDateTime(fixed));
  page.Set(QStringLiteral("LabelTimerStamp"), Utf8(kCurrentTime) + ShortDateTime(clock.now));
}

void DrawIndicators(TPageView& page, const TReadResult& r) {
  const TSensorType& id = r.identity;
  const TRawStatus& s = r.record.status;
  const int v = id.variant;
  // The frequency is converted with the device identity before it is tested against the 49.5–50.5
  // Hz window.
  const double hz = datGetTrueFreq(s.frequency, &id);
  const int setpointLamp = s.activeSetpoints != 0 ? kLampInfoOn : kLampOff;
  const int frequencyLamp = FrequencyOut(hz) ? kLampInfoOn : kLampOff;
  // A set bit gives the state picture and a clear bit gives the off picture.
  auto state = [](unsigned byte, int bit) { return (byte >> bit) & 1 ? kLampStateOn : kLampOff; };
  // Variants 0x18, 0x05, 0x06 and 0x21 use the eight-channel panel. panel18High is set only on
  // this path, so it stays empty for the older panel.
  const bool eight = v == 0x18 || v == 0x05 || v == 0x06 || v == 0x21;
  page.panel18 = eight;
  if (eight) {
    // Outputs 5-8 only where the device has them; all eight telesignal inputs.
    const bool high = v == 0x18;
    page.panel18High = high;
    // Variant 0x18 draws outputs 1–8 and the others draw 1–4. Lamp names count from 1 here but
    // from 0 on the older panel.
    for (int i = 0; i < (high ? 8 : 4); ++i) {
      page.SetLamp(QStringLiteral("TU%1").arg(i + 1), state(s.telecontrol, i));
      page.SetLamp(QStringLiteral("TULATCH%1").arg(i + 1), state(s.latch, i));
    }
    for (int i = 0; i < 8; ++i) page.SetLamp(QStringLiteral("TC%1").arg(i + 1), state(s.telesignal, i));
    // The two telesignal counters are energy[4] and energy[5] of the record.
    page.Set(QStringLiteral("TUCount1"), QString::number(r.record.energy[4]));
    page.Set(QStringLiteral("TUCount2"), QString::number(r.record.energy[5]));
    page.SetLamp(QStringLiteral("ActiveSetting"), setpointLamp);
    page.SetLamp(QStringLiteral("FreqOut"), frequencyLamp);
    return;
  }
  // On the older panel, only the fourth output and its latch lamp take their visibility from the
  // model; they are shown when the device has four telecontrol outputs.
  const bool four = id.telecontrolCount == 4;
  for (int i = 0; i < 4; ++i) {
    const QString tu = QStringLiteral("TU%1Image").arg(i);
    const QString latch = QStringLiteral("TUA%1Image").arg(i);
    if (i == 3) {
      page.lampVisible[tu] = four;
      page.lampVisible[latch] = four;
    }
    page.SetLamp(tu, state(s.telecontrol, i));
    page.SetLamp(latch, state(s.latch, i));
  }
  // The six telesignal lamps read bits 2–7, so TS0Image shows bit 2. fix2TC in MeasurementPageView
  // uses the same shift.
  for (int i = 0; i < 6; ++i) page.SetLamp(QStringLiteral("TS%1Image").arg(i), state(s.telesignal, i + 2));
  page.Set(QStringLiteral("TC0CNTLabelV"), QString::number(r.record.energy[4]));
  page.Set(QStringLiteral("TC1CNTLabelV"), QString::number(r.record.energy[5]));
  page.SetLamp(QStringLiteral("InN1"), setpointLamp);
  page.SetLamp(QStringLiteral("InN2"), frequencyLamp);
}

void DrawSetpoints(TPageView& page, const TReadResult& r) {
  const TSensorType& id = r.identity;
  // These models get plain numbered captions: kSetpoint1 without its last character, followed by 1
  // to 16.
  const bool numbered = Is4710Model18(&id, 0) || Is4710Model05(&id, 0) || Is4710Model06(&id, 0) || Is517Model(&id, 0);
  const QString numberStem = Utf8(kSetpoint1).chopped(1);
  // Captions by bit for the other models; a null entry is filled in below.
  const char* named[16] = {kSpCurrent, kSpMaxU, kSpMinU, kSpP, kSpQ, kSpAnMax, kSpAnMin, kNotUsed,
                           kSpTS1,     nullptr, nullptr, nullptr, nullptr, kSpTS6, kSpAn2Min, kSpAn2Max};
  for (int i = 0; i < 16; ++i) {
    QString text;
    if (numbered) {
      text = numberStem + QString::number(i + 1);
    } else if (named[i]) {
      text = Utf8(named[i]);
    } else {
      // Null entries take the kSpTS1 stem plus i − 7, so bits 9 to 12 get the numbers 2 to 5. They
      // sit between kSpTS1 at bit 8 and kSpTS6 at bit 13.
      text = Utf8(kSpTS1).chopped(1) + QString::number(i - 7);
    }
    // On named models every box is enabled except bit 7 (kNotUsed). A box is checked when bit i of
    // activeSetpoints is set.
    page.setpoints[i] = {text, numbered || i != 7, ((r.record.status.activeSetpoints >> i) & 1) != 0};
  }
}

void DrawStatus(TPageView& page, const TReadResult& r) {
  const TSensorType& id = r.identity;
  const int v = id.variant;
  page.Set(QStringLiteral("LabelSN"), QString::number(id.serial));
  // Model and variant are shown in hex, so model 0x1234 with variant 0x05 gives "1234", then
  // kDash, then "05".
  page.Set(QStringLiteral("LabelModel"), Hex(id.model, 4) + Utf8(kDash) + Hex(v, 2));
  page.Set(QStringLiteral("LabelVer"), QString::number(id.inputType) + QLatin1Char('.') + QString::number(id.supplyKind));

  // Variant 0x03 has a single error byte, status.error. Only bits 0–4 can light: bit 0 as info and
  // the rest as errors. The whole second row is blanked and switched off.
  if (v == 0x03) {
    const char* texts[8] = {kE03Reset, kE03SetpCrc, kE03DataCrc, kEFrameSync, kE03Overflow, kNotUsed, kNotUsed, kNotUsed};
    const uint8_t e = r.record.status.error;
    for (int i = 0; i < 8; ++i) {
      page.Set(QStringLiteral("ErrLabel%1").arg(i + 1), Utf8(texts[i]));
      const bool on = i < 5 && ((e >> i) & 1);
      page.SetLamp(QStringLiteral("ErrN%1").arg(i + 1), on ? (i == 0 ? kLampInfoOn : kLampErrorOn) : kLampOff);
      page.Set(QStringLiteral("Err2Label%1").arg(i + 1), QString());
      page.SetLamp(QStringLiteral("Err2N%1").arg(i + 1), kLampOff);
    }
    return;
  }
  // Variant 0x06, and variant 0x04 from version 8 on, swap in the indicator and temperature-sensor
  // captions.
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
    // An empty caption marks a bit with no meaning on this variant or version; the loop below
    // treats it like kNotUsed.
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
  // On 0x05 and 0x21, bit 7 of the second byte lights as a state rather than as an error.
  const bool stateLast = v == 0x05 || v == 0x21;
  for (int byte = 0; byte < 2; ++byte) {
    const char* const* texts = byte == 0 ? first : second;
    const QString stem = byte == 0 ? QStringLiteral("Err") : QStringLiteral("Err2");
    for (int i = 0; i < 8; ++i) {
      const QString text = Utf8(texts[i]);
      page.Set(stem + QStringLiteral("Label%1").arg(i + 1), text);
      const bool used = !text.isEmpty() && text != Utf8(kNotUsed);
      int picture = kLampOff;
      // A lamp lights only when its bit is set in record.processors and the bit has a real
      // caption. A lit bit 0 of the first byte is shown as info.
      if (used && ((r.record.processors[byte] >> i) & 1)) {
        picture = (byte == 0 && i == 0) ? kLampInfoOn : (byte == 1 && i == 7 && stateLast) ? kLampStateOn : kLampErrorOn;
      }
      page.SetLamp(stem + QStringLiteral("N%1").arg(i + 1), picture);
    }
  }
}

void DrawNetwork(TPageView& page, const TReadResult& r) {
  // The network values come from PageNetwork and are each formatted with kNetFormat; the phase
  // count comes straight from the identity.
  const TPageNetwork n = PageNetwork(r);
  page.Set(QStringLiteral("PowerFactor"), FormatC(kNetFormat, n.factor));
  page.Set(QStringLiteral("ActivePower"), FormatC(kNetFormat, n.p));
  page.Set(QStringLiteral("ReactivePower"), FormatC(kNetFormat, n.q));
  page.Set(QStringLiteral("GrossPower"), FormatC(kNetFormat, n.s));
  page.Set(QStringLiteral("NetHZ"), FrequencyText(r.record.status.frequency, r.identity));
  page.Set(QStringLiteral("PhaseAmount"), QString::number(r.identity.phaseCount));
}

void DrawPrecise(TPageView& page, const TReadResult& r) {
  // The precise page is shown only when the device reports a nonzero profile constant.
  const bool shown = r.identity.profileConstant != 0;
  page.SetPageVisible("Phase24TabSheet", shown);
  // Read only while their page is shown: otherwise the page keeps what it had.
  if (!shown || !r.precise) return;
  const TPreciseValues& v = r.preciseValues;
  auto text = [](double x) { return TAccuracyDataManager::Text(x); };
  // The angle labels use lower-case phase letters, unlike the other names.
  const char* small[3] = {"a", "b", "c"};
  for (int p = 0; p < 3; ++p) {
    const QString x = QLatin1String(kPhaseLetters[p]);
    page.Set(QStringLiteral("I10") + x, text(v.current[p]));
    page.Set(QStringLiteral("U10") + x, text(v.voltage[p]));
    page.Set(QStringLiteral("P10") + x, text(v.active[p]));
    page.Set(QStringLiteral("PR10") + x, text(v.reactive[p]));
    page.Set(QStringLiteral("Ul10") + x, text(v.lineVoltage[p]));
    page.Set(QStringLiteral("S") + x, text(v.apparent[p]));
    page.Set(QStringLiteral("ArcUI") + QLatin1String(small[p]), text(v.angleUI[p]));
    page.Set(QStringLiteral("ArcUU") + QLatin1String(small[p]), text(v.angleUU[p]));
  }
  page.Set(QStringLiteral("I0"), text(v.zeroCurrent));
  page.Set(QStringLiteral("U0"), text(v.zeroVoltage));
}

}  // namespace

// Converts each phase's raw current and voltage, and sums active and reactive power over the three
// phases.
TPageNetwork PageNetwork(const TReadResult& r) {
  const TRawPhase* ph = r.record.phase;
  double i[3], u[3], p = 0, q = 0;
  for (int k = 0; k < 3; ++k) {
    i[k] = datGetTrueCurrent(ph[k].current);
    u[k] = datGetTrueVoltage(ph[k].voltage);
    p += datGetTruePowerActive(ph[k].active);
    q += datGetTruePowerReactive(ph[k].reactive);
  }
  // Input types 2 and 4 use the two-element form √3/2·(IaUa + IcUc), which ignores phase B;
  // otherwise S is the sum of the three I·U products. With 10 A and 100 V on each phase, that
  // gives 1732.05 against 3000.
  const bool twoElements = r.identity.inputType == 2 || r.identity.inputType == 4;
  const double s = twoElements ? std::sqrt(3.0) / 2.0 * (i[0] * u[0] + i[2] * u[2]) : i[0] * u[0] + i[1] * u[1] + i[2] * u[2];
  // The power factor is P/S, or −1 when S is zero, so a dead line gives −1 instead of a division
  // by zero. P = 1500 over S = 3000 gives 0.5.
  return {p, q, s, s == 0 ? -1.0 : p / s};
}

TPageView MeasurementPageView(const TReadResult& r, const TPageClock& clock) {
  TPageView view;
  TPageView& page = view;
  const TSensorType& id = r.identity;
  const TDisplayRecord& d = r.record;
  // The energy page is hidden for 517 models.
  page.SetPageVisible("TabSheetEnergy", !Is517Model(&id, 0));
  page.Set(QStringLiteral("summPowerActive"), ActivePowerSumText(d.sumActive, id));
  page.Set(QStringLiteral("summPowerReactive"), ReactivePowerSumText(d.sumReactive, id));
  page.Set(QStringLiteral("fix2Frequency"), FrequencyText(d.fix2Frequency, id));
  // The fix2 outputs are shown as four bits, and the telesignals from bit 2 on as six bits, least
  // significant first.
  page.Set(QStringLiteral("fix2TU"), Bits(d.fix2Telecontrol, 4));
  page.Set(QStringLiteral("fix2TC"), Bits(d.fix2Telesignal >> 2, 6));
  // Each helper writes its own names. DrawPrecise runs last and may leave the precise labels out
  // entirely.
  DrawPhases(page, r);
  DrawLineVoltages(page, r);
  DrawEnergy(page, r);
  DrawFixed(page, r, clock);
  DrawIndicators(page, r);
  DrawSetpoints(page, r);
  DrawStatus(page, r);
  DrawNetwork(page, r);
  DrawPrecise(page, r);
  return view;
}

}  // namespace morvell
