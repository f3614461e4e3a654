// One language at a time: in the game's window the player switches the language in the settings
// over the map, and every label shown (the settings, the map and its HUD behind them, then the market
// and the round) speaks the new language at once. A label is read as foreign when its text is a text
// of the game's table in another language and not in the chosen one; in Russian, also when it shows
// a Latin word the table has no Russian text for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "economy/market/MarketDialog.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "economy/sales/views/MarketGiftViews.h"
#include "economy/sales/views/SaleViews.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/cosmetics/CosmeticsMapFeature.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "services/localization/LMLocalizationManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/framework/BaseDialog.h"
#include "ui/settings/SettingsChoices.h"
#include "ui/settings/SettingsDialog.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

// The game's text table: for each language, the pattern of each text ("{0}" stands for anything).
class TextTable {
 public:
  explicit TextTable(const std::filesystem::path& file) {
    std::ifstream in(file);
    const nlohmann::json table = nlohmann::json::parse(in);
    for (const auto& [key, texts] : table["strings"]["loc"].items())
      for (const auto& [language, text] : texts.items())
        if (text.is_string()) Add(language, text.get<std::string>());
  }
  // Whether the text is one of the language's texts.
  bool Holds(const std::string& language, const std::string& text) const {
    const auto it = patterns_.find(language);
    if (it == patterns_.end()) return false;
    if (it->second.exact.count(text)) return true;
    for (const auto& p : it->second.formats)
      if (std::regex_match(text, p)) return true;
    return false;
  }
  std::vector<std::string> Languages() const {
    std::vector<std::string> out;
    for (const auto& [l, p] : patterns_) out.push_back(l);
    return out;
  }

 private:
  struct Patterns {
    std::set<std::string> exact;
    std::vector<std::regex> formats;
  };
  void Add(const std::string& language, const std::string& text) {
    Patterns& p = patterns_[language];
    if (text.find('{') == std::string::npos) {
      p.exact.insert(text);
      return;
    }
    // A format: its fixed parts must say something (a bare "{0}" or "{0} / {1}" matches anything).
    std::string fixed = std::regex_replace(text, std::regex(R"(\{\d\})"), "");
    if (std::count_if(fixed.begin(), fixed.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; }) < 4) return;
    std::string pattern;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '{' && i + 2 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) && text[i + 2] == '}') {
        pattern += "[\\s\\S]*";
        i += 2;
        continue;
      }
      if (std::string("\\^$.|?*+()[]{}").find(text[i]) != std::string::npos) pattern += '\\';
      pattern += text[i];
    }
    p.formats.emplace_back(pattern);
  }
  std::map<std::string, Patterns> patterns_;
};

// Every label shown now, in every loaded scene and in the application's own.
std::vector<const Platform::TextLabel*> ShownLabels(Platform::Engine& engine) {
  std::vector<const Platform::TextLabel*> out;
  auto walk = [&out](const Platform::Scene& scene) {
    for (const auto& root : scene.RootObjects())
      if (root && root->activeInHierarchy())
        for (const auto* label : root->GetComponentsInChildren<Platform::TextLabel>())
          if (label->isActiveAndEnabled() && !label->text().empty()) out.push_back(label);
  };
  for (const Platform::Scene* scene : engine.Scenes().LoadedScenes()) walk(*scene);
  walk(engine.Scenes().DontDestroyOnLoadScene());
  return out;
}

