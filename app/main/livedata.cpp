/*
 * Keeps a list of devices, each a channel and address pair, and adds a device only after it
 * answers an identity query.
 */
#include "main/livedata.h"

#include "io4710.h"

#include <algorithm>

namespace morvell {

TLiveData::~TLiveData() = default;

TAddResult TDeviceList::AddDevice(int32_t channel, int address) {
  TSensorType identity{};
  // A device joins the list only when ipcGetType returns 1; the identity it reads is not kept.
  if (ipcGetType(channel, address, &identity) != 1) return TAddResult::NoAnswer;
  const bool listed = std::any_of(devices_.begin(), devices_.end(),
                                  [&](const TEntry& e) { return e.channel == channel && e.address == address; });
  // A duplicate and a full list both report AlreadyListed, so the caller cannot tell the two
  // apart.
  if (listed || DeviceCount() >= kCapacity) return TAddResult::AlreadyListed;
  devices_.push_back({channel, address});
  return TAddResult::Added;
}

bool TDeviceList::RemoveDevice(int32_t channel, int address) {
  const auto it = std::find_if(devices_.begin(), devices_.end(),
                               [&](const TEntry& e) { return e.channel == channel && e.address == address; });
  if (it == devices_.end()) return false;
  devices_.erase(it);
  return true;
}

}  // namespace morvell
