// The executable's flags: what each mode takes, and the refusals that say why.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Tillbrook {
namespace {

// One refused command line. The rows below are data for a single test body, so a new refusal needs
// a new row and no new test.
struct Refused {
  // Becomes the last part of the test's name, so it has to be unique among the rows and hold only
  // letters, digits or underscores, as GoogleTest requires.
  const char* name;
  std::vector<std::string> args;
  // A fragment of the message, not the whole of it: the test searches for it anywhere in the error
  // text.
  const char* says;
};

class CommandLineRefusals : public ::testing::TestWithParam<Refused> {};

TEST_P(CommandLineRefusals, SayWhy) {
  std::string error;
  // Parse has to run first, since it fills the error that the next check searches.
  EXPECT_FALSE(CommandLine::Parse(GetParam().args, error).has_value());
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// Without TILLBROOK_DEV_TOOLS only the first three rows exist. Several rows put the refused flag
// before the mode flag, so the refusal must not depend on argument order. PlayLevelWithSeveral
// expects both useless flags listed in one message, and ClockShiftTooFar sits one hour below the
// lower limit: -175681 against -175680.
const Refused kRefusals[] = {
    {"UnknownFlag", {"--fly"}, "unknown argument '--fly'"},
    {"FramesZero", {"--frames", "0"}, "--frames takes a whole number above 0"},
    {"MissingValue", {"--data-dir"}, "--data-dir needs a value"},
#ifdef TILLBROOK_DEV_TOOLS
    {"TapsAlone", {"--taps", "deck"}, "--taps needs --play-level"},
    {"PlayLevelWithDataDir", {"--play-level", "l.json", "--data-dir", "/tmp/d"}, "--data-dir would do nothing"},
    {"PlayLevelWithAssets", {"--assets", "/tmp/a", "--play-level", "l.json"}, "--assets would do nothing"},
    {"PlayLevelWithFrames", {"--play-level", "l.json", "--frames", "10"}, "--frames would do nothing"},
    {"PlayLevelWithScreenshot", {"--play-level", "l.json", "--screenshot", "s.png"}, "--screenshot would do nothing"},
    {"PlayLevelWithSeveral",
     {"--play-level", "l.json", "--data-dir", "d", "--frames", "3"},
     "--data-dir, --frames would do nothing"},
    {"PlayLevelWithAutoplay", {"--play-level", "l.json", "--autoplay", "3"}, "--autoplay would do nothing"},
    {"AutoplayWithFrames", {"--autoplay", "3", "--frames", "10"}, "--frames would do nothing"},
    {"AutoplayWithScreenshot", {"--autoplay", "3", "--screenshot", "s.png"}, "--screenshot would do nothing"},
    {"BackupWithFrames", {"--save-backup", "--frames", "10"}, "--frames would do nothing"},
    {"BackupWithScreenshot", {"--screenshot", "s.png", "--save-backup"}, "--screenshot would do nothing"},
    {"BackupWithAutoplay", {"--save-backup", "--autoplay", "2"}, "--autoplay would do nothing"},
    {"PlayLevelWithBackup", {"--play-level", "l.json", "--save-backup"}, "--save-backup would do nothing"},
    {"PlayLevelWithBattlePass", {"--play-level", "l.json", "--battle-pass"}, "--battle-pass would do nothing"},
    {"ClockShiftNotHours", {"--clock-shift", "1.5"}, "--clock-shift takes whole hours"},
    {"ClockShiftTooFar", {"--clock-shift", "-175681"}, "--clock-shift takes whole hours from -175680 to 175680"},
    {"PlayLevelWithClockShift", {"--play-level", "l.json", "--clock-shift", "3"}, "--clock-shift would do nothing"},
#endif
};

// The lambda replaces the default numeric suffix, so a failing row reads as
// Flags/CommandLineRefusals.SayWhy/FramesZero.
INSTANTIATE_TEST_SUITE_P(Flags, CommandLineRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

#ifdef TILLBROOK_DEV_TOOLS
TEST(CommandLine, APlayedLevelTakesItsOwnFlagsAndTheSeed) {
  std::string error;
  const auto cl = CommandLine::Parse({"--play-level", "l.json", "--taps", "3,deck", "--seed", "7", "--headless"}, error);
  // An assert rather than an expect, because the lines after it dereference the optional.
  ASSERT_TRUE(cl.has_value()) << error;
  EXPECT_EQ(cl->playLevel, "l.json");
  // The single value "3,deck" is split at its comma into two entries, which stay strings because a
  // tap may be a number or a word.
  EXPECT_EQ(cl->taps, (std::vector<std::string>{"3", "deck"}));
  EXPECT_EQ(cl->seed, 7u);
}
#endif

#ifdef TILLBROOK_DEV_TOOLS
TEST(CommandLine, AutoplayTakesTheFoldersItPlaysIn) {
  std::string error;
  const auto cl = CommandLine::Parse({"--autoplay", "20", "--data-dir", "/tmp/d", "--seed", "3"}, error);
  ASSERT_TRUE(cl.has_value()) << error;
  EXPECT_EQ(cl->autoplay, 20u);
  EXPECT_EQ(cl->dataDir, "/tmp/d");
  // Modes that were not asked for stay off.
  EXPECT_FALSE(cl->saveBackup);
  EXPECT_FALSE(cl->battlePass);
  const auto pass = CommandLine::Parse({"--battle-pass", "--data-dir", "/tmp/d"}, error);
  ASSERT_TRUE(pass.has_value()) << error;
  EXPECT_TRUE(pass->battlePass);
  const auto backup = CommandLine::Parse({"--save-backup", "--data-dir", "/tmp/d"}, error);
  ASSERT_TRUE(backup.has_value()) << error;
  EXPECT_TRUE(backup->saveBackup);
  EXPECT_EQ(backup->dataDir, "/tmp/d");
}

TEST(CommandLine, TheClockShiftTakesHoursEitherWay) {
  std::string error;
  // "-720" starts with a dash and must still be read as the flag's value, not as another flag.
  for (const auto& [text, hours] : std::vector<std::pair<std::string, int32_t>>{{"49", 49}, {"-720", -720}, {"0", 0}}) {
    const auto cl = CommandLine::Parse({"--clock-shift", text}, error);
    ASSERT_TRUE(cl.has_value()) << error;
    // The field is an optional, and an empty one equals no number, so "0" must give a set shift of
    // 0.
    EXPECT_EQ(cl->clockShiftHours, hours);
  }
  // With no flag the shift stays unset, which is distinct from the explicit 0 above.
  EXPECT_FALSE(CommandLine::Parse({}, error)->clockShiftHours.has_value());
}
#endif

// Stands outside the developer guard, so these flags are checked in both builds.
TEST(CommandLine, TheGameTakesItsFolders) {
  std::string error;
  const auto cl = CommandLine::Parse({"--data-dir", "/tmp/d", "--assets", "/tmp/a", "--frames", "5"}, error);
  ASSERT_TRUE(cl.has_value()) << error;
  EXPECT_EQ(cl->dataDir, "/tmp/d");
  EXPECT_EQ(cl->assetsDir, "/tmp/a");
  EXPECT_EQ(cl->frames, 5u);
}

}  // namespace
}  // namespace Tillbrook
