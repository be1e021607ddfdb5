/*
 * Checks the typed setting keys against a per-user QSettings store that is redirected to a fresh
 * temporary directory for each test. The fixture helpers open the same store directly, to list its
 * keys, read raw values or plant values as an outside program would. Key objects carry their own
 * defaults and ranges; the tests show that reads create no keys, that each read sees the latest
 * stored value, that integers and booleans read back interchangeably, and that out-of-range keys
 * are neither read from the store nor written.
 */
#include "core/settingkeys.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morvell::settings {
namespace {

// Each test gets an empty per-user store of its own.
class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The path must be set before any key is read, or reads and writes would go to the real user
    // store; gtest builds a new fixture, and so a new empty directory, for each test.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
  }
  // Each helper opens its own QSettings on the same organisation and application names as the key
  // objects.
  QStringList StoredKeys() const {
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KV"), QStringLiteral("Morvell"));
    return raw.allKeys();
  }
  QVariant StoredValue(const QString& key) const {
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KV"), QStringLiteral("Morvell"));
    return raw.value(key);
  }
  void Store(const QString& key, const QVariant& value) const {
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KV"), QStringLiteral("Morvell"));
    raw.setValue(key, value);
  }

  QTemporaryDir dir_;
};

TEST_F(SettingsStore, EmptyStoreGivesTheDefaultsAndCreatesNoKey) {
  EXPECT_EQ(ComPortA.Read(), 1);
  EXPECT_EQ(ComPortSpeedA.Read(), 9600);
  EXPECT_EQ(CanalType.Read(), 1);
  EXPECT_EQ(ModeRTS.Read(), 3);
  EXPECT_EQ(SleepRead.Read(), 500);
  EXPECT_EQ(LastAddress.Read(), 1);
  EXPECT_EQ(MaxFindAddress.Read(), 254);
  EXPECT_EQ(ConstantRTC.Read(), 78693226);
  EXPECT_EQ(RecordCrash.Read(), 64);
  EXPECT_EQ(MediumDataFileName.Read(), QStringLiteral("MediumPhaseData.txt"));
  EXPECT_EQ(ServerName.Read(), QString());
  EXPECT_FALSE(WriteTU.Read());
  // Every port from 1 to kUseComCount defaults to in use.
  for (int port = 1; port <= kUseComCount; ++port) EXPECT_TRUE(UseCOM(port).Read()) << port;
  for (int rate : kCheckSpeedRates) EXPECT_TRUE(CheckSpeed(rate).Read()) << rate;
  for (int rate : kCheckBoxRates) EXPECT_EQ(CheckBox(rate).Read(), 1) << rate;

  // Every listed key reads its default.
  for (const TKeyInfo& key : AllKeys()) {
    const QString name = QString::fromLatin1(key.name);
    if (key.type == TKeyType::Text) {
      EXPECT_EQ(ReadText(name, QString::fromUtf8(key.textDefault)), QString::fromUtf8(key.textDefault));
    } else {
      EXPECT_EQ(ReadInt(name, key.intDefault), key.intDefault) << key.name;
    }
  }
  // None of the reads above created a key.
  EXPECT_TRUE(StoredKeys().isEmpty());
}

// AllowKV33 and AllowKV33Reference read one stored key with different defaults, 1 and 0; once a
// value is written both read it.
TEST_F(SettingsStore, EachReadingSiteKeepsItsOwnDefault) {
  EXPECT_EQ(AllowKV33.Read(), 1);
  EXPECT_EQ(AllowKV33Reference.Read(), 0);
  // A default passed to Read replaces the key's own, here 1000 for 500.
  EXPECT_EQ(SleepRead.Read(1000), 1000);
  AllowKV33Reference.Write(1);
  EXPECT_EQ(AllowKV33.Read(), 1);
  EXPECT_EQ(AllowKV33Reference.Read(), 1);
}

TEST_F(SettingsStore, WritesAreSeenByTheNextRead) {
  ASSERT_TRUE(SleepRead.Write(250));
  EXPECT_EQ(SleepRead.Read(), 250);
  EXPECT_EQ(StoredValue(QStringLiteral("SleepRead")).toInt(), 250);
  // A change made outside the program is seen at the next read.
  Store(QStringLiteral("SleepRead"), 300);
  // The value planted behind the key object is read, so Read keeps no cached copy.
  EXPECT_EQ(SleepRead.Read(), 300);
}

