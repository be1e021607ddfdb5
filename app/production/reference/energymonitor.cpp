/*
 * Implements the two reference instruments' reads on top of TExchangeDiziDevice's framed exchange.
 * Every read goes through ReadInto. It makes one Exchange, with command 3 and no data or command 4
 * with a 16-bit little-endian parameter, and limits the answer size to what the layout allows. It
 * then decodes into values_ through DecodeReferenceAnswer, and a failed decode raises kNoData. The
 * 3.3 class changes only the name, sets the flag to 0 and uses its own layouts for its reads.
 */
#include "energymonitor.h"

#include "core/littleendian.h"
#include "referenceerror.h"
#include "referencetexts.h"

namespace morvell {

using namespace referencetexts;

namespace {

constexpr uint8_t kReadAll = 3;
constexpr uint8_t kReadShort = 4;
// The kind query's answer: 2364 data bytes from a 3.1 of kind 1, 936 otherwise.
constexpr size_t kLongData = 2364;

}  // namespace

TEnergyMonitor31Device::TEnergyMonitor31Device(TReferencePortFactory ports) : TExchangeDiziDevice(std::move(ports)) {}

// Always returns 0; an opening failure is raised as an exception by Open instead.
int TEnergyMonitor31Device::OpenFromSettings(const TReferenceSettings& settings, const std::atomic<bool>* cancel) {
  SetCancel(cancel);
  name_ = kName31;
  flag_ = 1;
  Open(settings.Port(), settings.SpeedIndex());
  return 0;
}

TExchangeDiziDevice::TBytes TEnergyMonitor31Device::Parameter(uint16_t value) {
  TBytes data(2);
  StoreLe16(data.data(), value);
  return data;
}

void TEnergyMonitor31Device::ReadInto(uint8_t command, const TBytes& data, TReferenceLayout layout) {
  // The size passed on drops the 2 CRC bytes. The 4-byte header stays at the front of what is
  // decoded.
  const TBytes answer = Exchange(command, data, kAttempts, ReferenceLayoutMaxData(layout));
  if (!DecodeReferenceAnswer(answer.data(), answer.size() - 2, layout, values_)) Fail(kNoData);
}

void TEnergyMonitor31Device::ReadWithParameter(uint16_t value) {
  ReadInto(kReadShort, Parameter(value), TReferenceLayout::E);
}

void TEnergyMonitor31Device::ReadWithParameterSecond(uint16_t value) {
  ReadInto(kReadShort, Parameter(value), TReferenceLayout::C);
}

void TEnergyMonitor31Device::ReadAllLong() { ReadInto(kReadAll, {}, TReferenceLayout::D); }

void TEnergyMonitor31Device::ReadAll31() { ReadInto(kReadAll, {}, TReferenceLayout::F); }

// With the limit at kLongData, a longer answer is refused. The 4 header bytes and 2 CRC bytes are
// subtracted, so a 2370-byte answer gives 2364.
size_t TEnergyMonitor31Device::QueryDataLength() {
  const TBytes answer = Exchange(kReadShort, {}, kAttempts, kLongData);
  return answer.size() - 6;
}

TEnergyMonitor33Device::TEnergyMonitor33Device(TReferencePortFactory ports) : TEnergyMonitor31Device(std::move(ports)) {}

int TEnergyMonitor33Device::OpenFromSettings(const TReferenceSettings& settings, const std::atomic<bool>* cancel) {
  SetCancel(cancel);
  name_ = kName33;
  // The 3.3 sets flag 0 where the 3.1 sets 1.
  flag_ = 0;
  Open(settings.Port(), settings.SpeedIndex());
  return 0;
}

void TEnergyMonitor33Device::ReadWithParameter(uint16_t value) {
  ReadInto(kReadShort, Parameter(value), TReferenceLayout::A);
}

void TEnergyMonitor33Device::ReadAll() { ReadInto(kReadAll, {}, TReferenceLayout::B); }

}  // namespace morvell
