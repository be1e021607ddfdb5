// Every setting of the program in one place: its name in the store, its
// type and its default. Read at each use, written at once:
//
//   settings::SleepRead.Read()        settings::SleepRead.Write(250)
//   settings::UseCOM(3).Read()        settings::CheckSpeed(9600).Write(false)
//
// Where two places read one key with different defaults, each has its own
// entry (AllowKV33 / AllowKV33Reference) or passes its default to Read().
// A stored name keeps the spelling the settings files have always had
// ("MinFindAddres"); the identifier beside it is spelled correctly.
#pragma once

#include "core/settingsstore.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace morvell::settings {

// A 32-bit integer setting.
struct TIntKey {
  const char* name;
  int32_t defaultValue;
  int32_t Read() const { return Read(defaultValue); }
  int32_t Read(int32_t siteDefault) const;
  bool Write(int32_t value) const;
};

// An integer setting of which only the low 16 bits are kept (written as a
// 16-bit unsigned value).
struct TWordKey {
  const char* name;
  int32_t defaultValue;
  int32_t Read() const;
  bool Write(int32_t value) const;
};

// A boolean setting, kept as 0/1.
struct TBoolKey {
  const char* name;
  bool defaultValue;
  bool Read() const { return Read(defaultValue); }
  bool Read(bool siteDefault) const;
  bool Write(bool value) const;
};

// A text setting.
struct TTextKey {
  const char* name;
  const char* defaultValue;
  QString Read() const;
  bool Write(const QString& value) const;
};

// clang-format off
#define MORVELL_INT_SETTINGS(X) \
  X(ComPortA, "ComPortA", 1)  /* COM port number of the working channel */ \
  X(ComPortSpeedA, "ComPortSpeedA", 9600)  /* baud rate of the working channel */ \
  X(CanalType, "CanalType", 1)  /* canal mode: 1 direct, 2 radio modem, 3 modem, 241 virtual COM port */ \
  X(ModeRTS, "ModeRTS", 3)  /* RTS mode: 1 system toggles, 2 driver holds, 3 not used */ \
  X(TimeOutConstant, "TimeOutConstant", 0)  /* extra read timeout, ms; 0 keeps the library default */ \
  X(IODelay, "IODelay", 0)  /* request pause given to the library, ms */ \
  X(EnableLog, "EnableLog", 0)  /* non-zero: the library writes its trace file */ \
  X(NetClient, "NetClient", 0)  /* non-zero: the working channel is a network pipe to a server PC */ \
  X(NetServer, "NetServer", 0)  /* non-zero: the working channel is served to other PCs */ \
  X(SleepRead, "SleepRead", 500)  /* pause between two device reads, ms; polling period of module and test windows */ \
  X(ReadDataMask, "ReadDataMask", 0)  /* non-zero: data mask used for every device */ \
  X(EnableFixedDataRead, "EnableFixedDataRead", 0)  /* non-zero: model 0x0517 devices are read in fixed-data mode */ \
  X(OneSensor, "OneSensor", 0)  /* non-zero: the device address is asked once and reused */ \
  X(LastAddress, "LastAddress", 1)  /* address offered by the address question */ \
  X(AllowWinterSummerTimestampCorrection, "AllowWinterSummerTimestampCorection", 0)  /* non-zero: Timestamp2000 values get the summer-time hour */ \
  X(JournalCsvBom, "JournalCsvBom", 1)  /* non-zero: journal CSV files begin with the UTF-8 byte-order mark */ \
  X(StopOnFindFirst, "StopOnFindFirst", 0)  /* non-zero: the search ends after the first channel with a device */ \
  X(FindDeviceMask, "FindDeviceMask", 1)  /* channels the search scans: 1 serial, 2 network, 3 both */ \
  X(DeviceFindType, "DeviceFindType", 0)  /* 1 when the last search used the exhaustive speed scan (never read) */ \
  X(ProfilesRecordInterval, "ProfilesRecordInterval", 0)  /* last profile recording configuration */ \
  X(ProfilesTypeMask, "ProfilesTypeMask", 0) \
  X(ProfilesIntervalType, "ProfilesIntervalType", 0) \
  X(ProfilesStopSetting, "ProfilesStopSetting", 0) \
  X(RecordAfterStop, "RecordAfterStop", 0) \
  X(CircularStartStopProfile, "CircularStartStopProfile", 0)  /* 1: profile start and stop go to the broadcast address */ \
  X(MaxRevA, "MaxRevA", 7)  /* largest type field the identity writer accepts */ \
  X(MaxRevB, "MaxRevB", 3)  /* largest power-variant field the identity writer accepts */ \
  X(RecordCrash, "RecordCrash", 64)  /* emergency curve recording parameter */ \
  X(MediumDataCount, "MediumDataCount", 10)  /* readings averaged by the averaged-data log */ \
  X(ConstantRTC, "ConstantRTC", 78693226)  /* clock calibration constant */ \
  X(DivisorD2, "DivisorD2", 5)  /* divisor used in adjustment */ \
  X(BuildPass, "BuildPass", 100)  /* data reading passes in adjustment */ \
  X(BuildSleep, "BuildSleep", 2000)  /* reading period in adjustment, ms */ \
  X(ePassCount, "ePassCount", 100)  /* pass count of the adjustment window */ \
  X(BuildTemplateDeviceAddress, "BuildTemplateDeviceAddress", 0)  /* address of the reference transducer */ \
  X(EnableKVForTest, "EnableKVForTest", 0)  /* reference in adjustment: 0 nominal, 1 DiziEnergo, 2 reference transducer */ \
  X(AllowKV33, "AllowKV33", 1)  /* non-zero: Energomonitor 3.3 instead of 3.1 (library configuration window default) */ \
  X(AllowKV33Reference, "AllowKV33", 0)  /* the same key as read by the reference instrument code */ \
  X(EnergyMonitorPort, "EnergyMonitorPort", 1)  /* COM port of the reference instrument */ \
  X(EnergyMonitorPortSpeed, "EnergyMonitorPortSpeed", 0)  /* speed index of the reference instrument port */ \
  X(regKVAllowBestLimit, "regKVAllowBestLimit", 1)  /* non-zero: ranges of the Energomonitor switched by the program */ \
  X(VoltageLimit, "VoltageLimit", 0)  /* voltage range last set on the reference instrument */ \
  X(CurrentLimit, "CurrentLimit", 1)  /* current range last set on the reference instrument */ \
  X(RoundTemperatureMode, "RoundTemperatureMode", 0)  /* rounding of temperatures in the temperature converter window */ \
  X(SourcePortIdx, "SourcePortIdx", 0)  /* source port of the ping window */ \
  X(DestinationPortIdx, "DestinationPortIdx", 0)  /* destination port of the ping window */ \
  X(CycleValue, "CycleValue", 3)  /* test cycles of the ping window */ \
  X(BufferLenValue, "BufferLenValue", 20)  /* test buffer length of the ping window */ \
  X(FwIdentityGuard, "FwIdentityGuard", 0)  /* guard value of the short identity write; read with the library's factory unlock word as default */

