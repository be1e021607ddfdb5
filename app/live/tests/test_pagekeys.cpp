// Every name the page rules write, for every kind of device, is the name of
// a widget of the measurement pages: a misspelt name would leave its value
// unshown.
#include <gtest/gtest.h>

#include <QTabWidget>

#include "io4710.h"
#include "live/measurementpages.h"
#include "live/pageview.h"

using namespace morvell;

namespace {

// One device identity per instance: name only labels the instance, and the other fields go into
// the read result's identity, narrowed to bytes.
struct DeviceCase {
  const char* name;
  int variant;
  int version;
  uint16_t model;
  int telecontrol;
  int analogInputs;
};

class PageKeys : public ::testing::TestWithParam<DeviceCase> {};

}  // namespace

TEST_P(PageKeys, EveryKeyNamesAWidget) {
  const DeviceCase& c = GetParam();
  QTabWidget tabs;
  TMeasurementPages pages(&tabs);
  TReadResult r;
  // Only the identity differs between instances; phaseCount stays 3 for every device.
  r.identity.model = c.model;
  r.identity.variant = static_cast<uint8_t>(c.variant);
  r.identity.version = static_cast<uint8_t>(c.version);
  r.identity.telecontrolCount = static_cast<uint8_t>(c.telecontrol);
  r.identity.analogInputCount = static_cast<uint8_t>(c.analogInputs);
  r.identity.phaseCount = 3;
  // Every bit of the status, processor, telecontrol and telesignal bytes is set, so names the
  // rules write only for a set bit are checked as well.
  r.record.status.error = 0xFF;
  r.record.processors[0] = 0xFF;
  r.record.processors[1] = 0xFF;
  r.record.status.telecontrol = 0xFF;
  r.record.status.telesignal = 0xFF;
  const TPageView view = MeasurementPageView(r, TPageClock{});
  EXPECT_FALSE(view.texts.isEmpty());
  // An empty list means every text and lamp key in the view matched a widget of the pages.
  EXPECT_EQ(pages.UnknownNames(view), QStringList());
  // A name no widget carries is told, not passed over.
  TPageView wrong = view;
  wrong.Set(QStringLiteral("NoSuchLabel"), QStringLiteral("1"));
  wrong.SetLamp(QStringLiteral("NoSuchLamp"), kLampOff);
  // The expected order puts the unknown text name before the unknown lamp name.
  EXPECT_EQ(pages.UnknownNames(wrong), (QStringList{QStringLiteral("NoSuchLabel"), QStringLiteral("NoSuchLamp")}));
}

// Each instance takes its case's name, so a failure names the device, for example
// Devices/PageKeys.EveryKeyNamesAWidget/v04_7.
INSTANTIATE_TEST_SUITE_P(Devices, PageKeys,
                         ::testing::Values(DeviceCase{"v03", 0x03, 1, IO_MODEL_4710, 4, 1},
                                           DeviceCase{"v04_7", 0x04, 7, IO_MODEL_4710, 4, 2},
                                           DeviceCase{"v04_0x11", 0x04, 0x11, IO_MODEL_4710, 4, 1},
                                           DeviceCase{"v05", 0x05, 30, IO_MODEL_4710, 4, 1},
                                           DeviceCase{"v06", 0x06, 1, IO_MODEL_4710, 2, 1},
                                           DeviceCase{"v17", 0x17, 23, IO_MODEL_4710, 3, 2},
                                           DeviceCase{"v18", 0x18, 1, IO_MODEL_4710, 8, 1},
                                           DeviceCase{"v21_0517", 0x21, 1, IO_MODEL_0517, 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });
