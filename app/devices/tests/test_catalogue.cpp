// The device catalogue: type names, the capability rows, the variant and
// curve checks, and the speed tests against the simulated line.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

#include "channels/channelslots.h"
#include "core/scriptedmessageservice.h"
#include "devicelinetest.h"
#include "devices/cataloguetexts.h"
#include "devices/devicecatalogue.h"
#include "devices/devicenames.h"
#include "devices/speedtests.h"
#include "io4710.h"
#include "sim_line.h"

using namespace morvell;

namespace {

// Builds a 4710 identity with only the variant, version and curve flag set and every other field
// zero.
TSensorType Identity(int variant, int version, int curve = 0) {
  TSensorType t{};
  t.model = IO_MODEL_4710;
  t.variant = static_cast<uint8_t>(variant);
  t.version = static_cast<uint8_t>(version);
  t.curveSupport = static_cast<uint8_t>(curve);
  return t;
}

// Builds the expected message text from the same format string as the catalogue, with the model
// and variant as unsigned arguments.
QString Formatted(const char* format, unsigned model, unsigned variant) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, model, variant);
  return QString::fromUtf8(buffer);
}

QString FormattedSpeed(const char* format, int speed) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, speed);
  return QString::fromUtf8(buffer);
}

}  // namespace

TEST(DeviceTypeName, TransducersShareOneNameAndUnknownCodesHaveTheirOwn) {
  // The two transducer codes give the same name, while an unlisted code gets the shared unknown
  // name.
  EXPECT_EQ(DeviceTypeName(0x0517), DeviceTypeName(0x4710));
  EXPECT_EQ(DeviceTypeName(0x3745), QString::fromUtf8(UnknownDeviceTypeNameUtf8()));
  EXPECT_NE(DeviceTypeName(0x3760), DeviceTypeName(0x3745));
  EXPECT_NE(DeviceTypeName(0x3741), DeviceTypeName(0x3742));
}

struct CapabilityCase {
  TCapability capability;
  int variant;
  int version;
  bool accepted;
};

class Capability : public ::testing::TestWithParam<CapabilityCase> {};

TEST_P(Capability, RowDecides) {
  const CapabilityCase& c = GetParam();
  EXPECT_EQ(CapabilityAccepts(c.capability, Identity(c.variant, c.version)), c.accepted);
}

// The ProfilesConfig cases pin a version boundary for variant 0x05: version 19 is refused and 20
// is accepted. Variant 0x18 is accepted at version 0, and 0x17 is refused even at version 99.
INSTANTIATE_TEST_SUITE_P(
    Rows, Capability,
    ::testing::Values(CapabilityCase{TCapability::SensorConfig, 0x06, 1, true},
                      CapabilityCase{TCapability::ClockCorrection, 0x06, 1, false},
                      CapabilityCase{TCapability::ClockCorrection, 0x21, 0, true},
                      CapabilityCase{TCapability::Journals, 0x03, 50, false},
                      CapabilityCase{TCapability::Tariffs, 0x05, 40, false},
                      CapabilityCase{TCapability::Tariffs, 0x18, 0, true},
                      CapabilityCase{TCapability::ProfilesConfig, 0x05, 19, false},
                      CapabilityCase{TCapability::ProfilesConfig, 0x05, 20, true},
                      CapabilityCase{TCapability::ProfilesConfig, 0x18, 0, true},
                      CapabilityCase{TCapability::ProfilesConfig, 0x17, 99, false},
                      CapabilityCase{TCapability::Curve, 0x06, 30, false}));

TEST(CheckVariant, RefusalNamesModelAndVariant) {
  TScriptedMessageService service;
  TMessageServiceScope scope(service);
  // Accepted checks add no message, so exactly the two refusals appear, in call order.
  EXPECT_TRUE(CheckVariant(Identity(0x17, 1)));
  EXPECT_FALSE(CheckVariant(Identity(0x06, 1)));
  EXPECT_FALSE(CheckCurveSupport(Identity(0x18, 1, 0)));
  EXPECT_TRUE(CheckCurveSupport(Identity(0x18, 1, 1)));
  EXPECT_EQ(service.MessageTexts(),
            (QStringList{Formatted(cataloguetexts::kUnsupportedFormat, 0x4710, 0x06),
                         Formatted(cataloguetexts::kNoCurveFormat, 0x4710, 0x18)}));
  // The refusal shows the model and variant joined by a dash.
  EXPECT_TRUE(service.MessageTexts().front().contains(QStringLiteral("4710-06")));
}

