// The questions any window asks: the device address (asked once and reused
// while "OneSensor" is on), new and old addresses, passwords, and the
// numbers of the settings. They go through the message service's text
// question, which the number dialog TGetData answers.
#pragma once

#include "core/settingkeys.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace morvell {

// The address state of the run: the address offered, whether one was
// entered, and whether it is reused without asking.
int LastAddress();
void SetLastAddress(int address);
bool AddressAsked();
void SetAddressAsked(bool asked);
bool OneSensor();
void SetOneSensor(bool on);
// Starts the run's state from "LastAddress" and "OneSensor".
void LoadAddressState();

// Requires a channel, then reuses or asks the address (0..FE).
std::optional<int> AskDeviceAddress();
// "Введите новый адрес устройства": the checked address, which becomes the last one.
std::optional<int> AskNewAddress();
// Old and new address, the new one becomes the last address.
std::optional<std::pair<int, int>> AskOldAndNewAddress();

std::optional<uint32_t> AskPassword();
std::optional<std::pair<uint32_t, uint32_t>> AskOldAndNewPassword();

// A typed non-negative number for an integer setting, offered with the
// setting's value; a number beyond the setting's range is refused.
std::optional<int32_t> AskSettingNumber(const char* caption, const char* label, const settings::TIntKey& key);
// The data mask in hex, offered as five hex digits; a text that is not hex gives 255.
std::optional<uint32_t> AskDataMask();

// The value of a typed address: hex, or 0xFFFF when the text is not hex.
int ParseAddressText(const QString& text);

}  // namespace morvell
