// Emotion tags of story lines: the first tag of the table found picks the portrait and only that
// tag is taken out of the text.
#include <gtest/gtest.h>

#include <string>

#include "tutorial/Narrative.h"

namespace {

using Tillbrook::Game::NarrativeEmotion;
using Tillbrook::Game::NarrativeTextTools;

struct TagCase {
  std::string line;
  NarrativeEmotion emotion;
  std::string text;
};

class EmotionTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(EmotionTagTest, PicksThePortraitAndCleansOnlyThatTag) {
  std::string cleaned;
  EXPECT_EQ(NarrativeTextTools::GetEmotionFromText(GetParam().line, cleaned), GetParam().emotion);
  EXPECT_EQ(cleaned, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EmotionTagTest,
    ::testing::Values(TagCase{"~happy Hello", NarrativeEmotion::Happy, " Hello"},  // the blank stays
                      TagCase{"Plain line", NarrativeEmotion::Neutral, "Plain line"},
                      TagCase{"~sad then ~happy", NarrativeEmotion::Happy, "~sad then "},  // happy comes first in the table
                      TagCase{"~sad one ~sad two", NarrativeEmotion::Sad, " one  two"},    // every occurrence of the tag
                      TagCase{"~neutral~happy", NarrativeEmotion::Neutral, "~happy"}, TagCase{"", NarrativeEmotion::Neutral, ""},
                      TagCase{"~hap py", NarrativeEmotion::Neutral, "~hap py"}));

}  // namespace
