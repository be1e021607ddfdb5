/*
 * Builds the modal RK3743 mask dialog: two checkable input lists, one for the event journal mask
 * and one for the telesignal mask, with Read, Write and Exit buttons. ShowConfig must come first,
 * since it stores the channel and address the buttons use, and then runs the dialog until it
 * closes. Read and Write hand a mask engine call to Run; Read fills a buffer of two optional masks
 * shared with the done callback, which copies only the masks that were read into their lists. Bit
 * n of a mask is list row n in both directions.
 */
#include "modules/rk3743/fmmconfigrk3743.h"

#include "core/utf8text.h"
#include "modules/rk3743/rk3743masks.h"
#include "modules/rk3743/rk3743texts.h"
#include "modules/rules/rk3743data.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

// Makes a group box holding a list with one row per input, each captioned with the TC text and its
// 1-based number, adds the group to the given row and returns the list; rows start unchecked and,
// without ItemIsSelectable, can only be checked.
QListWidget* MaskList(const QString& name, const char* caption, const char* hint, QWidget* parent,
                      QHBoxLayout* into) {
  auto* group = new QGroupBox(Utf8(caption), parent);
  group->setObjectName(QStringLiteral("Group") + name);
  auto* box = new QVBoxLayout(group);
  auto* list = new QListWidget(group);
  list->setObjectName(name);
  list->setToolTip(Utf8(hint));
  const QString tc = Utf8(rk3743texts::kTc);
  for (int i = 0; i < modules::kRk3743Inputs; ++i) {
    auto* item = new QListWidgetItem(tc + QString::number(i + 1), list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  box->addWidget(list);
  into->addWidget(group);
  return list;
}

}  // namespace

TfmConfigRK3743::TfmConfigRK3743(QWidget* parent) : TModuleDialog(parent) {
  setObjectName(QStringLiteral("fmConfigRK3743"));
  setWindowTitle(Utf8(rk3743texts::kConfigCaption));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  events_ = MaskList(QStringLiteral("ListEvents"), rk3743texts::kEvents, rk3743texts::kEventsHint, this, lists);
  telesignals_ = MaskList(QStringLiteral("ListTelesignals"), rk3743texts::kTelesignals, rk3743texts::kTelesignalsHint,
                          this, lists);
  layout->addLayout(lists);
  auto* buttons = new QHBoxLayout;
  read_ = Button(QStringLiteral("ButtonRead"), rk3743texts::kRead, this);
  write_ = Button(QStringLiteral("ButtonWrite"), rk3743texts::kWrite, this);
  auto* exit = Button(QStringLiteral("ButtonExit"), rk3743texts::kExit, this);
  buttons->addWidget(read_);
  buttons->addWidget(write_);
  buttons->addWidget(exit);
  layout->addLayout(buttons);

  connect(read_, &QPushButton::clicked, this, [this] {
    // Channel and address are copied for the engine call; masks is shared so the done callback
    // sees what the engine filled in.
    const int32_t channel = channel_;
    const int address = address_;
    auto masks = std::make_shared<TRk3743Masks>();
    Run(read_, [channel, address, masks](const TEngineContext& steps) {
      return TRk3743MaskEngine(channel, address).Read(*masks, steps);
    }, [this, masks](const TEngineOutcome&) {
      // A mask that was not read leaves its list as it was.
      if ((*masks)[0]) Show(events_, *(*masks)[0]);
      if ((*masks)[1]) Show(telesignals_, *(*masks)[1]);
    });
  });
  connect(write_, &QPushButton::clicked, this, [this] {
    const int32_t channel = channel_;
    const int address = address_;
    // The masks are taken from the lists at the click, before the write runs.
    const uint8_t events = EventMask();
    const uint8_t telesignals = TelesignalMask();
    Run(write_, [channel, address, events, telesignals](const TEngineContext& steps) {
      return TRk3743MaskEngine(channel, address).Write(events, telesignals, steps);
    });
  });
  connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

bool TfmConfigRK3743::ShowConfig(int32_t channel, int address) {
  // Returns false without doing anything while the dialog is shown or its worker still runs;
  // otherwise it blocks in exec until the dialog closes.
  if (isVisible() || Worker().Running()) return false;
  channel_ = channel;
  address_ = address;
  exec();
  return true;
}

uint8_t TfmConfigRK3743::MaskOf(const QListWidget* list) {
  uint8_t mask = 0;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) mask = static_cast<uint8_t>(mask | (1u << i));
  return mask;
}

void TfmConfigRK3743::Show(QListWidget* list, uint32_t mask) {
  // Row i shows bit i, so 0x05 checks rows 0 and 2; bits past the last row are ignored.
  for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState((mask >> i) & 1 ? Qt::Checked : Qt::Unchecked);
}

uint8_t TfmConfigRK3743::EventMask() const { return MaskOf(events_); }
uint8_t TfmConfigRK3743::TelesignalMask() const { return MaskOf(telesignals_); }

void TfmConfigRK3743::SetMasks(uint8_t events, uint8_t telesignals) {
  Show(events_, events);
  Show(telesignals_, telesignals);
}

}  // namespace morvell
