// The player's name as it is typed: the name field with the name validator (characters go in at the
// caret, three characters never do, the field's length limit holds), and the word filter (whole
// words in any letter case refused, a word inside a longer word accepted).
#include <gtest/gtest.h>

#include "game/cosmetics/SwearsConfig.h"
#include "game/cosmetics/UserNameValidator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/InputField.h"

namespace {
using namespace Tillbrook::Game;

TEST(NameEntry, TypedCharactersGoInAtTheCaretThreeNeverDoAndTheLimitHolds) {
  struct Case {
    const char* start;
    int caret;
    const char* typed;
    int limit;
    const char* text;
    int caretAfter;
  };
  const Case cases[] = {
      {"Fern", 4, "a", 16, "Ferna", 5},                           // at the end
      {"Fern", 0, "Lady ", 16, "Lady Fern", 5},                   // at the start
      {"Frn", 1, "e", 16, "Fern", 2},                             // in the middle
      {"Ann", 3, "\"\\'", 16, "Ann", 3},                          // the three refused characters
      {"Ann", 1, "x'y", 16, "Axynn", 3},                          // a refused one between two accepted
      {"Жана", 2, "н", 16, "Жанна", 3},                           // letters past ASCII count as one character
      {"Player123456", 12, "78901", 16, "Player1234567890", 16},  // the limit stops the typing
      {"", 0, "O'Brien", 16, "OBrien", 6},
  };
  Platform::Engine engine;
  for (const Case& c : cases) {
    auto o = Platform::SceneObject::Create("Name");
    auto* field = o->AddComponent<Platform::InputField>();
    field->SetValidator(UserNameValidator::Validate);
    field->SetCharacterLimit(c.limit);
    field->SetTextWithoutNotify(c.start);
    field->SetCaretPosition(c.caret);
    field->Type(c.typed);
    EXPECT_EQ(field->text(), c.text) << "'" << c.typed << "' into '" << c.start << "' at " << c.caret;
    EXPECT_EQ(field->caretPosition(), c.caretAfter) << "'" << c.typed << "' into '" << c.start << "' at " << c.caret;
    Platform::SceneObject::Destroy(o.get());
  }
}

TEST(NameEntry, TheWordFilterRefusesWholeWordsInAnyCaseOnly) {
  SwearsConfig swears;
  swears.CommonLanguageSwears = {"toad", "сука", "mud pie"};
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"Fern", true},       {"toad", false},
      {"Big TOAD", false},                            // any letter case of the name
      {"ToAd!", false},                               // punctuation is a word boundary
      {"toad_king", true},                            // the underscore joins words
      {"toadstool", true},                            // only the start of a longer word
      {"mytoad", true},                               // only the end of a longer word
      {"Toad2", true},                                // a digit joins the word
      {"Злая СУКА", false},                           // Cyrillic letters are lowered too
      {"сукаж", true},      {"I am Mud  Pie", true},  // a listed phrase is matched as written
      {"mud pie!", false},  {"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(swears.IsValidName(c.name), c.valid) << c.name;
  EXPECT_FALSE(SwearsConfig::ContainsStandaloneWord("toad", "")) << "an empty word matches nothing";
  EXPECT_FALSE(SwearsConfig::ContainsStandaloneWord("TOAD", "toad")) << "the match itself keeps the case";
}

TEST(NameEntry, AnEmptyWordIsRefusedWhenTheListLoads) {
  SwearsConfig swears;
  swears.CommonLanguageSwears = {"toad", ""};
  EXPECT_GT(swears.Validate(), 0);
  EXPECT_TRUE(swears.CommonLanguageSwears.empty()) << "the list falls back to its default";
}

}  // namespace
