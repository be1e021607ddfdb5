/*
 * Keeps a small list of devices to poll, and a worker loop that reads them one by one with a pause
 * after each read. The list, its per-device masks and a set of pending commands all sit under
 * listMutex_. Each pass works on a copy, so the main thread can edit the list meanwhile; only a
 * chosen default mask is written back. Pending commands are bound to the devices listed when they
 * are asked, ride on the next successful read of one of them, and are reported as dropped once no
 * bound device is listed. Start, RequestStop and Stop drive the worker, while Wake and stop_ cut a
 * pause short.
 */
#include "live/readingthread.h"

#include "core/littleendian.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace morvell {

// The end callback is cleared first so that the worker's finishing step cannot call the owner
// while this object is being destroyed.
TReadingThread::~TReadingThread() {
  ended_ = nullptr;
  Stop();
}

// A linear search that gives -1 when the pair is not listed. It takes the list lock itself, so it
// must not be called with that lock held.
int TReadingThread::Find(io_handle_t channel, int address) const {
  std::lock_guard lock(listMutex_);
  for (size_t i = 0; i < devices_.size(); ++i)
    if (devices_[i].channel == channel && devices_[i].address == address) return static_cast<int>(i);
  return -1;
}

// Find runs before the lock is taken because it locks as well. A new device starts with its
// current mask equal to its default.
bool TReadingThread::Add(io_handle_t channel, int address, const TSensorType& identity, uint32_t forcedMask) {
  if (Find(channel, address) >= 0) return false;
  std::lock_guard lock(listMutex_);
  if (devices_.size() >= static_cast<size_t>(kCapacity)) return false;
  TListedDevice d;
  d.channel = channel;
  d.address = address;
  d.identity = identity;
  d.defaultMask = DefaultDataMask(identity, forcedMask);
  d.currentMask = d.defaultMask;
  devices_.push_back(d);
  return true;
}

// The dropped commands are reported after the lock is released, so the callback can use the list
// without locking the non-recursive mutex twice.
bool TReadingThread::Remove(io_handle_t channel, int address) {
  int dropped = 0;
  {
    std::lock_guard lock(listMutex_);
    const auto it = std::find_if(devices_.begin(), devices_.end(),
                                 [&](const TListedDevice& d) { return d.channel == channel && d.address == address; });
    if (it == devices_.end()) return false;
    devices_.erase(it);
    dropped = UnbindGone();
  }
  ReportDropped(dropped);
  return true;
}

void TReadingThread::Clear() {
  int dropped = 0;
  {
    std::lock_guard lock(listMutex_);
    devices_.clear();
    dropped = UnbindGone();
  }
  ReportDropped(dropped);
}

bool TReadingThread::AddPending(int command) {
  std::lock_guard lock(listMutex_);
  if (devices_.empty()) return false;
  // Only the low byte is kept, matching the single parameter byte that carries it. Bits
  // accumulate: asking 0x01 and then 0x02 leaves 0x03 pending.
  pending_ |= command & 0xFF;
  // A command asked again binds to the devices listed now as well.
  for (const TListedDevice& d : devices_) {
    const bool bound = std::any_of(pendingFor_.begin(), pendingFor_.end(), [&](const TBoundDevice& b) {
      return b.channel == d.channel && b.address == d.address;
    });
    if (!bound) pendingFor_.push_back({d.channel, d.address});
  }
  return true;
}

int TReadingThread::Pending() const {
  std::lock_guard lock(listMutex_);
  return pending_;
}

// The pending set is shared, so any bound device gets all of it and an unbound one gets 0.
int TReadingThread::PendingFor(const TListedDevice& device) const {
  std::lock_guard lock(listMutex_);
  const bool bound = std::any_of(pendingFor_.begin(), pendingFor_.end(), [&](const TBoundDevice& b) {
    return b.channel == device.channel && b.address == device.address;
  });
  return bound ? pending_ : 0;
}

