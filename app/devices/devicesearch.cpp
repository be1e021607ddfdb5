/*
 * Searches serial ports and network servers for devices and reports each step through
 * TSearchEvents. Run builds the entries (free serial ports, and servers that accept a probe
 * channel), treats the port channel A was on first and then the rest. A serial entry is tried at
 * each search speed and each address is asked for its type; a network entry is scanned once at its
 * channel's speed. The loops check Stopped() between steps, so a stop ends the pass at the next
 * step. Answers become TFoundDevice rows with their display texts, and the rows sent are capped
 * across the whole pass.
 */
#include "devices/devicesearch.h"

#include <algorithm>

#include "channels/channelslots.h"
#include "channels/channelstate.h"
#include "channels/netservice.h"
#include "core/displayformat.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "devices/devicecatalogue.h"
#include "devices/findtexts.h"

namespace morvell {
namespace {

// Left out of every address range that SearchAddresses builds.
constexpr int kBroadcastAddress = 0xFF;
constexpr int32_t kNetworkPort = 255;
constexpr uint32_t kNetworkProbeSpeed = 19200;
constexpr uint32_t kFirstSpeed = 1200;
constexpr int kMaxAddressDigits = 4;
constexpr int kSerialPortRoom = 32;

QString ActivityText(const char* what, int32_t channel) {
  return FormatC(findtexts::kPortActivityFormat, what, comGetPortName(channel));
}

}  // namespace

TFoundDevice MakeFoundDevice(const TDeviceType& identity, int32_t answer, int address, const QString& portName,
                             int32_t portNumber, int32_t canalMode, uint32_t speed, const QString& serverName) {
  TFoundDevice row;
  row.identity = identity;
  row.answer = answer;
  row.address = address;
  row.portNumber = portNumber;
  row.canalMode = canalMode;
  const bool network = canalMode == IO_CANAL_NETWORK;
  // A network row has no line speed, so its speed is stored as 0.
  row.speed = network ? 0 : speed;
  const QByteArray port = portName.toUtf8();
  // The answer decides which part of the identity record holds the data: the module part for a
  // module, the sensor part for anything else.
  if (answer == IO_MODEL_MODULE) {
    const TModuleType module = identity.module;
    row.typeCode = module.type;
    row.serial = static_cast<int32_t>(module.serial);
    row.displayName = FormatC(findtexts::kModuleName, unsigned{module.type}, unsigned{module.hardwareVersion},
                              unsigned{module.softwareVersion});
  } else {
    const TSensorType sensor = identity.sensor;
    row.typeCode = sensor.model;
    row.serial = static_cast<int32_t>(sensor.serial);
    row.displayName = FormatC(findtexts::kSensorName, unsigned{sensor.model}, unsigned{sensor.variant},
                              int{sensor.inputType}, int{sensor.supplyKind});
  }
  row.channelText = network ? FormatC(findtexts::kNetChannel, port.constData())
                            : FormatC(findtexts::kSerialChannel, port.constData(), static_cast<int>(row.speed));
  // A network row keeps the server's whole name: the library's port name
  // holds only the start of a long one.
  if (network) row.serverName = serverName;
  return row;
}

QStringList FoundDeviceColumns(const TFoundDevice& row) {
  const QString separator = Utf8(findtexts::kLineSeparator);
  // The address column is the line's "; 0x" without its separator.
  const QString addressPrefix = Utf8(findtexts::kLineAddress).mid(separator.size());
  return {Utf8(findtexts::kLineStart) + row.displayName, QString::number(static_cast<uint32_t>(row.serial)),
          addressPrefix + HexText(row.address, 4), row.channelText, DeviceTypeName(row.typeCode)};
}

// Joining with the separator gives the address column its separator back, so the line reads as
// kLineAddress.
QString FoundDeviceLine(const TFoundDevice& row) { return FoundDeviceColumns(row).join(Utf8(findtexts::kLineSeparator)); }

// Both ends are inclusive; e.g. 0xFE to 0x100 gives 0xFE and 0x100. If first is greater than last,
// the vector is empty.
std::vector<int> SearchAddresses(int first, int last) {
  std::vector<int> addresses;
  for (int address = first; address <= last; ++address)
    if (address != kBroadcastAddress) addresses.push_back(address);
  return addresses;
}

TAddressText CheckAddressText(const QString& text, const char* badText, int defaultValue) {
  const auto isHex = [](QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
  };
  // More than four characters, or any character that is not a hex digit, replaces the text by
  // badText. An empty text passes this check but fails toInt, so it gives defaultValue; e.g. "1A"
  // gives 26 and "12345" gives badText's value.
  const bool bad = text.size() > kMaxAddressDigits || !std::all_of(text.begin(), text.end(), isHex);
  TAddressText result;
  result.text = bad ? Utf8(badText) : text;
  bool ok = false;
  const int value = result.text.toInt(&ok, 16);
  result.value = ok ? value : defaultValue;
  return result;
}

// ---- the pass ----

TSpeedIdentity IdentifyAtSpeed(int32_t channel, int address, uint32_t speed) {
  TSpeedIdentity r;
  // The channel keeps the new speed only after an answer other than IO_MODEL_NONE; otherwise it
  // goes back to the speed it had before.
  const uint32_t before = comGetSpeed(channel);
  if (comSetSpeed(channel, speed) == 1) r.answer = kvGetType(channel, address, &r.identity);
  if (r.answer == IO_MODEL_NONE) comSetSpeed(channel, before);
  return r;
}

std::optional<std::pair<TFoundDevice, TFoundDevice>> TDeviceSearch::FindTwoDevices(const TSearchOptions& options) {
  // The rows as they come; the pass is told to end at the second.
  struct TTwo : TSearchEvents {
    std::vector<TFoundDevice> rows;
    TDeviceSearch* search = nullptr;
    void Found(const TFoundDevice& row) override {
      rows.push_back(row);
      // Stop is called from inside the search's own Found event; the scanning loops see it at
      // their next Stopped() check.
      if (rows.size() >= 2) search->Stop();
    }
  } events;
  TDeviceSearch search(options, events);
  events.search = &search;
  search.Run();
  // Fewer than two rows gives nothing, whether too few answered or the pass ended for another
  // reason.
  if (events.rows.size() < 2) return std::nullopt;
  return std::make_pair(events.rows[0], events.rows[1]);
}

int TDeviceSearch::Run() {
  // Reset at the start of each pass, so the row limit applies per Run.
  rowsSent_ = 0;
  const std::vector<TEntry> entries = BuildEntries();
  events_.ChannelCount(static_cast<int>(entries.size()));
  int found = 0;
  // The port channel A was on goes first.
  const auto priority = std::find_if(entries.begin(), entries.end(), [&](const TEntry& e) {
    // Only a positive priorityPort that matches a serial entry's port number counts; network
    // entries never match.
    return options_.priorityPort > 0 && e.canalMode != IO_CANAL_NETWORK && e.portNumber == options_.priorityPort;
  });
  if (priority != entries.end()) found += TreatEntry(*priority, found);
  // With stopOnFirst, a find on the priority port ends the pass, and the loop breaks after the
  // first entry that finds anything.
  if (found == 0 || !options_.stopOnFirst) {
    for (auto it = entries.begin(); it != entries.end() && !Stopped(); ++it) {
      if (it == priority) continue;
      found += TreatEntry(*it, found);
      if (found > 0 && options_.stopOnFirst) break;
    }
  }
  return found;
}

std::vector<TDeviceSearch::TEntry> TDeviceSearch::BuildEntries() {
  std::vector<TEntry> entries;
  // Mask value 1 adds the free serial ports and value 2 adds the network servers; both may be set.
  if (options_.mask & 1) {
    int32_t ports[kSerialPortRoom] = {};
    const int32_t count = comGetFree(ports, kSerialPortRoom);
    for (int32_t i = 0; i < count; ++i)
      entries.push_back({FormatC(findtexts::kComName, ports[i]), ports[i], IO_CANAL_DIRECT});
  }
  if (options_.mask & 2) {
    events_.Activity(Utf8(findtexts::kScanningNetwork));
    int networkEntries = 0;
    for (const QString& server : options_.servers) {
      if (Stopped() || networkEntries >= kNetworkEntryLimit) break;
      // A server is listed only when a probe channel opens. The probe is closed at once and opened
      // again when the entry is treated, and at most kNetworkEntryLimit servers are listed.
      const int32_t probe = OpenServerChannel(server, kNetworkPort, kNetworkProbeSpeed);
      if (probe == IO4710_NO_CHANNEL) continue;
      entries.push_back({server, 0, IO_CANAL_NETWORK});
      ++networkEntries;
      comCloseDevice(probe);
    }
  }
  // An empty activity text clears the one shown during the network scan.
  events_.Activity({});
  return entries;
}

int TDeviceSearch::TreatEntry(const TEntry& entry, int foundBefore) {
  if (Stopped()) return 0;
  const bool network = entry.canalMode == IO_CANAL_NETWORK;
  int32_t channel = IO4710_NO_CHANNEL;
  if (network) {
    channel = OpenServerChannel(entry.name, kNetworkPort, kNetworkProbeSpeed);
  } else {
    // Serial channels open at the first speed; ScanSpeeds then sets each search speed in turn.
    channel = comOpenDevice(entry.portNumber, kFirstSpeed, IO_CANAL_DIRECT, options_.rtsMode, nullptr);
    if (channel != IO4710_NO_CHANNEL && options_.timeoutConstant != 0)
      comSetTimeOutConstant(channel, ReadTimeoutConstant(options_.timeoutConstant));
  }
  if (channel == IO4710_NO_CHANNEL) {
    // The report names the last open error and the entry, and the pass goes on with the next
    // entry.
    events_.Error(FormatC(findtexts::kCannotOpenFormat, comGetLastOpenError(), entry.name.toUtf8().constData()));
    return 0;
  }
  // foundBefore is passed down so each FoundCount report gives the running total of the whole
  // pass.
  const int found = network ? ScanAddresses(channel, entry.name, foundBefore) : ScanSpeeds(channel, foundBefore);
  events_.FoundCount(foundBefore + found);
  comCloseDevice(channel);
  return found;
}

int TDeviceSearch::ScanSpeeds(int32_t channel, int foundBefore) {
  events_.Activity(ActivityText(findtexts::kScanningSpeeds, channel));
  int found = 0;
  for (const uint32_t speed : kSearchSpeeds) {
    if (Stopped()) break;
    // Unless everySpeed is set, a speed is scanned only when the speed check gives 1; a speed the
    // channel will not take is skipped.
    if (!options_.everySpeed && comCheckDeviceSpeed(channel, speed, 0) != 1) continue;
    if (comSetSpeed(channel, speed) != 1) continue;
    events_.ChannelText(OpenChannelText(comGetCanalMode(channel), QString::fromUtf8(comGetPortName(channel)), speed,
                                        options_.serverRunning));
    // foundBefore + found makes counts from earlier speeds on this port add up.
    found += ScanAddresses(channel, {}, foundBefore + found);
  }
  events_.Activity({});
  events_.ScanEnded();
  return found;
}

int TDeviceSearch::ScanAddresses(int32_t channel, const QString& serverName, int foundBefore) {
  // A serial line keeps no error state of its own to clear here: a failed
  // exchange leaves nothing behind for the next address.
  events_.Activity(ActivityText(findtexts::kScanningAddresses, channel));
  const QString portName = QString::fromUtf8(comGetPortName(channel));
  const int32_t canalMode = comGetCanalMode(channel);
  // A network channel has no port number, so 0 is stored.
  const int32_t portNumber = canalMode == IO_CANAL_NETWORK ? 0 : comGetPortNumber(channel);
  const uint32_t speed = comGetSpeed(channel);
  int found = 0;
  for (const int address : SearchAddresses(options_.firstAddress, options_.lastAddress)) {
    if (Stopped()) break;
    TDeviceType identity{};
    const int32_t answer = kvGetType(channel, address, &identity);
    // No answer, or one that is no device of ours, is silence.
    const bool answered = answer != IO_MODEL_NONE;
    if (answered) {
      ++found;
      // Devices beyond the table's rows are counted but not listed.
      if (rowsSent_ < kFoundRowLimit) {
        ++rowsSent_;
        events_.Found(MakeFoundDevice(identity, answer, address, portName, portNumber, canalMode, speed, serverName));
      }
      events_.FoundCount(foundBefore + found);
    }
    // Every address asked is reported, whether it answered or not.
    events_.AddressAsked(address, answered);
  }
  events_.Activity({});
  events_.ScanEnded();
  return found;
}

}  // namespace morvell
