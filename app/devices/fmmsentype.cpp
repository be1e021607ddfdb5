/*
 * Fills and shows the device information dialog. The constructor builds two label grids from the
 * row tables in sentypetexts.h, one for transducers and one for I/O modules, and files every value
 * label in values_ under its control name. Fill identifies the device with kvGetType through
 * CallWaiting and picks a panel from the model kind the call returns. It then writes the value
 * texts in table order, and FillChecksums adds the two checksums read with command 3. Fill must
 * store channel_ and address_ before FillChecksums reads them, and ShowDeviceInfo shows the dialog
 * modally only when Fill succeeded.
 */
#include "devices/fmmsentype.h"

#include "core/commandtable.h"
#include "core/littleendian.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "core/waitingcall.h"
#include "core/windowregistry.h"
#include "devices/sentypetexts.h"
#include "ui/placement.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace morvell {
namespace {

QString Dec(int64_t value) { return QString::number(value); }

// Command 3 answers the program checksums after its two leading bytes.
constexpr int kReadAddressCommand = 3;
// Two leading bytes plus two 4-byte checksums (2 + 4 + 4), read at offsets 2 and 6 by
// ChecksumTexts.
constexpr int kChecksumAnswerSize = 10;

}  // namespace

QStringList SensorInfoValues(const TSensorType& identity) {
  const TSensorType id = identity;  // an aligned copy of the packed record
  // Gives 19 texts in the order of the first 19 rows of kSensorRows, because Fill indexes that
  // table by the text's position. The two checksum rows at the end of the table are filled
  // separately. The revision row joins two fields with a dot, so 2 and 1 give "2.1". Only a
  // curveSupport of exactly 1 shows the yes text.
  return {Utf8(sentypetexts::kSensorPrefix) + HexText(id.model, 4),
          HexText(id.variant, 2),
          Dec(id.inputType) + QLatin1Char('.') + Dec(id.supplyKind),
          Dec(id.modification),
          Dec(id.serial),
          Dec(id.supplyVoltage),
          Dec(id.inputVoltage),
          Dec(id.inputCurrent),
          Dec(id.phaseCount),
          Dec(id.telecontrolCount),
          Dec(id.telesignalCount),
          Dec(id.analogInputCount),
          Dec(id.analogCurrent),
          Dec(id.impulsesPerKWh),
          Dec(id.setpointCount),
          Utf8(id.curveSupport == 1 ? sentypetexts::kYes : sentypetexts::kNo),
          Dec(id.version),
          Dec(id.processorCount),
          Dec(id.subModel)};
}

QStringList ModuleInfoValues(const TModuleType& identity) {
  const TModuleType id = identity;
  // Gives 10 texts matching the first 10 rows of kModuleRows. The last row joins the port counts
  // with a slash, so 2 and 1 give "2/1".
  return {Utf8(sentypetexts::kModulePrefix) + HexText(id.type, 4),
          Dec(id.hardwareVersion),
          Dec(id.softwareVersion),
          Dec(id.serial),
          Dec(id.discreteInputCount),
          Dec(id.analogInputCount),
          Dec(id.discreteOutputCount),
          Dec(id.analogOutputCount),
          Dec(id.counterCount),
          Dec(id.rs232Count) + QLatin1Char('/') + Dec(id.rs485Count)};
}

QStringList ChecksumTexts(const uint8_t answer[10]) {
  // Both checksums are stored little-endian: bytes 2..5 holding 78 56 34 12 give 0x12345678.
  return {HexText(LoadLe32(answer + 2), 8), HexText(LoadLe32(answer + 6), 8)};
}