// Bindings whose device has left the list are erased. Commands are dropped only when no binding
// remains: with devices X and Y bound, removing X returns 0, and removing Y then returns and
// clears the whole pending set.
int TReadingThread::UnbindGone() {
  pendingFor_.erase(std::remove_if(pendingFor_.begin(), pendingFor_.end(),
                                   [&](const TBoundDevice& b) {
                                     return std::none_of(devices_.begin(), devices_.end(), [&](const TListedDevice& d) {
                                       return d.channel == b.channel && d.address == b.address;
                                     });
                                   }),
                    pendingFor_.end());
  if (!pendingFor_.empty() || pending_ == 0) return 0;
  const int dropped = pending_;
  pending_ = 0;
  return dropped;
}

void TReadingThread::ReportDropped(int command) {
  if (command != 0 && pendingDropped_) pendingDropped_(command);
}

int TReadingThread::Count() const {
  std::lock_guard lock(listMutex_);
  return static_cast<int>(devices_.size());
}

std::vector<TListedDevice> TReadingThread::Devices() const {
  std::lock_guard lock(listMutex_);
  return devices_;
}

// Applies to every listed device; a mask of 0 makes the next pass fall back to each device's
// default.
void TReadingThread::SetMask(uint32_t mask) {
  std::lock_guard lock(listMutex_);
  for (auto& d : devices_) d.currentMask = mask;
}

// True for an empty list, as all_of is.
bool TReadingThread::AllModel517() const {
  std::lock_guard lock(listMutex_);
  return std::all_of(devices_.begin(), devices_.end(),
                     [](const TListedDevice& d) { return Is517Model(&d.identity, 0) != 0; });
}

// Clearing first drops any pending commands and reports them. An address that answers but that Add
// refuses, for example when the list already holds kCapacity devices, still reaches the step as
// answered, but it is not counted or stored in last.
int TReadingThread::Scan(io_handle_t channel, const std::function<void(int, bool)>& step, int* last) {
  Clear();
  int count = 0;
  for (int address = 0; address <= 254; ++address) {
    TSensorType identity{};
    const bool answered = ipcGetType(channel, address, &identity) == 1;
    if (answered && Add(channel, address, identity, 0)) {
      ++count;
      if (last) *last = address;
    }
    if (step) step(address, answered);
  }
  return count;
}

// The finishing step clears the sinks and the stop flag once the run has ended, so a later Start
// begins clean. woken_ is reset so that a stale wake does not cut the first pause short.
bool TReadingThread::Start(TResultSink result, TStatusSink status) {
  if (worker_.Running()) return false;
  result_ = std::move(result);
  status_ = std::move(status);
  stop_ = false;
  {
    std::lock_guard lock(wakeMutex_);
    woken_ = false;
  }
  const bool started = worker_.Start([this](TWorkerContext&) { Run(); },
                                     [this] {
                                       stop_ = false;
                                       result_ = nullptr;
                                       status_ = nullptr;
                                       if (ended_) ended_();
                                     });
  if (!started) {
    result_ = nullptr;
    status_ = nullptr;
  }
  return started;
}

// stop_ is set before the wake, so the loop sees the stop once it is woken and ends.
void TReadingThread::RequestStop() {
  if (!worker_.Running()) return;
  stop_ = true;
  Wake();
  worker_.Stop();
}

bool TReadingThread::Stop() {
  if (!worker_.Running()) return false;
  RequestStop();
  worker_.StopAndJoin();
  return true;
}

// woken_ is set under the lock before the notify, so a pause that starts after this call still
// sees it and ends at once.
void TReadingThread::Wake() {
  {
    std::lock_guard lock(wakeMutex_);
    woken_ = true;
  }
  wake_.notify_all();
}

void TReadingThread::Run() {
  while (!stop_) Pass();
}

