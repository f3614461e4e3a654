// The game's texts: every key the code and the packaged data ask for has a text in each language;
// lookups fall back to English, then to the key; tags and placeholders; the language at the first
// start and after a change; labels that follow a change while they live.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Preferences.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "services/localization/LMLocalizationManager.h"
#include "services/localization/LocalizationManager.h"
#include "ui/localization/LocSync.h"

namespace {

using namespace Tillbrook::Game;
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const fs::path kSource = TB_SOURCE_DIR;

// Parses the asset once and shares the result between the language tests. Gives null when the JSON
// can't be read, which the caller checks first.
std::shared_ptr<const LocalizationModel> PackagedTable() {
  static const auto model = [] {
    auto m = LocalizationModel::FromJson(ReadAll(kSource / "assets/resources/Localization/Localization.json"));
    return m ? std::make_shared<const LocalizationModel>(std::move(*m)) : nullptr;
  }();
  return model;
}

// The keys the game asks for: literal keys of the lookup calls and of the key constants in the
// sources, the features' own English texts, the key fields of the packaged data, and the keys
// the code builds from a stem (listed with their endings).
std::set<std::string> KeysTheGameAsksFor() {
  // Matches a lookup call with the key as its first argument or after one plain name:
  // BindText(*label, "title") gives title. The closing quote has to follow a letter or digit, so a
  // stem like "streak_congrats_" is not taken.
  static const std::regex call(
      R"re(\b\w*(?:Text|Localize|Localized|LocalizedOr|LocalizedOrKey|LocalizedOrKeyText|LocalizeOr|LocalizeFormat|LocalizeCount)\(\s*(?:\*?\w+,\s*)?"([a-z][a-z0-9_]*[a-z0-9])")re");
  // Matches a key and its English text in braces, as in {"wof_spin", "Spin"}. The key needs an
  // underscore, which keeps out pairs of ordinary words; the text may hold escaped quotes.
  static const std::regex pair(R"re(\{"([a-z][a-z0-9]*_[a-z0-9_]+)",\s*"(?:[^"\\]|\\.)*"\})re");
  // Matches a string constant whose name contains Key, Title, Text or a similar word. No equals
  // sign, semicolon, opening parenthesis or line break may stand between qualifier and name, so a
  // match can't run on into the next declaration.
  static const std::regex constant(
      R"re((?:constexpr|const|static|inline)[^=;\n(]*\b\w*(?:Key|KEY|Dialog|LOC|Title|Text|TITLE|TEXT|BUTTON)\w*\s*(?:=|\{)\s*"([a-z][a-z0-9]*_[a-z0-9_]+)")re");
  // Values without an underscore count here too, which is why ids such as meadow get in and have
  // to be listed in notKeys.
  static const std::regex jsonKey(R"re("\w*[Kk]ey"\s*:\s*"([a-z][a-z0-9_]+)")re");
  // A repeated group keeps just its last match, so a list of keys takes two passes: this captures
  // what stands between the brackets, and quoted then picks out the single names.
  static const std::regex jsonKeys(R"re("\w*Keys"\s*:\s*\[([^\]]*)\])re");
  static const std::regex quoted(R"re("([a-z0-9_]+)")re");
  // Literals those patterns meet that are not text keys (preference keys, product ids, field names).
  static const std::set<std::string> notKeys{"action_type_name", "big_pack", "cards_ru", "email", "launch_number",
                                             "ab_test_name_ngrow_notifications",
                                             // the card backs' ids, which the status chests' rewards name under "Key"
                                             "meadow", "sunset", "berry", "night"};
  std::set<std::string> keys;
  // Group 1 has to be the key in each pattern passed here. The set drops keys found more than
  // once.
  auto scan = [&](const std::string& text, const std::regex& re) {
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) keys.insert((*it)[1].str());
  };
  for (const auto& e : fs::recursive_directory_iterator(kSource / "src")) {
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = ReadAll(e.path());
    // jsonKey runs over the sources too, so JSON in raw string literals is covered.
    for (const auto* re : {&call, &pair, &constant, &jsonKey}) scan(text, *re);
  }
  for (const auto& e : fs::recursive_directory_iterator(kSource / "assets")) {
    // The text table is what the keys are checked against, so nothing in it may count as asked
    // for.
    if (e.path().extension() != ".json" || e.path().filename() == "Localization.json") continue;
    const std::string text = ReadAll(e.path());
    scan(text, jsonKey);
    for (std::sregex_iterator it(text.begin(), text.end(), jsonKeys), end; it != end; ++it) {
      const std::string list = (*it)[1].str();
      scan(list, quoted);
    }
  }
  // Removes exact matches only: big_pack goes, while big_pack_title, added below, stays.
  for (const auto& k : notKeys) keys.erase(k);
  // Keys built from a stem and a number or a name.
  for (const char* k :
       {"streak_congrats_3", "streak_congrats_4", "streak_congrats_5", "streak_length_wow_1", "streak_length_wow_2",
        "streak_length_wow_3", "level_start_level_header_regular", "level_start_level_header_hard",
        "level_start_level_header_pvp", "streak_complete_double", "streak_complete_triple",
        // the market's bundle cards (product id + "_title") and the level start's boosters (by kind)
        "starter_pack_title", "fun_pack_title", "big_pack_title", "winner_pack_title", "super_pack_title", "grand_pack_title",
        "level_start_booster_introducing_BoosterTornado", "level_start_booster_introducing_BoosterWildCards",
        "level_start_booster_introducing_BoosterExtraCards", "booster_BoosterTornado", "booster_BoosterWildCards",
        "booster_BoosterExtraCards",
        // chosen between two keys, or a card's word, or a prize kind's own text
        "wof_spin", "wof_later", "wof_paid_decline", "card_face_wild", "card_face_tornado", "card_face_dice", "wof_prize_harvest",
        "wof_prize_level_bonus", "wof_prize_booster_extra_cards"})
    keys.insert(k);
  // the level start's icons of the special cards
  for (const char* icon :
       {"lock", "basket", "door", "magnet", "bee", "bomb", "key", "suit", "net", "wild", "curtain", "curtain_random"})
    keys.insert(std::string("mechanic_icon_") + icon);
  // A key ending in an underscore is a stem without a text of its own. erase returns the following
  // element, so the loop steps on just when nothing was removed. back() is valid because each
  // pattern captures at least one character.
  for (auto it = keys.begin(); it != keys.end();) it = it->back() == '_' ? keys.erase(it) : std::next(it);
  return keys;
}

class EveryLanguage : public ::testing::TestWithParam<Locale> {};

// Runs once per language of the instantiation below. A missing text ends the run for that
// language, while an empty text or a wrong number of forms is noted and the loop goes on.
TEST_P(EveryLanguage, EveryKeyTheGameAsksForHasATextThatKeepsItsPlaceholders) {
  const auto table = PackagedTable();
  ASSERT_NE(table, nullptr) << "the packaged localization asset reads";
  const std::set<std::string> keys = KeysTheGameAsksFor();
  // Without this floor, a scan that found nothing would leave the loop empty and the test would
  // pass.
  ASSERT_GT(keys.size(), 120u) << "the scan finds the game's keys";
  static const std::regex placeholder(R"(\{\d+\})");
  // A multiset ignores order but counts repeats: "{1} of {0}" equals "{0} of {1}", while "{0}"
  // differs from "{0}{0}".
  auto placeholders = [](const std::string& s) {
    std::multiset<std::string> out;
    for (std::sregex_iterator it(s.begin(), s.end(), placeholder), end; it != end; ++it) out.insert(it->str());
    return out;
  };
  // Splits at each bar and returns at least one form, so front() below is valid even for an empty
  // text. "{0} coin|{0} coins" has its bar at 8: the 8 characters before it are the first form,
  // begin becomes 9, and the rest is the second.
  auto forms = [](const std::string& s) {
    std::vector<std::string> out;
    for (size_t begin = 0;;) {
      const size_t end = s.find('|', begin);
      out.push_back(s.substr(begin, end == std::string::npos ? end : end - begin));
      if (end == std::string::npos) return out;
      begin = end + 1;
    }
  };
  for (const std::string& key : keys) {
    const auto text = table->GetString(key, GetParam());
    ASSERT_TRUE(text.has_value()) << key << " has no " << LocaleName(GetParam()) << " text";
    EXPECT_FALSE(text->empty()) << key;
    const auto english = table->GetString(key, Locale::en);
    ASSERT_TRUE(english.has_value()) << key;
    // A counting text has every form of its language or one for all counts; each keeps the
    // placeholders of the English one.
    const auto own = forms(*text);
    EXPECT_TRUE(own.size() == 1 || own.size() == static_cast<size_t>(PluralFormCount(GetParam())))
        << key << " in " << LocaleName(GetParam()) << " has " << own.size() << " forms";
    for (const std::string& form : own)
      EXPECT_EQ(placeholders(form), placeholders(forms(*english).front())) << key << " in " << LocaleName(GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, EveryLanguage, ::testing::Values(Locale::en, Locale::de, Locale::fr, Locale::ru),
                         [](const auto& info) { return std::string(LocaleName(info.param)); });

// ASSERT can't be used in a function that returns a value, so bad JSON marks the test as failed
// and an empty model lets it run on.
LocalizationModel Table(const std::string& json) {
  auto m = LocalizationModel::FromJson(json);
  EXPECT_TRUE(m.has_value());
  return m.value_or(LocalizationModel{});
}

// A localization manager with a table of its own. Members are built in declaration order, so the
// engine exists before the object and is destroyed after it. The object owns the component that
// manager points to.
struct Manager {
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create("Localization");
  LocalizationManager* manager = object->AddComponent<LocalizationManager>();
  explicit Manager(const std::string& json) {
    manager->SetAsset(std::make_shared<const LocalizationModel>(Table(json)));
    manager->Init();
  }
};

TEST(Localization, AMissingLanguageShowsEnglishAndAMissingKeyShowsItselfLoggedOnce) {
  Manager m(R"({"strings":{"loc":{"greeting":{"en":"Hello","de":"Hallo"}}}})");
  m.manager->SetLang(Locale::de);
  EXPECT_EQ(m.manager->GetString("greeting"), "Hallo");
  m.manager->SetLang(Locale::fr);
  EXPECT_EQ(m.manager->GetString("greeting"), "Hello");
  EXPECT_TRUE(m.manager->missingKeys().empty()) << "a text in English is not missing";
  EXPECT_EQ(m.manager->GetString("nowhere"), "nowhere");
  EXPECT_EQ(m.manager->GetString("nowhere"), "nowhere");
  EXPECT_EQ(m.manager->missingKeys(), std::vector<std::string>{"nowhere"}) << "once per key";
  EXPECT_FALSE(m.manager->FindString("nowhere").has_value());
}

// Each language's plural classes, by the counts where they change.
TEST(Localization, ACountTakesTheFormOfItsLanguage) {
  struct Case {
    Locale locale;
    int64_t count;
    const char* shown;
  };
  const char* english = "{0} coin|{0} coins";
  const char* french = "{0} pièce|{0} pièces";
  const char* russian = "{0} монета|{0} монеты|{0} монет";
  // Russian goes by the last digits: 1 and 21 take the first form, 3 and 22 the second, 0 and 25
  // the third, and so do 11 and 12 in spite of their last digit. French counts 0 as singular,
  // English as plural.
  for (const Case& c : {Case{Locale::en, 1, "{0} coin"}, Case{Locale::en, 0, "{0} coins"}, Case{Locale::en, 21, "{0} coins"},
                        Case{Locale::fr, 0, "{0} pièce"}, Case{Locale::fr, 2, "{0} pièces"}, Case{Locale::ru, 1, "{0} монета"},
                        Case{Locale::ru, 21, "{0} монета"}, Case{Locale::ru, 11, "{0} монет"}, Case{Locale::ru, 3, "{0} монеты"},
                        Case{Locale::ru, 22, "{0} монеты"}, Case{Locale::ru, 12, "{0} монет"}, Case{Locale::ru, 25, "{0} монет"},
                        Case{Locale::ru, 0, "{0} монет"}}) {
    const char* text = c.locale == Locale::ru ? russian : c.locale == Locale::fr ? french : english;
    EXPECT_EQ(CountForm(text, c.locale, c.count), c.shown) << LocaleName(c.locale) << " " << c.count;
  }
  // Russian puts 5 in its third class, but this text has two forms.
  EXPECT_EQ(CountForm("{0} coin|{0} coins", Locale::ru, 5), "{0} coins") << "a short text gives its last form";
  EXPECT_EQ(CountForm("Level bonus", Locale::ru, 3), "Level bonus");
  // Through the manager: a text missing in the language takes English forms.
  Manager m(R"({"strings":{"loc":{"c":{"en":"{0} coin|{0} coins","ru":"{0} монета|{0} монеты|{0} монет"},
                                  "e":{"en":"{0} egg|{0} eggs"}}}})");
  m.manager->SetLang(Locale::ru);
  EXPECT_EQ(m.manager->FindCountString("c", 4), "{0} монеты");
  EXPECT_EQ(m.manager->FindCountString("e", 1), "{0} egg");
  EXPECT_EQ(m.manager->FindCountString("e", 5), "{0} eggs");
}

