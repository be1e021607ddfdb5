// The number fields of the configuration windows, one table: whatever is
// typed, a field shows the nearer limit of what its byte or word can carry
// at once, so it never shows a value other than the one that is written.
#include "config/fmmprofilesconfig.h"
#include "config/fmmsensorconfig.h"
#include "config/fmmustavki.h"

#include <QAbstractSpinBox>
#include <QTest>

#include <functional>
#include <memory>

using namespace morvell;

class FieldLimitsTest : public QObject {
  Q_OBJECT

 private slots:
  void typedValuesShowTheNearerLimit() {
    struct Case {
      std::function<std::unique_ptr<QWidget>()> window;
      const char* field;
      const char* typed;
      double shown;
    };
    const auto sensor = [] { return std::make_unique<TfmSensorConfig>(); };
    const auto setpoints = [] { return std::make_unique<TfmUstavki>(); };
    const auto profiles = [] { return std::make_unique<TfmProfillesConfigForm>(); };
    const Case cases[] = {
        {sensor, "FixPeriod", "999.7", 255},
        {sensor, "FixPeriod", "-5", 0},
        {sensor, "PowerPeriod", "300", 255},
        {sensor, "PowerPeriod", "17", 17},
        {sensor, "PeriodTime", "300", 255},
        {sensor, "TSContactNoiseTimeCalc", "-5", 0},
        {setpoints, "TU3TimeOffEdit", "300", 255},
        {profiles, "IntervalEdit", "70000", 65535},
        {profiles, "RecordsAfterStop", "-1", 0},
    };
    for (const Case& c : cases) {
      const std::unique_ptr<QWidget> window = c.window();
      auto* field = window->findChild<QAbstractSpinBox*>(QLatin1String(c.field));
      QVERIFY2(field, c.field);
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, QLatin1String(c.typed));
      field->interpretText();
      QVERIFY2(field->property("value").toDouble() == c.shown, qPrintable(QStringLiteral("%1 %2 -> %3").arg(
                                                                   QLatin1String(c.field), QLatin1String(c.typed),
                                                                   field->property("value").toString())));
    }
  }
};

QTEST_MAIN(FieldLimitsTest)
#include "tst_fieldlimits.moc"
