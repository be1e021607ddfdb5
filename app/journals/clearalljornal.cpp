/*
 * Clears a device's journals one after another. Which journals are cleared depends on the device's
 * type identity, given by the caller or read from the device. SetIdentity has to come before Run:
 * without an identity, Run stores kIdentityUnread and clears nothing. Run clears the chosen
 * journals in order, resets profiles by writing default settings, pauses after each success and
 * stops at the first failure, storing that journal's code. Report then turns the stored result
 * into one message.
 */
#include "clearalljornal.h"

#include <QString>

#include "core/fixedpause.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "journalrecord.h"
#include "journalviewtexts.h"
#include "profilesconfig.h"

namespace morvell {
namespace {

constexpr int kPauseAfterJournalMs = 300;
constexpr int kProfilesMismatch = 3;  // WriteToDevice: the read-back differs

}  // namespace

// A type can match several checks, and the codes are appended in the order checked. If the list is
// empty, Run clears nothing and reports all cleared.
std::vector<uint32_t> TClearAllJornal::JournalsFor(const TSensorType& t) {
  std::vector<uint32_t> codes;
  if (Is4710Model05(&t, 0)) {
    codes.push_back(kJournalEvents);
    if (Is4710Model05(&t, 20)) codes.insert(codes.end(), {kJournalEvents, kJournalProfiles});
  }
  if (Is4710Model17Ver10(&t, 0))
    codes.insert(codes.end(), {kJournalSlices, kJournalEvents, kJournalEnergyDay, kJournalEnergyMonth,
                               kJournalEnergyYear, kJournalEnergyYearSum, kJournalPowerLimit});
  if (Is517Model(&t, 0)) codes.push_back(kJournalEvents);
  return codes;
}

// With null, the old identity is dropped and read again. If the read fails, the identity stays
// empty and result_ becomes kIdentityUnread.
void TClearAllJornal::SetIdentity(const TSensorType* identity) {
  if (identity) {
    identity_ = *identity;
  } else {
    identity_.reset();
    ReadIdentity();
  }
}

bool TClearAllJornal::ReadIdentity() {
  TSensorType t{};
  if (ipcGetType(channel_, address_, &t) != 1) {
    result_ = kIdentityUnread;
    return false;
  }
  identity_ = t;
  return true;
}

// Only a write result of 0 counts as cleared. A read-back mismatch also shows its own error before
// failing. identity_ must be set, which only Run makes sure of.
bool TClearAllJornal::ClearProfiles() {
  TProfilesConfig config;
  config.SetIdentity(*identity_);
  config.SetDefaults();
  const int written = config.WriteToDevice(channel_, address_, 0);
  if (written == kProfilesMismatch) Messages().ShowError(QString::fromUtf8(kTextProfilesMismatch));
  return written == 0;
}

bool TClearAllJornal::Run() {
  journals_.clear();
  // Without an identity nothing can be chosen: a failed read is not "all cleared".
  if (!identity_) {
    result_ = kIdentityUnread;
    return false;
  }
  journals_ = JournalsFor(*identity_);
  for (uint32_t code : journals_) {
    const bool cleared = code == kJournalProfiles
                             ? ClearProfiles()
                             : ipcMClear(channel_, address_, static_cast<int32_t>(code),
                                         static_cast<uint32_t>(password_)) == 1;
    if (!cleared) {
      // The failing journal's code becomes the result, and Report shows a journal error for codes
      // 1..999.
      result_ = static_cast<int32_t>(code);
      return false;
    }
    // The pause follows every cleared journal, the last one included.
    FixedPause(kPauseAfterJournalMs);
  }
  result_ = kAllCleared;
  return true;
}

// kAllCleared stays silent; any result that is neither a journal code nor kIdentityUnread is shown
// as an unknown error.
void TClearAllJornal::Report() const {
  if (result_ == kAllCleared) return;
  if (result_ >= 1 && result_ <= 999) {
    JournalClearError(result_);
  } else if (result_ == kIdentityUnread) {
    Messages().ShowError(QString::fromUtf8(kTextIdentityUnread));
  } else {
    Messages().ShowError(QString::fromUtf8(kTextUnknownError));
  }
}

}  // namespace morvell
