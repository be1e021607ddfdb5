/*
 * Keeps a device list in memory and answers the TLiveData calls for adding, scanning and removing
 * devices without reading from them. Entries are channel and address pairs, unique and capped at
 * kCapacity.
 */
#include "live/livedata.h"

#include "io4710.h"

#include <algorithm>

namespace morvell {

TLiveData::~TLiveData() = default;

TAddResult TDeviceList::AddDevice(int32_t channel, int address) {
  TSensorType identity{};
  if (ipcGetType(channel, address, &identity) != 1) return TAddResult::NoAnswer;
  return AddIdentified(channel, address, identity) ? TAddResult::Added : TAddResult::AlreadyListed;
}

bool TDeviceList::AddIdentified(int32_t channel, int address, const TSensorType&) {
  const bool listed = std::any_of(devices_.begin(), devices_.end(),
                                  [&](const TEntry& e) { return e.channel == channel && e.address == address; });
  // A duplicate or a full list gives false, which AddDevice reports as AlreadyListed.
  if (listed || DeviceCount() >= kCapacity) return false;
  devices_.push_back({channel, address});
  return true;
}

int TDeviceList::Scan(int32_t channel, const std::function<void(int, bool)>& step, int* last) {
  // A scan replaces the list; addresses 0 to 254 are queried in turn, and step hears each one
  // whether it answered or not.
  Clear();
  int count = 0;
  for (int address = 0; address <= 254; ++address) {
    TSensorType identity{};
    const bool answered = ipcGetType(channel, address, &identity) == 1;
    if (answered && AddIdentified(channel, address, identity)) {
      ++count;
      // Ends as the highest address added; left untouched when none was added.
      if (last) *last = address;
    }
    if (step) step(address, answered);
  }
  return count;
}

bool TDeviceList::RemoveDevice(int32_t channel, int address) {
  const auto it = std::find_if(devices_.begin(), devices_.end(),
                               [&](const TEntry& e) { return e.channel == channel && e.address == address; });
  if (it == devices_.end()) return false;
  devices_.erase(it);
  return true;
}

}  // namespace morvell
