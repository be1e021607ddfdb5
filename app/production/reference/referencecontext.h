// What the reference instrument code needs of the program around it: the
// stored settings, the port, the caller's stop flag, the fixed pauses and a
// message box. The program fills it from its settings store and message
// service (production/referencesetup.h); tests from fakes.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "referenceport.h"

namespace morvell {

class TReferenceSettings {
 public:
  virtual ~TReferenceSettings() = default;
  virtual int Port() const = 0;              // COM number of the instrument
  virtual int SpeedIndex() const = 0;        // 0 9600 ... 4 115200
  virtual bool Is33() const = 0;             // the instrument is a 3.3
  virtual bool AllowBestLimit() const = 0;   // the program may change its ranges
  virtual void StoreLimits(int voltageCode, int currentCode) = 0;
};

struct TReferenceContext {
  TReferenceSettings& settings;
  TReferencePortFactory ports;
  // The caller's stop flag: once set, the next port action raises "ExitMessage".
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(int ms)> pause;
  // A system message box (text, caption), shown from whatever thread asks.
  std::function<void(const std::string& text, const std::string& caption)> box;
};

}  // namespace morvell