TEST(Localization, StyleTagsAndPlaceholders) {
  // A tag's template key is style_, the tag's name and a variant, which is default unless the call
  // says otherwise: <bold> uses style_bold_default, and its content fills the {0} there.
  Manager m(R"({"strings":{"loc":{
    "style_bold_default":{"en":"[b]{0}[/b]"}, "style_bold_big":{"en":"[B]{0}[/B]"}, "style_red_default":{"en":"[r]{0}[/r]"},
    "one":{"en":"<bold>Hi</> there"}, "two":{"en":"<bold, red>Hi</>"}, "nested":{"en":"<bold>a <red>b</> c</>"},
    "broken":{"en":"<bold>a\nb</>"}, "unknown":{"en":"<shiny>x</>!"},
    "score":{"en":"{0} of {1}"}, "again":{"en":"{0}{0}"}}}})");
  LocalizationManager& l = *m.manager;
  EXPECT_EQ(l.GetString("one"), "[b]Hi[/b] there");
  // Maps the tag bold to the variant big, so the same text now uses style_bold_big.
  LocalizationTagsData big{{{"bold", "big"}}};
  EXPECT_EQ(l.GetString("one", &big), "[B]Hi[/B] there");
  EXPECT_EQ(l.GetString("two"), "[r][b]Hi[/b][/r]") << "the last name wraps the others";
  // The content handed to the bold template is the characters a <red>b as they stand; the inner
  // tag is not looked up, and the second </> is left over.
  EXPECT_EQ(l.GetString("nested"), "[b]a <red>b[/b] c</>") << "the first closing tag ends the span";
  EXPECT_EQ(l.GetString("broken"), "<bold>a\nb</>") << "a span does not cross a line break";
  EXPECT_EQ(l.GetString("unknown"), "!") << "a style without a template empties its span";
  EXPECT_EQ(l.GetString("score", std::vector<std::string>{"3", "10"}), "3 of 10");
  EXPECT_EQ(l.GetString("score", std::vector<std::string>{"3"}), "3 of {1}") << "a placeholder without a value stays";
  EXPECT_EQ(l.GetString("score", std::vector<std::string>{"3", "10", "99"}), "3 of 10") << "a value too many is ignored";
  // The first value turns {0}{0} into {1}{1}, and the second then fills both, so a value that
  // looks like a placeholder is replaced in its turn.
  EXPECT_EQ(l.GetString("again", std::vector<std::string>{"{1}", "x"}), "xx") << "values are filled in order";
}

