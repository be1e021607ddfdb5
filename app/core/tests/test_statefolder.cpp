// The state folder: where the program's own files go, whatever the folder
// the program was started from or installed in.
#include "channels/librarysetup.h"
#include "core/statefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morvell {
namespace {

// Sets an environment variable for one test and puts the old value back.
class TEnvironmentValue {
 public:
  TEnvironmentValue(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
    old_ = qgetenv(name);
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  }
  ~TEnvironmentValue() {
    if (had_) qputenv(name_, old_);
    else qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

struct TStateCase {
  const char* xdgStateHome;  // null: unset; "<tmp>" is replaced by a scratch folder
  const char* expected;      // below the scratch folder
};

class StateFolderTest : public ::testing::TestWithParam<TStateCase> {};

TEST_P(StateFolderTest, FolderIsMadeWhereTheUserKeepsState) {
  QTemporaryDir scratch;
  const QString tmp = scratch.path();
  TEnvironmentValue home("HOME", (tmp + QStringLiteral("/home")).toUtf8());
  const TStateCase c = GetParam();
  QByteArray xdg;
  if (c.xdgStateHome != nullptr) xdg = QByteArray(c.xdgStateHome).replace("<tmp>", tmp.toUtf8());
  TEnvironmentValue state("XDG_STATE_HOME", xdg);

  const QString expected = tmp + QLatin1Char('/') + QLatin1String(c.expected);
  EXPECT_EQ(StateFolder(), expected);
  EXPECT_FALSE(QFileInfo::exists(expected));  // naming the folder makes nothing
  EXPECT_EQ(StateFilePath(QStringLiteral("Err.log")), expected + QStringLiteral("/Err.log"));
  EXPECT_TRUE(QFileInfo(expected).isDir());
  // The packet log the library writes goes there too.
  EXPECT_EQ(TraceFilePath(), expected + QStringLiteral("/io4710.log"));
}

INSTANTIATE_TEST_SUITE_P(Environment, StateFolderTest,
                         ::testing::Values(TStateCase{"<tmp>/state", "state/morvell"},
                                           TStateCase{nullptr, "home/.local/state/morvell"},
                                           TStateCase{"", "home/.local/state/morvell"},
                                           // A relative path is not a valid base: ignored.
                                           TStateCase{"relative/state", "home/.local/state/morvell"}));

}  // namespace
}  // namespace morvell
