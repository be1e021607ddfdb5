// The settings store: the section "KV\Morvell" of the per-user store
// (QSettings, organisation "KV", application "Morvell"). Every read asks the
// store at that moment (nothing is cached) and every write goes out at
// once. Integers and booleans are interchangeable: booleans are kept as 0/1
// and both forms read back as either type.
#pragma once

#include <QString>
#include <cstdint>

namespace morvell::settings {

int32_t ReadInt(const QString& key, int32_t defaultValue);
bool WriteInt(const QString& key, int32_t value);
bool ReadBool(const QString& key, bool defaultValue);
bool WriteBool(const QString& key, bool value);
QString ReadText(const QString& key, const QString& defaultValue);
bool WriteText(const QString& key, const QString& value);
// True when the key exists in the store.
bool Contains(const QString& key);

}  // namespace morvell::settings