std::string PathOf(const Platform::SceneObject& o) {
  std::string path = o.name();
  for (const Platform::SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// Latin words of two letters or more outside the style tags (a Russian text has none, names,
// currencies and "ID" apart).
std::vector<std::string> LatinWords(const std::string& marked) {
  const std::string text = std::regex_replace(marked, std::regex("<[^>]*>"), " ");
  std::vector<std::string> out;
  const std::regex word("[A-Za-z]{2,}");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// The labels shown in another language than `language`, one line each.
std::string ForeignLabels(Platform::Engine& engine, const TextTable& table, const std::string& language,
                          const std::set<std::string>& names) {
  std::ostringstream out;
  for (const Platform::TextLabel* label : ShownLabels(engine)) {
    const std::string& text = label->text();
    if (table.Holds(language, text)) continue;
    std::string other;
    for (const auto& l : table.Languages())
      if (l != language && table.Holds(l, text)) other = l;
    bool latin = false;
    if (language == "ru")
      for (const auto& w : LatinWords(text))
        if (!names.count(w)) latin = true;
    if (other.empty() && !latin) continue;
    out << PathOf(label->gameObject()) << ": \"" << text << "\"" << (other.empty() ? " (Latin)" : " (" + other + ")") << "\n";
  }
  return out.str();
}

bool MapReady(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->map() && map->hud() && !map->hud()->ButtonsLocked();
}

template <class T>
T* LanguagesShown(AssembledGame& game) {
  T* found = nullptr;
  game.player().StepUntil(
      [&] {
        found = dynamic_cast<T*>(game.player().TopDialog());
        return found && found->IsStarted() && !found->IsAppearing();
      },
      60 * 5);
  return found;
}

bool LanguagesTap(AssembledGame& game, Platform::SceneObject& root, const std::string& name) {
  Platform::Button* b = TillbrookTest::ButtonNamed(root, name);
  if (!b) return false;
  game.player().TapButton(*b);
  game.player().Step(3);
  return true;
}

// The settings opened from the map's HUD, their dialog once it stands (none when it never came).
SettingsDialog* OpenTheSettings(AssembledGame& game) {
  Platform::SceneObject& hud = game.player().Map()->hud()->gameObject();
  SettingsDialog* settings = nullptr;
  for (int attempt = 0; attempt < 5 && !settings; ++attempt) {
    game.player().Step(60);  // past the buttons' double-tap guard and the last tip
    game.TouchTheShownTip();
    if (!LanguagesTap(game, hud, "SettingsButton")) return nullptr;
    settings = LanguagesShown<SettingsDialog>(game);
  }
  return settings;
}

// Amounts of a thousand or more written the English way ("18,000"), one line each.
std::string CommaGroupedAmounts(Platform::Engine& engine) {
  static const std::regex grouped(R"(\d,\d{3})");
  std::ostringstream out;
  for (const Platform::TextLabel* label : ShownLabels(engine))
    if (std::regex_search(label->text(), grouped)) out << PathOf(label->gameObject()) << ": \"" << label->text() << "\"\n";
  return out.str();
}

TEST(AssembledWindowLanguages, EveryShownLabelFollowsALanguageChosenInTheSettingsAtOnce) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(1)) << "no window: " << game.windowProblem();
  const TextTable table(game.assetsDir() / "Resources" / "Localization" / "Localization.json");
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 20));
  // Latin words that stay in Russian: the player's name and the currency's code.
  std::set<std::string> names = {"USD", "ID", "OK"};
  if (PlayerPlate* plate = TillbrookTest::Plate(game))
    for (const auto& w : LatinWords(plate->NameText())) names.insert(w);
  EXPECT_EQ(ForeignLabels(game.engine(), table, "en", names), "") << "in English";

  SettingsDialog* settings = OpenTheSettings(game);
  ASSERT_NE(settings, nullptr);
  for (const auto& [option, language] : std::vector<std::pair<std::string, std::string>>{{"Option1", "de"}, {"Option3", "ru"}}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(LanguagesTap(game, settings->gameObject(), "Button_SelectLocale"));
    LocalizationDialog* locales = LanguagesShown<LocalizationDialog>(game);
    ASSERT_NE(locales, nullptr);
    ASSERT_TRUE(LanguagesTap(game, locales->gameObject(), option));
    ASSERT_EQ(LanguagesShown<SettingsDialog>(game), settings);
    EXPECT_EQ(ForeignLabels(game.engine(), table, language, names), "") << "over the map, right after the switch";
    EXPECT_TRUE(game.SaveWindow("languages_settings_" + language + ".png"));
  }
  ASSERT_TRUE(LanguagesTap(game, settings->gameObject(), "Button_CLOSE") ||
              TillbrookTest::TapDialogAction(game.player(), "CLOSE"));
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().TopDialog() == nullptr && MapReady(game); }, 60 * 10));
  game.player().Step(30);
  EXPECT_EQ(ForeignLabels(game.engine(), table, "ru", names), "") << "the map after the settings";
  // Amounts with the Russian separators: a space between the thousands.
  ASSERT_GE(game.Profile()->Coins(), 1000) << "the first round's coins";
  bool grouped = false;
  for (const Platform::TextLabel* label : ShownLabels(game.engine()))
    if (label->text().find("\u00a0") != std::string::npos && label->text().find(',') == std::string::npos) grouped = true;
  EXPECT_TRUE(grouped) << "the coins are written as Russian writes them";
  EXPECT_TRUE(game.SaveWindow("languages_map_ru.png"));
}

// A player past the first glades has the map's badges (the daily gift, the piggy bank, the sales):
// their plates and amounts follow the switch too, with no screen change in between.
TEST(AssembledWindowLanguages, TheBadgesOfAPlayerPastTheFirstGladesFollowTheSwitchAtOnce) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(1)) << "no window: " << game.windowProblem();
  const TextTable table(game.assetsDir() / "Resources" / "Localization" / "Localization.json");
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.Profile()->SetCompleteLevelsAmount(13);
  game.Profile()->SetPlayedLevelsAmount(24);
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(1));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 20));
  std::set<std::string> names = {"USD", "ID", "OK"};
  if (PlayerPlate* plate = TillbrookTest::Plate(game))
    for (const auto& w : LatinWords(plate->NameText())) names.insert(w);
  // The badges whose words and amounts were made in the language of the map's start.
  const std::string english = [&] {
    std::ostringstream shown;
    for (const Platform::TextLabel* label : ShownLabels(game.engine())) shown << label->text() << "\n";
    return shown.str();
  }();
  for (const char* word : {"Gift\n", "SALE", "Gifts"})
    EXPECT_NE(english.find(word), std::string::npos) << word << " among:\n" << english;
  EXPECT_NE(CommaGroupedAmounts(game.engine()), "") << "an amount of thousands on the map";

  SettingsDialog* settings = OpenTheSettings(game);
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(LanguagesTap(game, settings->gameObject(), "Button_SelectLocale"));
  LocalizationDialog* locales = LanguagesShown<LocalizationDialog>(game);
  ASSERT_NE(locales, nullptr);
  ASSERT_TRUE(LanguagesTap(game, locales->gameObject(), "Option3"));
  ASSERT_EQ(LanguagesShown<SettingsDialog>(game), settings);
  ASSERT_TRUE(LanguagesTap(game, settings->gameObject(), "Button_CLOSE") ||
              TillbrookTest::TapDialogAction(game.player(), "CLOSE"));
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().TopDialog() == nullptr && MapReady(game); }, 60 * 10));
  game.player().Step(30);
  EXPECT_EQ(ForeignLabels(game.engine(), table, "ru", names), "") << "the map's badges after the switch";
  EXPECT_EQ(CommaGroupedAmounts(game.engine()), "") << "amounts as Russian writes them";
  EXPECT_TRUE(game.SaveWindow("languages_badges_ru.png"));
}