class OnLine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override {
    // Transducer 5 has an accepted variant and transducer 7 a refused one. Address 9 has no
    // device.
    return "[transducer]\naddress = 5\nvariant = 0x18\nversion = 3\n"
           "[transducer]\naddress = 7\nvariant = 0x06\n";
  }
};

TEST_F(OnLine, ReadCheckedIdentityAndPresence) {
  TSensorType identity{};
  EXPECT_TRUE(ReadCheckedIdentity(handle_, 5, &identity));
  EXPECT_EQ(identity.variant, 0x18);
  EXPECT_FALSE(ReadCheckedIdentity(handle_, 7, nullptr));
  EXPECT_FALSE(CheckPresent(handle_, 9));
  EXPECT_TRUE(CheckPresent(handle_, 7));
  EXPECT_FALSE(IsPasswordResettable(handle_, 5, nullptr));
  // Exactly two messages result, and the first is the variant refusal for address 7.
  EXPECT_EQ(service_.MessageTexts().size(), 2);
  EXPECT_EQ(service_.MessageTexts().at(0), Formatted(cataloguetexts::kUnsupportedFormat, 0x4710, 0x06));
}

TEST_F(OnLine, ModuleWindowOnATransducerNamesBothCodes) {
  bool ran = false;
  // The type mismatch stops the callback from running. The message names both the expected module
  // code and the transducer's model.
  EXPECT_FALSE(ExpectModuleType(handle_, 5, 0x3741, [&](const TDeviceType&) { ran = true; }));
  EXPECT_FALSE(ran);
  ASSERT_EQ(service_.MessageTexts().size(), 1);
  EXPECT_TRUE(service_.MessageTexts().front().contains(QStringLiteral("3741")));
  EXPECT_TRUE(service_.MessageTexts().front().contains(QStringLiteral("4710")));
}

TEST_F(OnLine, SpeedTestReportsTheRefusedSpeedAndReturnsToTheStart) {
  // The device takes every speed but 57600: there its speed change is lost.
  const bool result = TestDeviceSpeeds(handle_, 5, false, false, [this](uint32_t speed) {
    // The hook runs on the worker just before each step, so the fault hits only the speed change
    // to 57600.
    if (speed == 57600) sim().injectFault(5, "ignore-writes once");
  });
  EXPECT_FALSE(result);
  const QStringList errors = service_.MessageTexts();
  EXPECT_EQ(errors, QStringList{FormattedSpeed(cataloguetexts::kSpeedErrorFormat, 57600)});
  // 115200 was tried after the failure.
  bool tried115200 = false;
  for (const TShown& shown : service_.Shown())
    tried115200 = tried115200 || shown.text == FormattedSpeed(cataloguetexts::kTestingSpeedFormat, 115200);
  EXPECT_TRUE(tried115200);
  // The start was the port's own 9600, since searchFirst is false, so the port ends there.
  EXPECT_EQ(comGetSpeed(handle_), 9600u);
  uint16_t address = 0;
  // The device still answers at 9600, which shows it was sent back to the start speed too.
  EXPECT_EQ(kvGetAddress(handle_, 5, &address), 1);
  EXPECT_EQ(address, 5);
}

TEST_F(OnLine, FindDeviceSpeedFindsTheLineSpeed) {
  // 9600 comes after 1200, 2400 and 4800 in the search list, which are tried and get no answer.
  // Because something answered, no error message appears.
  EXPECT_EQ(FindDeviceSpeed(handle_), 9600u);
  EXPECT_TRUE(service_.MessageTexts().isEmpty());
}