#define MORVELL_WORD_SETTINGS(X) \
  X(MinFindAddress, "MinFindAddres", 0)  /* first address of the search range */ \
  X(MaxFindAddress, "MaxFindAddress", 254)  /* last address of the search range */

#define MORVELL_BOOL_SETTINGS(X) \
  X(WriteTU, "WriteTU", false)  /* write telecontrol and telesignal changes to the protocol file */ \
  X(SetTimeAddressFF, "SetTimeAdressFF", false)  /* clock setting goes to the broadcast address */ \
  X(BuildCurveYes, "BuildCurveYes", false)  /* last curve option of the identity writer (never read) */

#define MORVELL_TEXT_SETTINGS(X) \
  X(ServerName, "ServerName", "")  /* computer name of the server PC for client mode */ \
  X(MediumDataFileName, "MediumDataFileName", "MediumPhaseData.txt")  /* file of the averaged-data log */ \
  X(MainWindowGeometry, "MainWindowGeometry", "")  /* the main window's place, size and state at its last closing (base64) */ \
  X(BuildExchangePipe, "BuildExchangePipe", "MorvellBuldExchangePipe")  /* local socket of the stand server of the adjustment window */
// clang-format on

#define MORVELL_DECLARE_INT(id, key, def) inline constexpr TIntKey id{key, def};
#define MORVELL_DECLARE_WORD(id, key, def) inline constexpr TWordKey id{key, def};
#define MORVELL_DECLARE_BOOL(id, key, def) inline constexpr TBoolKey id{key, def};
#define MORVELL_DECLARE_TEXT(id, key, def) inline constexpr TTextKey id{key, def};
MORVELL_INT_SETTINGS(MORVELL_DECLARE_INT)
MORVELL_WORD_SETTINGS(MORVELL_DECLARE_WORD)
MORVELL_BOOL_SETTINGS(MORVELL_DECLARE_BOOL)
MORVELL_TEXT_SETTINGS(MORVELL_DECLARE_TEXT)
#undef MORVELL_DECLARE_INT
#undef MORVELL_DECLARE_WORD
#undef MORVELL_DECLARE_BOOL
#undef MORVELL_DECLARE_TEXT

// Port enable flags, one per COM port 1..30 (default true). Another port
// gives a key that reads its default and refuses writes.
TBoolKey UseCOM(int port);
inline constexpr int kUseComCount = 30;

// Baud rates the channel test window tests (default true): 1200 .. 115200.
TBoolKey CheckSpeed(int baudRate);
inline constexpr int kCheckSpeedRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Baud rates the ping window tests (integer, default 1): 300 .. 512000.
TIntKey CheckBox(int baudRate);
inline constexpr int kCheckBoxRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 256000, 512000};

// Description of every key, for listings and tests.
enum class TKeyType { Integer, Word, Boolean, Text };
struct TKeyInfo {
  const char* name;
  TKeyType type;
  int32_t intDefault;       // integer, word and boolean keys
  const char* textDefault;  // text keys
};
std::vector<TKeyInfo> AllKeys();

}  // namespace morvell::settings