// The pause length is read once, at the start. With 500 ms the waits are 200, 200 and 100 ms
// unless woken. woken_ is cleared on leaving, so one wake shortens only the current pause.
void TReadingThread::WaitPause() {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(pause_.load());
  std::unique_lock lock(wakeMutex_);
  // Sliced, so that a stop is seen even without a wake.
  while (!woken_ && !stop_ && Clock::now() < until)
    wake_.wait_for(lock, std::min<Clock::duration>(until - Clock::now(), std::chrono::milliseconds(200)));
  woken_ = false;
}

// An empty list still pauses, so the loop does not spin.
void TReadingThread::Pass() {
  const std::vector<TListedDevice> devices = Devices();
  if (devices.empty()) {
    WaitPause();
    return;
  }
  for (const TListedDevice& device : devices) {
    if (stop_) return;
    uint32_t mask = device.currentMask;
    // The chosen default is written back only to the listed entry with the same channel and
    // address whose mask is still 0, because the main thread may have removed that device or set
    // its mask meanwhile.
    if (mask == 0) {
      mask = device.defaultMask;
      std::lock_guard lock(listMutex_);
      for (auto& d : devices_)
        if (d.channel == device.channel && d.address == device.address && d.currentMask == 0) d.currentMask = mask;
    }
    TReadResult result;
    // The error state is cleared first, so the code given to the failure sink belongs to this
    // read.
    errClear();
    const bool ok = ReadDevice(device, mask, result);
    // The failure and result sinks are skipped once a stop is asked, but the status sink is always
    // told. Every device, the last one included, is followed by a pause.
    if (!ok && failed_ && !stop_) failed_(device, errGetLastError());
    if (ok && result_ && !stop_) result_(result);
    if (status_) status_(device.address, ok);
    WaitPause();
  }
}

// Bits of kMaskSetpoints are never requested. The pending set is taken before the exchange, so
// commands asked during it wait for a later read.
bool TReadingThread::ReadDevice(const TListedDevice& device, uint32_t mask, TReadResult& result) {
  mask &= ~kMaskSetpoints;
  const int size = AnswerSize(mask, device.identity);
  // A mask with nothing to answer is no read.
  if (size <= 0 || size > kDataBufferSize) return false;
  std::vector<uint8_t> buffer(kDataBufferSize, 0);
  const int pending = PendingFor(device);
  uint8_t parameters[9];
  // The nine parameter bytes are filled from the low byte of the mask. The first four are then
  // overwritten with the whole mask in little-endian order, and byte 8 carries the pending
  // commands.
  _MakeParametrs(parameters, static_cast<uint8_t>(mask & 0xFF));
  StoreLe32(parameters, mask);
  parameters[8] = static_cast<uint8_t>(pending);
  if (ipcCmdRun(device.channel, device.address, kReadDataCommand, parameters, buffer.data(), size, 0, 0) != 1)
    return false;
  // Devices with phase tuning carry the precise data too, read while their page is shown.
  result.precise = device.identity.profileConstant != 0 && preciseWanted_.load();
  // If the precise read fails, the manager is reset and the whole read counts as failed even
  // though command 7 answered, so no result is delivered.
  if (result.precise) {
    precise_.SetIdentity(device.identity);
    precise_.SetAddress(device.address);
    precise_.SetChannel(device.channel);
    if (!precise_.Read()) {
      precise_.Reset();
      return false;
    }
    result.preciseValues = precise_.Values();
  }
  // The time is taken after both exchanges, just before the record is unpacked.
  result.when = std::chrono::system_clock::now();
  result.mask = mask;
  result.address = device.address;
  result.channel = device.channel;
  result.identity = device.identity;
  if (!UnpackRecord(buffer.data(), static_cast<size_t>(size), mask, device.identity, result.record)) return false;
  // The pending commands went with a read that succeeded; after a failed one
  // they go with the next.
  if (pending != 0) {
    std::lock_guard lock(listMutex_);
    pending_ &= ~pending;
    if (pending_ == 0) pendingFor_.clear();
  }
  return true;
}

}  // namespace morvell