TfmDeviceType::TfmDeviceType(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmDeviceType"));
  setWindowTitle(Utf8(sentypetexts::kCaption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  sensorPanel_ = BuildPanel("BoxType4710", sentypetexts::kSensorRows, 3);
  modulePanel_ = BuildPanel("BoxTypeRKxx", sentypetexts::kModuleRows, 2);
  layout->addWidget(sensorPanel_);
  layout->addWidget(modulePanel_);
  // Both panels share the layout and only one is shown at a time. Fill swaps them according to the
  // kind of device that answered.
  modulePanel_->hide();
  setFixedSize(621, 213);
  KeepPlaced(this, TPlacement::Standard);
}

// Row 0 of the grid holds a parameter/data header for each column pair. The table rows then run
// down each pair in turn, column by column.
QWidget* TfmDeviceType::BuildPanel(const char* name, std::span<const sentypetexts::TInfoRow> rows, int columnPairs) {
  const int rowCount = static_cast<int>(rows.size());
  auto* panel = new QWidget(this);
  panel->setObjectName(QLatin1String(name));
  panel->setToolTip(Utf8(sentypetexts::kPanelHint));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setVerticalSpacing(1);
  for (int pair = 0; pair < columnPairs; ++pair) {
    auto* parameter = new QLabel(Utf8(sentypetexts::kHeaderParameter), panel);
    auto* data = new QLabel(Utf8(sentypetexts::kHeaderData), panel);
    parameter->setStyleSheet(QStringLiteral("font-weight: bold;"));
    data->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(parameter, 0, pair * 2);
    grid->addWidget(data, 0, pair * 2 + 1);
  }
  // Rounds up, so 21 transducer rows over 3 pairs give 7 per column, and 12 module rows over 2
  // pairs give 6.
  const int perColumn = (rowCount + columnPairs - 1) / columnPairs;
  for (int i = 0; i < rowCount; ++i) {
    // With 7 per column, row index 8 lands in grid row 2 of the second pair, at label column 2 and
    // value column 3.
    const int row = 1 + i % perColumn;
    const int column = (i / perColumn) * 2;
    grid->addWidget(new QLabel(Utf8(rows[static_cast<size_t>(i)].label), panel), row, column);
    auto* value = new QLabel(panel);
    value->setObjectName(QLatin1String(rows[static_cast<size_t>(i)].control));
    value->setStyleSheet(QStringLiteral("color: navy;"));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, column + 1);
    // One hash serves both panels, so a control name must be unique across both tables. A repeated
    // name would make the later label replace the earlier one.
    values_.insert(value->objectName(), value);
  }
  // The empty row after the last one takes all the spare height, which keeps the rows packed at
  // the top.
  grid->setRowStretch(perColumn + 1, 1);
  return panel;
}

bool TfmDeviceType::Fill(int32_t channel, int address) {
  channel_ = channel;
  address_ = address;
  struct TRead {
    int32_t result = IO_MODEL_NONE;
    TDeviceType record{};
  };
  // The lambda captures channel and address by value and hands back the identify result together
  // with the record it filled.
  const TRead read = CallWaiting<TRead>([channel, address] {
    TRead r;
    r.result = kvGetType(channel, address, &r.record);
    return r;
  });
  const int32_t result = read.result;
  const TDeviceType& record = read.record;
  if (result == IO_MODEL_NONE) {
    // Our identify gives one answer for silence and for a model it does not
    // know; a silent device leaves the model code 0.
    const uint16_t model = record.sensor.model;
    // A zero model code is taken as silence and gets the no-answer message. Any other code is
    // reported as an unknown type, followed by its four hex digits.
    if (model == 0)
      MsgNoAnswer(address);
    else
      Messages().ShowError(Utf8(sentypetexts::kUnknownType) + HexText(model, 4));
    return false;
  }
  // Both transducer models share the sensor panel and its checksum labels.
  if (result == IO_MODEL_4710 || result == IO_MODEL_0517) {
    const QStringList texts = SensorInfoValues(record.sensor);
    for (int i = 0; i < texts.size(); ++i) values_.value(QLatin1String(sentypetexts::kSensorRows[i].control))->setText(texts[i]);
    FillChecksums("CRCAllMemoryLabel", "CRCDimentionLabel");
    modulePanel_->hide();
    sensorPanel_->show();
    return true;
  }
  if (result == IO_MODEL_MODULE) {
    const QStringList texts = ModuleInfoValues(record.module);
    for (int i = 0; i < texts.size(); ++i) values_.value(QLatin1String(sentypetexts::kModuleRows[i].control))->setText(texts[i]);
    FillChecksums("CRCAllMemoryUSO", "CRCDimentionUSO");
    sensorPanel_->hide();
    modulePanel_->show();
    return true;
  }
  // Any other model result shows no message and returns false.
  return false;
}

void TfmDeviceType::FillChecksums(const char* wholeControl, const char* metrologyControl) {
  // These "0" texts stay in place when the command does not return 1.
  QStringList texts{QStringLiteral("0"), QStringLiteral("0")};
  const int32_t channel = channel_;
  const int address = address_;
  using TAnswer = std::optional<std::array<uint8_t, kChecksumAnswerSize>>;
  const TAnswer answer = CallWaiting<TAnswer>([channel, address]() -> TAnswer {
    // The command is sent with nine zero parameter bytes.
    uint8_t parameters[9] = {};
    std::array<uint8_t, kChecksumAnswerSize> a{};
    if (ipcCmdRun(channel, address, kReadAddressCommand, parameters, a.data(), kChecksumAnswerSize, 0, 0) != 1)
      return std::nullopt;
    return a;
  });
  if (answer) texts = ChecksumTexts(answer->data());
  values_.value(QLatin1String(wholeControl))->setText(texts[0]);
  values_.value(QLatin1String(metrologyControl))->setText(texts[1]);
}

bool TfmDeviceType::ShowDeviceInfo(int32_t channel, int address) {
  // The dialog is never shown when Fill fails, and in that case the caller gets false.
  if (!Fill(channel, address)) return false;
  exec();
  return true;
}

void RegisterDeviceTypeWindow(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmDeviceType"), [](QWidget* main) { return new TfmDeviceType(main); });
  // The command lambda holds the registry by reference, so the registry must outlive the command.
  // The command also yields false when no window is registered under the name.
  registry.RegisterCommand(CommandName(TCommand::DeviceType), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmDeviceType>(QStringLiteral("TfmDeviceType"));
    return window && window->ShowDeviceInfo(r.channel, r.address);
  }, TCommandOpening{.before = TBeforeOpen::AskAddress});
}

}  // namespace morvell