// Depends on no manager being alive, so those of earlier tests have to be gone from
// Loc::Instance() by now. A subscription number of 0 stands for no listener added.
TEST(Localization, WithoutAManagerTheFacadeGivesNothingAndIgnoresListeners) {
  ASSERT_EQ(Loc::Instance(), nullptr);
  EXPECT_FALSE(Loc::Str({"any"}).has_value());
  EXPECT_EQ(Loc::Subscribe([] {}), 0u);
  EXPECT_FALSE(Loc::IsReady());
}

// The store and the language source are static, so the destructor resets both; otherwise one
// test's choice would reach the next. A source may also refer to a test's locals, which it must
// not outlive.
struct Prefs {
  std::shared_ptr<MemoryPreferencesStore> store = std::make_shared<MemoryPreferencesStore>();
  Prefs() { Preferences::Use(store); }
  ~Prefs() {
    Preferences::Use(nullptr);
    LMLocalizationManager::SetSystemLanguageSource({});
  }
};

TEST(Localization, TheFirstStartTakesTheDevicesLanguageAndKeepsTheChoiceAfterwards) {
  struct Case {
    const char* system;
    int32_t locale;
  };
  for (const Case& c : {Case{"German", 1}, Case{"Russian", 3}, Case{"es", 0}, Case{"English", 0}}) {
    // Each case needs a fresh store, since a locale saved by the case before would win over the
    // device's language.
    Prefs prefs;
    LMLocalizationManager::SetSystemLanguageSource([&] { return std::string(c.system); });
    EXPECT_EQ(LMLocalizationManager::GetSavedLocale(), c.locale) << c.system;
    // The lookup itself saves its result. The default of -1 tells a stored 0, English, from
    // nothing stored.
    EXPECT_EQ(Preferences::GetInt("Locale", -1), c.locale) << c.system;
    EXPECT_EQ(Preferences::GetString("LocalesAvailable"), R"({"English":0,"German":1,"French":2,"Russian":3})");
  }
  Prefs prefs;
  LMLocalizationManager::SetSystemLanguageSource([] { return std::string("French"); });
  Preferences::SetInt("Locale", 1);
  EXPECT_EQ(LMLocalizationManager::GetSavedLocale(), 1) << "a player's German stays on a French device";
}

