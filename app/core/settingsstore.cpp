#include "core/settingsstore.h"

#include <QSettings>
#include <QVariant>

namespace morvell::settings {

namespace {

// Opened afresh for each access, so that every read sees the store as it is.
class Store : public QSettings {
 public:
  Store() : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KV"), QStringLiteral("Morvell")) {}
};

// A stored value as a 32-bit integer: numbers as they are (the low 32 bits),
// "true"/"false" as 1/0; anything else is not a number.
bool ToInt(const QVariant& value, int32_t& out) {
  const QString text = value.toString().trimmed();
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
    out = 1;
    return true;
  }
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
    out = 0;
    return true;
  }
  bool ok = false;
  const qlonglong number = text.toLongLong(&ok);
  if (!ok) return false;
  out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<qulonglong>(number)));
  return true;
}

bool Write(const QString& key, const QVariant& value) {
  Store store;
  store.setValue(key, value);
  store.sync();
  return store.status() == QSettings::NoError;
}

}  // namespace

int32_t ReadInt(const QString& key, int32_t defaultValue) {
  const QVariant value = Store().value(key);
  int32_t number = 0;
  return value.isValid() && ToInt(value, number) ? number : defaultValue;
}

bool WriteInt(const QString& key, int32_t value) { return Write(key, value); }

bool ReadBool(const QString& key, bool defaultValue) {
  const QVariant value = Store().value(key);
  int32_t number = 0;
  return value.isValid() && ToInt(value, number) ? number != 0 : defaultValue;
}

bool WriteBool(const QString& key, bool value) { return Write(key, value ? 1 : 0); }

QString ReadText(const QString& key, const QString& defaultValue) {
  const QVariant value = Store().value(key);
  return value.isValid() ? value.toString() : defaultValue;
}

bool WriteText(const QString& key, const QString& value) { return Write(key, value); }

bool Contains(const QString& key) { return Store().contains(key); }

}  // namespace morvell::settings
