/*
 * Puts the card-back and cosmetics modules under the application object and connects them to
 * rewards, reward views, settings, the round's cards and the map. WireCosmetics creates the card
 * backs first, because the cosmetics module depends on them, and then extends the shared reward
 * and view services with both. The other functions run later and find the modules through the
 * application's registry, so they return defaults or nothing when a module is absent.
 * CardShirtsBacks lets the settings read and change the same current card back that
 * CurrentCardLooks turns into the look of the cards.
 */
#include "app/CosmeticsWiring.h"

#include <optional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "core/LocalizedText.h"
#include "data/UserProfileData.h"
#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "game/cosmetics/CardShirtsManager.h"
#include "game/cosmetics/CosmeticManager.h"
#include "game/cosmetics/SwearsConfig.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/cosmetics/CosmeticsMapFeature.h"
#include "map/cosmetics/CustomizationDialog.h"
#include "map/cosmetics/ShirtsDialog.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/settings/ISocialLogin.h"
#include "ui/settings/SettingsChoices.h"
#include "ui/settings/SettingsDialog.h"

namespace Tillbrook::Game {

namespace {

// Gives the first registered module of type T, or null when there is none. Callers look it up when
// they need it instead of storing the pointer.
template <class T>
T* Module() {
  const auto found = AppManager::GetInheritorsOf<T>();
  return found.empty() ? nullptr : found.front();
}

std::shared_ptr<UserProfileData> CurrentProfile() {
  DataManager* data = Module<DataManager>();
  return data ? data->Profile() : nullptr;
}

// The returned callback asks the factory again at each call, through a handle. It answers null
// while the resource manager or its factory is not there, so a caller must be ready for a missing
// configuration.
template <class T>
std::function<std::shared_ptr<T>()> CosmeticsWiringConfigOf(GameResourceManager* game) {
  return [h = Platform::SceneObject::HandleOf(game)]() -> std::shared_ptr<T> {
    GameResourceManager* g = h.get();
    auto* factory = g ? g->gameConfigsFactory.get() : nullptr;
    return factory ? factory->GetConfig<T>() : nullptr;
  };
}

// A new pattern kind needs its own case here. A value without one falls out of the switch and is
// drawn as diamonds.
CardBackDesign DesignOf(CardBackPatternKind kind) {
  switch (kind) {
    case CardBackPatternKind::Diamonds: return CardBackDesign::Diamonds;
    case CardBackPatternKind::Dots: return CardBackDesign::Dots;
    case CardBackPatternKind::Stripes: return CardBackDesign::Stripes;
    case CardBackPatternKind::Checks: return CardBackDesign::Checks;
    case CardBackPatternKind::Rings: return CardBackDesign::Rings;
  }
  return CardBackDesign::Diamonds;
}

RewardSprite SpriteOf(const CosmeticPicture& picture) { return {picture.ShapeValue(), picture.ColorValue(), picture.Glyph}; }

// The settings' card backs: the card-back module's owned backs and its shirts dialog.
class CardShirtsBacks : public CardBacks {
 public:
  std::vector<Back> Unlocked() const override {
    std::vector<Back> out;
    // An owned id that has no data in the configuration is dropped by Find, so this list can be
    // shorter than the list of owned backs.
    if (const CardShirtsManager* shirts = Module<CardShirtsManager>())
      for (const auto& id : shirts->UnlockedShirts())
        if (auto back = Find(id)) out.push_back(*back);
    return out;
  }
  std::string Current() const override {
    const CardShirtsManager* shirts = Module<CardShirtsManager>();
    // Without the card-back module, this method, Find and Select fall back to the base class's
    // behaviour, so the settings still get an answer.
    return shirts ? shirts->GetCurrentShirtId() : CardBacks::Current();
  }
  std::optional<Back> Find(const std::string& id) const override {
    const CardShirtsManager* shirts = Module<CardShirtsManager>();
    if (!shirts) return CardBacks::Find(id);
    const auto data = shirts->GetShirtData(id);
    // An unknown id gives nothing here, not the base class's back: the fallback is for a missing
    // module only.
    if (!data) return std::nullopt;
    return Back{id, Corvanta::Core::Utils::LocalizeFormat(data->ShirtName, data->ShirtName), data->RewardIcon.ColorValue()};
  }
  bool Select(const std::string& id) override {
    CardShirtsManager* shirts = Module<CardShirtsManager>();
    return shirts ? shirts->TrySetCurrentShirt(id) : CardBacks::Select(id);
  }
  std::shared_ptr<IBaseDialogMediator> MakeDialog() override {
    CardShirtsManager* shirts = Module<CardShirtsManager>();
    // Null when there is no card-back module. The dialog works on the module by reference.
    return shirts ? std::make_shared<ShirtsDialogMediator>(*shirts) : nullptr;
  }
};

}  // namespace

void WireCosmetics(const AppContext& w) {
  if (!w.root) return;
  ShirtsDialogTemplates::Register();
  CustomizationDialogTemplates::Register();
  // One callback serves both modules, so they read the same profile. It fetches the profile at
  // each call, which matters because it may not be loaded when the wiring runs.
  auto profile = [h = Platform::SceneObject::HandleOf(w.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = h.get();
    return d ? d->Profile() : nullptr;
  };
  std::vector<Corvanta::Core::Structure::IAppModule*> deps;
  for (Corvanta::Core::Structure::IAppModule* m : std::initializer_list<Corvanta::Core::Structure::IAppModule*>{w.data, w.game})
    if (m) deps.push_back(m);
  auto* shirts = w.root->AddComponent<CardShirtsManager>();
  shirts->SetProfileSource(profile);
  // The factory is shared by the resource manager, which it is registered with, and by the
  // card-back module's callback below. The captured pointer keeps it alive for as long as the
  // callback exists.
  auto catalogue = std::make_shared<CardShirtsFactory>();
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(catalogue);
  shirts->SetConfigSource([catalogue] { return catalogue->cardShirtsConfig(); });
  shirts->SetDependencies(deps);
  auto* cosmetics = w.root->AddComponent<CosmeticManager>();
  cosmetics->SetProfileSource(profile);
  cosmetics->SetConfigSource(CosmeticsWiringConfigOf<CosmeticConfig>(w.game));
  cosmetics->SetAvatarsSource(CosmeticsWiringConfigOf<AvatarsConfig>(w.game));
  // Through the settings' login face, which the accounts module fills once it exists.
  cosmetics->SetLoginSource([] {
    // A missing settings service or login counts as not logged in.
    const auto& settings = SettingsServices::Default();
    return settings && settings->login && settings->login->IsLoggedIn();
  });
  // The cosmetic record copies the card-back record once the card backs have started.
  deps.push_back(shirts);
  cosmetics->SetDependencies(deps);

  // Card-back rewards are owned and put on through the card-back module.
  RewardServices rewards = RewardServices::Default();
  // The default services are copied, extended and set again, so whatever earlier wirings put into
  // them is kept. The view services below are treated the same way.
  rewards.WithCardShirts(shirts);
  RewardServices::SetDefault(std::move(rewards));
  RewardViewServices views = RewardViewServices::Default();
  views.cardShirtSprite = [h = Platform::SceneObject::HandleOf(shirts)](const std::string& key) -> std::optional<RewardSprite> {
    const CardShirtsManager* s = h.get();
    // An unknown key and a module that is gone both give no sprite, leaving the choice of a
    // replacement to the reward view.
    const auto picture = s ? s->GetShirtSprite(key) : std::nullopt;
    return picture ? std::optional<RewardSprite>(SpriteOf(*picture)) : std::nullopt;
  };
  views.cosmeticIcon = [h = Platform::SceneObject::HandleOf(cosmetics)](const std::string& key) -> std::optional<RewardSprite> {
    const CosmeticManager* c = h.get();
    const auto picture = c ? c->GetRewardIcon(key) : std::nullopt;
    return picture ? std::optional<RewardSprite>(SpriteOf(*picture)) : std::nullopt;
  };
  RewardViewServices::SetDefault(std::move(views));
  // Done only when the settings' services exist already; otherwise the settings keep the card
  // backs they have.
  if (auto& settings = SettingsServices::Default()) settings->cardBacks = std::make_shared<CardShirtsBacks>();
}

CardLookStyle CurrentCardLooks() {
  CardLookStyle style;
  const CardShirtsManager* shirts = Module<CardShirtsManager>();
  // The module is tested first, since the current id is read from it. With no module or no picture
  // the style is returned with its default values.
  const auto picture = shirts ? shirts->GetShirtSprite(shirts->GetCurrentShirtId()) : std::nullopt;
  if (!picture) return style;
  style.backBody = picture->ColorValue();
  // The body takes the picture's main colour and the pattern its ink colour.
  style.backPattern = picture->InkValue();
  style.backDesign = DesignOf(picture->PatternValue());
  return style;
}

CustomizationServices MakeCustomizationServices() {
  CustomizationServices s;
  // The handle keeps its default value when there is no cosmetics module.
  if (CosmeticManager* cosmetics = Module<CosmeticManager>()) s.cosmetics = Platform::SceneObject::HandleOf(cosmetics);
  GameResourceManager* game = Module<GameResourceManager>();
  s.swears = CosmeticsWiringConfigOf<SwearsConfig>(game);
  // Read from the profile at each call; empty without a profile.
  s.socialId = [] {
    const auto p = CurrentProfile();
    return p ? p->socialId : std::string();
  };
  s.login = [] {
    if (const auto& settings = SettingsServices::Default(); settings && settings->login) settings->login->ForceLogin();
  };
  // Without a profile or a learning record nothing counts as learned. The two callbacks below copy
  // this lambda, because they outlive this function.
  auto learned = [](Knowledge k) {
    const auto p = CurrentProfile();
    return p && p->learningProgressData && p->learningProgressData->Has(k);
  };
  s.editProfileLearned = [learned] { return learned(Knowledge::CUSTOMIZATION_EDIT_PROFILE); };
  s.rankProgressLearned = [learned] { return learned(Knowledge::PLAYER_STATUS_RANK_PROGRESS); };
  s.learnEditProfile = [] {
    // The record announces the change, which writes the profile at once.
    if (const auto p = CurrentProfile(); p && p->learningProgressData)
      p->learningProgressData->KnowledgeWasGot(Knowledge::CUSTOMIZATION_EDIT_PROFILE);
  };
  s.send = [](const Corvanta::Analytics::HACustomEvent& e) {
    if (auto* analytics = AppManager::analyticsManager.get()) analytics->Send(e);
  };
  return s;
}

std::shared_ptr<MapScreenFeature> MakeCosmeticsMapFeature(RadevoLevelMapScreen& screen) {
  RadevoLevelMapHUD* hud = screen.hud();
  if (!hud) return nullptr;
  return std::make_shared<CosmeticsMapFeature>(*hud, MakeCustomizationServices());
}

}  // namespace Tillbrook::Game