TEST_F(SettingsStore, BooleansAreStoredAsZeroOrOne) {
  ASSERT_TRUE(WriteTU.Write(true));
  // Booleans are stored as the text 1 or 0.
  EXPECT_EQ(StoredValue(QStringLiteral("WriteTU")).toString(), QStringLiteral("1"));
  ASSERT_TRUE(UseCOM(7).Write(false));
  EXPECT_EQ(StoredValue(QStringLiteral("UseCOM7")).toString(), QStringLiteral("0"));
  EXPECT_FALSE(UseCOM(7).Read());
  EXPECT_TRUE(UseCOM(8).Read());
}

struct RoundTrip {
  const char* name;
  QVariant stored;  // as written by the program or by someone else
  int32_t asInt;
  bool asBool;
};

class IntBoolRoundTrips : public SettingsStore, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(IntBoolRoundTrips, IntegersAndBooleansAreInterchangeable) {
  Store(QStringLiteral("OneSensor"), GetParam().stored);
  // Each default is chosen so that falling back to it fails the row: -7 for the integer, the
  // opposite of the expected value for the boolean; a stored -2 reads as true.
  EXPECT_EQ(ReadInt(QStringLiteral("OneSensor"), -7), GetParam().asInt);
  EXPECT_EQ(ReadBool(QStringLiteral("OneSensor"), !GetParam().asBool), GetParam().asBool);
}

INSTANTIATE_TEST_SUITE_P(Table, IntBoolRoundTrips,
                         ::testing::Values(RoundTrip{"one", 1, 1, true}, RoundTrip{"zero", 0, 0, false},
                                           RoundTrip{"five", 5, 5, true}, RoundTrip{"negative", -2, -2, true},
                                           RoundTrip{"textTrue", QStringLiteral("true"), 1, true},
                                           RoundTrip{"textFalse", QStringLiteral("false"), 0, false},
                                           RoundTrip{"boolTrue", true, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, BooleanWrittenReadsBackAsInteger) {
  WriteBool(QStringLiteral("OneSensor"), true);
  EXPECT_EQ(OneSensor.Read(), 1);
  OneSensor.Write(2);
  EXPECT_TRUE(ReadBool(QStringLiteral("OneSensor"), false));
}

TEST_F(SettingsStore, NonNumberReadsTheDefault) {
  Store(QStringLiteral("SleepRead"), QStringLiteral("fast"));
  // A value that is not a number reads as the key's default, 500.
  EXPECT_EQ(SleepRead.Read(), 500);
}

TEST_F(SettingsStore, SearchRangeIsKeptIn16Bits) {
  ASSERT_TRUE(MaxFindAddress.Write(70000));
  // The search addresses are kept in 16 bits: 70000 - 65536 gives 4464, and -1 gives 65535.
  EXPECT_EQ(MaxFindAddress.Read(), 4464);
  ASSERT_TRUE(MinFindAddress.Write(-1));
  EXPECT_EQ(MinFindAddress.Read(), 65535);
}

TEST_F(SettingsStore, NoRangeCheckOnOtherIntegers) {
  ASSERT_TRUE(ComPortA.Write(-5));
  // Other integers are stored as given, negatives included.
  EXPECT_EQ(ComPortA.Read(), -5);
}

TEST_F(SettingsStore, BlankServerNameIsAName) {
  ASSERT_TRUE(ServerName.Write(QStringLiteral("   ")));
  EXPECT_EQ(ServerName.Read(), QStringLiteral("   "));
}

TEST_F(SettingsStore, KeysOutsideTheirRangeAreNotStored) {
  // Port 31 and 0 lie outside the UseCOM range, and 110 and 300 are not in the rate lists: such
  // reads give the default, writes return false, and nothing is stored.
  EXPECT_TRUE(UseCOM(31).Read());
  EXPECT_FALSE(UseCOM(0).Write(false));
  EXPECT_EQ(CheckBox(110).Read(), 1);
  EXPECT_FALSE(CheckSpeed(300).Write(true));
  EXPECT_TRUE(StoredKeys().isEmpty());
}

TEST(SettingKeys, EveryNameListedOnce) {
  QStringList names;
  for (const TKeyInfo& key : AllKeys()) names << QString::fromLatin1(key.name);
  // AllowKV33 is removed first because it is listed once for each of its two reading sites.
  names.removeAll(QStringLiteral("AllowKV33"));  // two reading sites, one key
  EXPECT_EQ(names.removeDuplicates(), 0);
  EXPECT_TRUE(names.contains(QStringLiteral("UseCOM30")));
  EXPECT_TRUE(names.contains(QStringLiteral("CheckBox512000")));
}

}  // namespace
}  // namespace morvell::settings
