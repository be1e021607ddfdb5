// Texts of the questions every window may ask: addresses, passwords, the data mask.
#pragma once

namespace morvell::questiontexts {

inline constexpr const char kAddressCaption[] = "Введите адрес устройства";
// The label of every address question, whether for the device, the new or the old address.
inline constexpr const char kAddressLabel[] = "Адрес устройства (Hех)";
inline constexpr const char kNewAddressCaption[] = "Введите новый адрес устройства";
inline constexpr const char kOldAddressCaption[] = "Введите старый адрес устройства";
inline constexpr const char kPasswordCaption[] = "Введите цифровой пароль";
// Shared by the password question and by both questions of the password change.
inline constexpr const char kPasswordLabel[] = "Цифровой пароль";
// The text each password question starts with.
inline constexpr const char kPasswordInitial[] = "0";
inline constexpr const char kOldPasswordCaption[] = "Введите старый пароль доступа";
inline constexpr const char kNewPasswordCaption[] = "Введите новый пароль доступа";
inline constexpr const char kMaskCaption[] = "Установка маски чтения данных";
// The label of the mask question, whose field is offered as five hex digits.
inline constexpr const char kMaskLabel[] = "Маска чтения данных (hex)";

}  // namespace morvell::questiontexts