// A counted reward reads in the form its count takes in each language the game ships: one undo, two
// undos; in Russian the three forms of 1, 3 and 5.
TEST(AssembledLanguages, ACountedRewardTakesTheFormOfItsCount) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  const auto modules = AppManager::GetInheritorsOf<LMLocalizationManager>();
  ASSERT_EQ(modules.size(), 1u);
  struct Case {
    Locale locale;
    RewardTypes type;
    int32_t count;
    const char* gift;  // the market gift's box
    const char* list;  // a reward list's line
  };
  const std::vector<Case> cases{
      {Locale::en, RewardTypes::freeUndo, 1, "1 undo", "1 undo"},
      {Locale::en, RewardTypes::freeUndo, 2, "2 undos", "2 undos"},
      {Locale::en, RewardTypes::freeWildCard, 1, "1 wild card", "1 wild card"},
      {Locale::en, RewardTypes::freeWildCard, 3, "3 wild cards", "3 wild cards"},
      {Locale::en, RewardTypes::freeExtraCards, 1, "1 extra card", "1 extra card"},
      {Locale::de, RewardTypes::freeExtraCards, 1, "1 Extrakarte", "1 Extrakarte"},
      {Locale::de, RewardTypes::freeExtraCards, 4, "4 Extrakarten", "4 Extrakarten"},
      {Locale::fr, RewardTypes::freeUndo, 1, "1 annulation", "1 annulation"},
      {Locale::fr, RewardTypes::freeUndo, 2, "2 annulations", "2 annulations"},
      {Locale::ru, RewardTypes::freeWildCard, 1, "1 джокер", "1 джокер"},
      {Locale::ru, RewardTypes::freeWildCard, 3, "3 джокера", "3 джокера"},
      {Locale::ru, RewardTypes::freeWildCard, 5, "5 джокеров", "5 джокеров"},
      {Locale::ru, RewardTypes::freeUndo, 21, "21 отмена", "21 отмена хода"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(LocaleName(c.locale)) + " " + std::to_string(c.count));
    modules.front()->SetLocale(c.locale);
    const RewardData reward{c.type, c.count, ""};
    EXPECT_EQ(MarketGiftText(reward), c.gift);
    EXPECT_EQ(RewardsListText({reward}), c.list);
  }
  modules.front()->SetLocale(Locale::en);
}

// An offer's dialog names what its pack grants and the price before its discount in the language
// shown: the special offer read "3 undos" and "7.13 USD" over "4,99 USD" in Russian.
TEST(AssembledLanguages, AnOffersRewardsAndItsPriceBeforeReadInTheLanguageShown) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  const auto modules = AppManager::GetInheritorsOf<LMLocalizationManager>();
  ASSERT_EQ(modules.size(), 1u);
  auto product = std::make_shared<Corvanta::Core::Payments::CustomProduct>();
  product->SetRewards({{RewardTypes::coins, 8000, ""}, {RewardTypes::freeUndo, 3, ""}, {RewardTypes::freeWildCard, 2, ""}});
  product->price.setValue(4.99);
  struct Case {
    Locale locale;
    const char* rewards;
    const char* before;
  };
  for (const Case& c : std::vector<Case>{{Locale::en, "8,000 coins\n3 undos\n2 wild cards", "7.13 USD"},
                                         {Locale::ru, "8\u00a0000 монет\n3 отмены\n2 джокера", "7,13 USD"}}) {
    SCOPED_TRACE(LocaleName(c.locale));
    modules.front()->SetLocale(c.locale);
    EXPECT_EQ(OfferRewardsText(product, true), c.rewards);
    EXPECT_EQ(OfferRewardsText(product, false), std::string(c.rewards).substr(std::string(c.rewards).find('\n') + 1));
    EXPECT_EQ(OfferPriceBeforeText(product->price, FirstTimeOfferDialog::OldPrice(4.99, 30)), c.before);
  }
  modules.front()->SetLocale(Locale::en);
}

}  // namespace
