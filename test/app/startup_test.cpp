/*
 * Tests three startup pieces on their own. DisplayScaleForDpi maps a logical DPI to a scale
 * factor. ParseCommandLine turns an argument list into StartOptions or an error text. InstanceLock
 * uses a lock file in a temp folder so that one holder at a time succeeds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display_scale.h"
#include "app/instance_lock.h"
#include "support/settings_temp_folder.h"

namespace {

// Below 120 gives 1.0, 120 to 143 gives 1.25, 144 to 191 gives 1.5, and 192 to 200 gives 2.0.
// Above 200, as with 201, falls back to 1.0.
TEST(DisplayScaleTest, FollowsTheBandsOfTheLogicalDpi) {
  const struct {
    int dpi;
    double scale;
  } cases[] = {{72, 1.0},  {96, 1.0},  {119, 1.0}, {120, 1.25}, {143, 1.25}, {144, 1.5},
               {191, 1.5}, {192, 2.0}, {200, 2.0}, {201, 1.0},  {250, 1.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayScaleForDpi(c.dpi), c.scale) << c.dpi << " dpi";
  }
}

TEST(CommandLineTest, TakesTheFirstPlainArgumentAsTheSessionFileAndTheSwitchesInBothForms) {
  // Switches take their value after '=' or as the next argument. Only the first plain argument
  // becomes the session file; "second.KDS" is ignored.
  const StartOptions a = ParseCommandLine(
      {"ride.KDS", "--simulate=abs", "--script", "s.txt", "--settings=my.conf", "--dpi", "144",
       "--sim-trace=t.log", "--work-folder", "/tmp/w", "second.KDS"});
  EXPECT_EQ(a.error, "");
  EXPECT_EQ(a.sessionFile, "ride.KDS");
  EXPECT_TRUE(a.simulate);
  EXPECT_EQ(a.scenario, "abs");
  EXPECT_EQ(a.script, "s.txt");
  EXPECT_EQ(a.settingsFile, "my.conf");
  EXPECT_EQ(a.dpi, 144);
  EXPECT_EQ(a.simTrace, "t.log");
  EXPECT_EQ(a.workFolder, "/tmp/w");

  // A bare --simulate sets simulate and leaves the scenario empty.
  const StartOptions b = ParseCommandLine({"--simulate"});
  EXPECT_TRUE(b.simulate);
  EXPECT_EQ(b.scenario, "");
  EXPECT_TRUE(b.sessionFile.empty());
}

TEST(CommandLineTest, RefusesWhatItCannotUse) {
  // A switch missing its value, a non-numeric, zero or trailing-junk dpi, and unknown switches,
  // even the near match --scripts, each give an error text.
  const std::vector<std::vector<std::string>> bad = {{"--script"},     {"--dpi", "many"},
                                                     {"--dpi=0"},      {"--dpi", "96x"},
                                                     {"--frobnicate"}, {"--scripts=x"}};
  for (const auto& args : bad) {
    EXPECT_NE(ParseCommandLine(args).error, "") << args[0];
  }
}

TEST(InstanceLockTest, OnlyOneHolderAtATimeAndTheLockComesBackWhenTheHolderGoes) {
  TempFolder folder;
  const auto file = folder.Path() / InstanceLock::kFileName;
  auto first = std::make_unique<InstanceLock>(file);
  InstanceLock second(file);
  EXPECT_TRUE(first->TryAcquire());
  EXPECT_FALSE(second.TryAcquire());
  EXPECT_FALSE(second.Held());
  // Destroying the holder is enough to free the lock for the waiting one.
  first.reset();  // as when the first instance ends, however it ends
  EXPECT_TRUE(second.TryAcquire());
  InstanceLock third(file);
  EXPECT_FALSE(third.TryAcquire());
  second.Release();
  EXPECT_TRUE(third.TryAcquire());
}

TEST(InstanceLockTest, WithoutARuntimeFolderTheProgramRunsAsTheFirstInstance) {
  // When the lock file cannot be made, TryAcquire still reports success while Held stays false, so
  // the program runs on as the first instance.
  InstanceLock lock("/nonexistent-folder/for/the/lock");
  EXPECT_TRUE(lock.TryAcquire());
  EXPECT_FALSE(lock.Held());
}

}  // namespace
