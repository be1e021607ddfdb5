// The frame view offscreen on the simulated line: opened from the port
// monitor, the exchanges' frames grouped and judged, the filters, the ring's
// bound, saving, and no listener once closed.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "sim_line.h"
#include "tools/fmmframes.h"
#include "tools/fmmportstat.h"
#include "tools/framemodel.h"

using namespace morvell;
using morvell::sim::testing::SimLine;

// Checks frame capture through the port monitor's frame view, and the frame model's ring on its
// own.
class Frames : public QObject {
  Q_OBJECT
 private slots:
  // Redirects settings once for the whole class, since no test here writes settings it would need
  // to reset.
  void initTestCase() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path()); }

  void framesOfTheLineFilteredAndSaved() {
    // Two transducers, at addresses 1 and 2.
    SimLine sim("[transducer]\naddress = 1\n[transducer]\naddress = 2\n");
    const int32_t channel = comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != -1);
    TfmPortStat monitor;
    monitor.StartMonitor(channel);
    // The button opens a TfmFrames view as a child of the monitor, which findChild then locates.
    monitor.findChild<QPushButton*>(QStringLiteral("FramesButton"))->click();
    auto* view = monitor.findChild<TfmFrames*>();
    QVERIFY(view && view->isVisible());
    TDeviceType identity{};
    QVERIFY(kvGetType(channel, 1, &identity) != IO_MODEL_NONE);
    QVERIFY(kvGetType(channel, 2, &identity) != IO_MODEL_NONE);
    // Address 9 has no device, so its request ends without an answer.
    QCOMPARE(kvGetType(channel, 9, &identity), IO_MODEL_NONE);
    // Moves the frames queued so far into the model; rows only appear after this call.
    view->TakeQueued();
    TFrameModel* model = view->Model();
    // Three requests make six rows: an out frame and an answer each for addresses 1 and 2, and an
    // out frame plus a timeout row for address 9, which is row 5.
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(model->RowAt(0).direction, IO_FRAME_OUT);
    // An answer row has its request's sequence number and a positive time since that request.
    QCOMPARE(model->RowAt(1).sequence, model->RowAt(0).sequence);
    QVERIFY(model->RowAt(1).sinceRequestUs > 0);
    QCOMPARE(model->RowAt(5).verdict, IO_FRAME_TIMEOUT);

    view->findChild<QLineEdit*>(QStringLiteral("FilterAddress"))->setText(QStringLiteral("0x02"));
    // Filtering on address 0x02 leaves only that device's request and answer.
    QCOMPARE(model->rowCount(), 2);
    view->findChild<QLineEdit*>(QStringLiteral("FilterAddress"))->clear();
    view->findChild<QComboBox*>(QStringLiteral("FilterVerdict"))->setCurrentIndex(1);  // errors only
    // Errors only leaves just the timeout row of address 9.
    QCOMPARE(model->rowCount(), 1);
    QVERIFY(model->LineOf(0).contains(QStringLiteral("timeout")));
    view->findChild<QComboBox*>(QStringLiteral("FilterVerdict"))->setCurrentIndex(0);

    const QString path = dir_.filePath(QStringLiteral("frames.txt"));
    QVERIFY(view->SaveTo(path));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // With the filter back to all, the saved file has one line per row, six in all.
    QCOMPARE(saved.readAll().count('\n'), 6);

    // Closed, the view listens no more.
    view->close();
    // A new exchange after close adds nothing, even after taking queued frames.
    QVERIFY(kvGetType(channel, 1, &identity) != IO_MODEL_NONE);
    view->TakeQueued();
    QCOMPARE(model->rowCount(), 6);
    monitor.reject();
    comCloseDevice(channel);
  }

  // Adds capacity plus 10 rows numbered from 0. The ring keeps the newest, so 10 are dropped and
  // the first row kept has sequence 10.
  void ringKeepsTheNewest() {
    TFrameModel model;
    std::vector<frames::TFrameRow> rows(frames::kFrameRingCapacity + 10);
    for (size_t i = 0; i < rows.size(); ++i) rows[i].sequence = static_cast<uint32_t>(i);
    model.Add(std::move(rows));
    QCOMPARE(static_cast<size_t>(model.rowCount()), frames::kFrameRingCapacity);
    QCOMPARE(model.Dropped(), uint64_t{10});
    QCOMPARE(model.RowAt(0).sequence, 10u);
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  TMessageServiceScope scope_{messages_};
};

QTEST_MAIN(Frames)
#include "tst_frames.moc"
