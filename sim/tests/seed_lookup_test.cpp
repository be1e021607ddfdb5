// --seed NAME: a path as given, a bare name among the installed seeds.
#include "seed/seed_lookup.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace morvell::sim {
namespace {

class SeedLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/seed-lookup-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    installed_ = root_ + "/seeds";
    ASSERT_EQ(::mkdir(installed_.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((root_ + "/work").c_str(), 0700), 0);
    std::ofstream(installed_ + "/demo.seed") << "[transducer]\naddress = 1\n";
    std::ofstream(installed_ + "/mine.seed") << "[transducer]\naddress = 2\n";
    std::ofstream(root_ + "/work/mine.seed") << "[transducer]\naddress = 3\n";
    ASSERT_EQ(::mkdir((installed_ + "/folder.seed").c_str(), 0700), 0);
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    ASSERT_EQ(::chdir((root_ + "/work").c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(::chdir(previous_.c_str()), 0);
    ASSERT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0);
  }

  std::string root_, installed_, previous_;
};

TEST_F(SeedLookup, BareNamesFallBackToTheInstalledSeeds) {
  struct Case {
    std::string name, expected;
  } cases[] = {
      {"demo.seed", installed_ + "/demo.seed"},  // only installed
      {"mine.seed", "mine.seed"},                // a file in the working directory comes first
      {"absent.seed", "absent.seed"},            // nowhere: the error names what was typed
      {"folder.seed", "folder.seed"},            // only regular files are taken
      {"..", ".."},
      {"./demo.seed", "./demo.seed"},            // a path is never looked up
      {root_ + "/work/mine.seed", root_ + "/work/mine.seed"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolveSeedPath(c.name, installed_), c.expected) << c.name;
  EXPECT_EQ(resolveSeedPath("demo.seed", ""), "demo.seed");
}

TEST(InstalledSeedDir, IsBesideTheProgramsFolder) {
  const std::string dir = installedSeedDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.rfind("/../share/morvell-sim/seeds"), dir.size() - std::string("/../share/morvell-sim/seeds").size());
}

}  // namespace
}  // namespace morvell::sim
