// The reference instruments: the Energomonitor 3.1 and 3.3 on their port.
// Each read fills the values record with what its answer layout carries;
// fields a layout does not set keep the earlier read's values.
#pragma once

#include <atomic>
#include <cstdint>

#include "exchangedevice.h"
#include "referencecontext.h"
#include "referencevalues.h"

namespace morvell {

class TEnergyMonitor31Device : public TExchangeDiziDevice {
 public:
  explicit TEnergyMonitor31Device(TReferencePortFactory ports);

  // Opens the port of the settings; the stop flag stands for the cancel event. 0 on success.
  virtual int OpenFromSettings(const TReferenceSettings& settings, const std::atomic<bool>* cancel);
  // Command 4 with a parameter: layout E.
  virtual void ReadWithParameter(uint16_t value);
  // Command 4 with a parameter, the second layout: C.
  virtual void ReadWithParameterSecond(uint16_t value);
  // Command 3, the long frame of kind 1: D.
  virtual void ReadAllLong();
  // Command 3 of kind 2: F.
  void ReadAll31();

  // Command 4 without data: its answer's data length tells the kind.
  size_t QueryDataLength();

  const TReferenceValues& Values() const { return values_; }
  int Flag() const { return flag_; }

 protected:
  void ReadInto(uint8_t command, const TBytes& data, TReferenceLayout layout);
  static TBytes Parameter(uint16_t value);

  TReferenceValues values_{};
  int flag_ = 1;
};

class TEnergyMonitor33Device : public TEnergyMonitor31Device {
 public:
  explicit TEnergyMonitor33Device(TReferencePortFactory ports);

  int OpenFromSettings(const TReferenceSettings& settings, const std::atomic<bool>* cancel) override;
  // Command 4 with a parameter: layout A.
  void ReadWithParameter(uint16_t value) override;
  // Command 3: layout B.
  virtual void ReadAll();
};

}  // namespace morvell