TEST(Localization, TheDevicesLanguageIsReadFromTheLocaleEnvironment) {
  // The part before the underscore decides, so fr_CA is French; C counts as English, and Spanish
  // comes back as its code, es. LC_ALL overrides the other locale variables, and being
  // process-wide it is removed after the loop.
  for (const auto& [value, name] : std::vector<std::pair<const char*, const char*>>{
           {"de_DE.UTF-8", "German"}, {"ru_RU.UTF-8", "Russian"}, {"fr_CA", "French"}, {"C", "English"}, {"es_ES.UTF-8", "es"}}) {
    ::setenv("LC_ALL", value, 1);
    EXPECT_EQ(LMLocalizationManager::DeviceSystemLanguage(), name) << value;
  }
  ::unsetenv("LC_ALL");
}

TEST(Localization, AChangeRedrawsALiveLabelAndIsSavedAtOnce) {
  Prefs prefs;
  LMLocalizationManager::SetSystemLanguageSource([] { return std::string("English"); });
  Manager m(R"({"strings":{"loc":{"title":{"en":"Settings","de":"Einstellungen","ru":"Настройки"},
                                   "level":{"en":"Level {0}","de":"Level {0}","ru":"Уровень {0}"}}}})");
  auto language = m.object->AddComponent<LMLocalizationManager>();
  language->SetLocalizationManager(m.manager);
  // The language component has its manager before it starts, and it starts before the labels take
  // their first text.
  language->StartNow();

  auto labelObject = Platform::SceneObject::Create("Label");
  auto* label = labelObject->AddComponent<Platform::TextLabel>();
  TextUILocSync* sync = BindText(*label, "title");
  sync->Start();
  auto countObject = Platform::SceneObject::Create("Count");
  auto* count = countObject->AddComponent<Platform::TextLabel>();
  // The 25 is kept as the value for {0} and filled in again at each change of language.
  CombinedRichTextLocSync* combined = BindText(*count, "level", "25");
  combined->Start();
  EXPECT_EQ(label->text(), "Settings");
  EXPECT_EQ(count->text(), "Level 25");

  language->SetLocale(Locale::ru);
  EXPECT_EQ(label->text(), "Настройки");
  EXPECT_EQ(count->text(), "Уровень 25") << "the external text stays filled in";
  EXPECT_EQ(Preferences::GetInt("Locale", -1), 3);
  language->NextLocale();
  EXPECT_EQ(language->CurrentLocale(), Locale::en) << "after Russian comes English";
  EXPECT_EQ(label->text(), "Settings");

  // The component ends here but the label lives on, so a late callback would show up as
  // Einstellungen. The count is still bound; its German text reads the same as the English one.
  sync->OnDestroy();
  language->SetLocale(Locale::de);
  EXPECT_EQ(label->text(), "Settings") << "a destroyed component is no longer called";
  EXPECT_EQ(count->text(), "Level 25");
}

// Pictures by key: one per key in every language; a key without one clears the picture.
TEST(Localization, ASpriteOrAnImageShowsItsKeysSprite) {
  Manager m(R"({"strings":{"loc":{}},"sprites":{"flag":"Sprites/Flags/flag"}})");
  auto o = Platform::SceneObject::Create("Flag");
  auto* sprite = o->AddComponent<Platform::SpriteRenderer>();
  auto* image = o->AddComponent<Platform::Image>();
  auto* spriteSync = o->AddComponent<SpriteLocSync>();
  auto* imageSync = o->AddComponent<ImageLocSync>();
  spriteSync->key.id = imageSync->key.id = "flag";
  spriteSync->UpdateValue();
  imageSync->UpdateValue();
  EXPECT_EQ(sprite->texture(), "Sprites/Flags/flag");
  EXPECT_EQ(image->texture(), "Sprites/Flags/flag");
  // The image showed the flag before, so an empty texture proves that an unknown key clears the
  // old picture.
  imageSync->key.id = "none";
  imageSync->UpdateValue();
  EXPECT_EQ(image->texture(), "");
}

}  // namespace
