/*
 * Adds the settings button, the side menu, the lessons and the stories to the map, and wires the
 * settings they use. WireSettings runs once per game run and leaves the shared tips factory, the
 * quit action and the default settings services behind; MakeMapMenuFeature then builds one
 * MapMenuExtension per visit on top of them. The extension creates its objects and queues in its
 * constructor, is asked by the map for presenters, entry-pass steps and animations, and takes its
 * own objects down in its destructor. Profile and learning rules are looked up at each use, so
 * they may be absent at any call.
 */
#include "app/MapExtras.h"

#include "app/AppManager.h"
#include "app/OutsideServicesWiring.h"
#include "app/PackagedPages.h"
#include "core/ActionManager.h"
#include "core/BaseComponent.h"
#include "core/Preferences.h"
#include "data/UserProfileData.h"
#include "game/boosters/BetManager.h"
#include "game/learning/LearningRules.h"
#include "game/table/IUndoManager.h"
#include "map/GUIBetManager.h"
#include "map/MapAnimationFactory.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/animation/BaseAnimationManager.h"
#include "round/hud/GUIHudViews.h"
#include "services/AnalyticsEvent.h"
#include "services/AppRater.h"
#include "services/BaseAnalyticsManager.h"
#include "services/Consent.h"
#include "services/localization/LocalizationManager.h"
#include "services/settings/PlayerSettings.h"
#include "tutorial/LearningActions.h"
#include "tutorial/MapLearning.h"
#include "tutorial/Narrative.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/PickController.h"
#include "ui/framework/UiServices.h"
#include "ui/localization/LocSync.h"
#include "ui/looks/WidgetLooks.h"
#include "ui/settings/LevelMapMenuManager.h"
#include "ui/settings/SettingsChoices.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/SettingsTemplates.h"
#include "ui/settings/SettingsTexts.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

// Null means that there is no data module or that it has no profile; the callers below fall back
// to 0, false or an empty id.
std::shared_ptr<UserProfileData> Profile() {
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  return data.empty() ? nullptr : data.front()->Profile();
}

// Also null when the data module's rules are of another type than LearningRules; knowledge then
// counts as not gained and is not recorded.
std::shared_ptr<LearningRules> Rules() {
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  return data.empty() ? nullptr : std::dynamic_pointer_cast<LearningRules>(data.front()->LearningRules());
}

// The welcome story's lines: the configuration's, else the game's own.
NarrativeStory WelcomeStory() {
  // The speaker and the lines are settled separately: a configuration without lines still gives
  // its speaker name, and the lines come from the built-in keys.
  NarrativeStory story;
  if (GameResourceManager* game = AppManager::gameResourceManager.get())
    if (game->gameConfigsFactory)
      if (auto config = game->gameConfigsFactory->GetConfig<NarrativeWelcomeDialogConfig>()) {
        story.speakerName = config->SpeakerName;
        story.localizationKeys = config->LocalizationKeys;
      }
  if (story.localizationKeys.empty())
    story.localizationKeys = {"narrative_welcome_1", "narrative_welcome_2", "narrative_welcome_3", "narrative_welcome_4"};
  return story;
}

// Both anchors are set to one point, so the position is an offset from that point of the parent:
// {1, 1} with {-170, -250} lies 170 left of and 250 below its upper-right corner. The object must
// already have a RectTransform.
void Anchor(Platform::SceneObject& o, Platform::Vector2 anchor, Platform::Vector2 position) {
  auto* r = o.GetComponent<Platform::RectTransform>();
  r->SetAnchors(anchor, anchor);
  r->SetAnchoredPosition(position);
}

// The map's settings button and menu, under the HUD; they go with the visit.
class MapMenuExtension : public MapScreenFeature {
 public:
  // Builds what needs no HUD first (the lessons, the map's steps, the tips queue), then the parts
  // that hang under the HUD. The members of an earlier part are used by later ones, so the order
  // matters: learning_ goes into the steps, and panel_ into the menu button's handler.
  explicit MapMenuExtension(RadevoLevelMapScreen& screen) {
    MainLearningManager::Services learning;
    learning.hasKnowledge = [](Knowledge k) {
      const auto rules = Rules();
      return rules && rules->WasKnowledgeGot(k);
    };
    learning.recordKnowledge = [](Knowledge k) {
      if (const auto rules = Rules()) rules->AddKnowledge(k);
    };
    learning.currentGladeId = [] {
      const auto p = Profile();
      return p ? p->CurrentGladeId() : 0;
    };
    learning.completeLevelsAmount = [] {
      const auto p = Profile();
      return p ? p->CompleteLevelsAmount() : 0;
    };
    // A player whose old-map progress was converted at start-up, and his levels since.
    learning.movedToRadevo = [] {
      const auto p = Profile();
      return p && p->MovedToRadevo();
    };
    learning.movedToRadevoCompleteLevelsAmount = [] {
      const auto p = Profile();
      return p ? p->MovedToRadevoCompleteLevelsAmount() : 0;
    };
    learning.send = [](const Corvanta::Analytics::HACustomEvent& e) {
      if (auto* analytics = AppManager::analyticsManager.get()) analytics->Send(e);
    };
    // Unlike the lookups above, the action manager is taken once, as the feature is made, and
    // stays the same for the visit.
    learning.actions = UiServices::mainActionManager.get();
    learning_ = std::make_shared<MainLearningManager>(std::move(learning));
    // Stays null without a pick controller. Otherwise it points at an event inside the controller,
    // so it is valid only as long as the controller lives.
    Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches = nullptr;
    if (const auto picks = AppManager::GetInheritorsOf<input::PickController>(); !picks.empty())
      touches = &picks.front()->onTouchOrthographic;
    // The map's spotlights (the harvest button, the glade's progress) are steps of the map's table.
    if (MapAnimationFactory* steps = screen.animationFactory()) {
      // The steps share this visit's learning manager with the tips and the presenters, so a
      // lesson is tracked in one place.
      MapAnimationFactory::Learning lessons;
      lessons.tips = tips_;
      lessons.manager = learning_;
      lessons.touches = touches;
      lessons.currentGladeId = [] {
        const auto p = Profile();
        return p ? p->CurrentGladeId() : 0;
      };
      steps->SetLearning(std::move(lessons));
    }
    screen_ = Platform::SceneObject::HandleOf(&screen);
    // The tips features queue as learning actions (the level start's lessons), drawn over the
    // dialogs, played by the map's learning queue for as long as the visit lasts.
    DialogsManager* dialogs = AppManager::dialogsManager.get();
    // Needs both the action queue and the dialogs. Without either one, mapTips_ and tipsCanvas_
    // stay empty, which the destructor allows for.
    if (ActionManager* queue = UiServices::mainActionManager.get(); queue && dialogs) {
      // The canvas is a child of the dialogs' object and not of the HUD, so it does not go with
      // the map's HUD; the destructor destroys it explicitly.
      tipsCanvas_ = Platform::SceneObject::Create("MapTips", &dialogs->gameObject());
      tipsCanvas_->AddComponent<Platform::RectTransform>()->StretchToParent();
      LearningMapAnimationFactory::Places places;
      places.tips = tips_;
      places.overlay = tipsCanvas_->handle();
      places.touches = touches;
      // The host is a component on the canvas itself, so it ends together with the tips it serves.
      places.host = HostOf(tipsCanvas_->AddComponent<Corvanta::Core::Structure::BaseComponent>());
      mapTips_ = std::make_shared<BaseAnimationManager<LearningActions>>(std::make_shared<DummyUndoManager>(),
                                                                         std::make_shared<LearningMapAnimationFactory>(places));
      // Init ties the manager to the queue before Start sets it going; the destructor's Destroy is
      // the counterpart.
      mapTips_->Init(*queue);
      mapTips_->Start();
    }
    RadevoLevelMapHUD* hud = screen.hud();
    // Without a HUD there is nowhere to put the buttons. The feature stays usable for its lessons
    // and stories; hud_, panel_, manager_ and the language subscription keep their empty values.
    if (!hud) return;
    hud_ = Platform::SceneObject::HandleOf(hud);
    // The bet's hint pop-ups over the map (the map's bet button sets the bet with its hint).
    if (ActionManager* queue = UiServices::mainActionManager.get(); queue && hud->Overlay.get()) {
      // A second animation manager on the same queue, for overlay actions only; its pop-ups are
      // placed on the HUD's overlay.
      mapOverlay_ = std::make_shared<BaseAnimationManager<OverlayAction>>(
          std::make_shared<DummyUndoManager>(), std::make_shared<MapOverlayAnimationFactory>(hud->Overlay));
      mapOverlay_->Init(*queue);
      mapOverlay_->Start();
    }
    Platform::SceneObject* root = &hud->gameObject();
    auto settings = WidgetLooks::Button(root, SettingsTexts::Localize("settings_title"), "OPEN_SETTINGS", {260, 100});
    settings->SetName("SettingsButton");
    // The caption is set at creation and then bound to its key, so that it does not stay in the
    // first language.
    if (auto* l = WidgetLooks::LabelOf(*settings)) BindText(*l, "settings_title");
    Anchor(*settings, {1, 1}, {-170, -250});
    settings->GetComponent<Platform::Button>()->onClick.Add([] { SettingsButton::OpenSettingsDialog(); });
    // The list keeps the created objects so that the destructor can remove them from the HUD.
    objects_.push_back(settings);

    auto menuButton = WidgetLooks::Button(root, SettingsTexts::Localize("menu_button"), "OPEN_MENU", {200, 100});
    if (auto* l = WidgetLooks::LabelOf(*menuButton)) BindText(*l, "menu_button");
    menuButton->SetName("MenuButton");
    Anchor(*menuButton, {0, 1}, {130, -250});
    objects_.push_back(menuButton);

    // The panel under the menu button: one button per entry, shown by the menu's supported list.
    auto panelRoot = WidgetLooks::Panel(root, {420, 660});
    panelRoot->SetName("MenuPanel");
    Anchor(*panelRoot, {0, 1}, {240, -600});
    auto* panel = panelRoot->AddComponent<MenuPanel>();
    panel->panelObject_ = panelRoot->handle();
    // Buttons run down from the panel's centre line in steps of 100: sound at 260, support 160,
    // login and logout both 60, rating -40, privacy -140, exit -240. With a height of 84 they
    // reach from 302 to -282, inside the panel's 330 either way; one more row would not fit.
    float y = 260;
    using B = MenuPanel::MenuButtons;
    // The order of this list is the order on screen. Login has to come right before logout, as the
    // shared place depends on y not moving between the two.
    for (B b : {B::Sound, B::Support, B::FBLogin, B::FBLogout, B::RateGame, B::GDPR, B::Exit}) {
      // One key serves both the first caption and its binding, so a new entry needs its case here
      // or it is labelled as quit.
      const char* key = b == B::Sound      ? "menu_sound"
                        : b == B::Support  ? "settings_support"
                        : b == B::FBLogin  ? "settings_login"
                        : b == B::FBLogout ? "settings_logout"
                        : b == B::RateGame ? "settings_rate"
                        : b == B::GDPR     ? "settings_privacy"
                                           : "menu_quit";
      const std::string text = SettingsTexts::Localize(key);
      WidgetStyle style;
      if (b == B::Exit) style.button = {0.85f, 0.33f, 0.31f, 1};
      auto button = WidgetLooks::Button(panelRoot.get(), text, std::string("MENU_") + MenuPanel::ButtonName(b), {360, 84}, style);
      button->SetName(std::string("Menu_") + MenuPanel::ButtonName(b));
      // Support, privacy and the login carry the reason they are unavailable under their caption;
      // the menu manager writes those.
      if (b != B::Support && b != B::GDPR && b != B::FBLogin)
        if (auto* l = WidgetLooks::LabelOf(*button)) BindText(*l, key);
      Anchor(*button, {0.5f, 0.5f}, {0, y});
      if (b != B::FBLogin) y -= 100;  // login and logout share a place: one of them shows
      panel->AddButton(b, button->GetComponent<Platform::Button>());
    }
    // quit_ is copied here, so WireSettings must have set it before the first visit; so must the
    // default settings services.
    manager_ = std::make_shared<LevelMapMenuManager>(SettingsServices::Default(), quit_);
    // The panel gets its manager before the supported list is set, and its buttons are already
    // added by then.
    panel->InjectInto(manager_);
    panel->SetSupportedButtons({B::Sound, B::Support, B::FBLogin, B::RateGame, B::GDPR, B::Exit});
    panel_ = Platform::SceneObject::HandleOf(panel);
    // A local copy of the handle lets the click handler do without `this`, which may be gone
    // before a late click.
    Platform::Handle<MenuPanel> handle = panel_;
    menuButton->GetComponent<Platform::Button>()->onClick.Add([handle] {
      if (MenuPanel* p = handle.get()) p->Toggle();
    });
    objects_.push_back(panelRoot);
    // The map's own lines follow a change of the language made in the settings over it.
    languageChanged_ = Loc::Subscribe([map = Platform::SceneObject::HandleOf(&screen)] {
      if (RadevoLevelMapScreen* m = map.get()) m->OnLanguageChanged();
    });
  }

  // New presenters are made at each call and returned in the order welcome story, play button
  // hint, harvest hint. The two hints share learning_ with this feature; the story gets its own
  // callbacks.
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override {
    NarrativeWelcomePresenter::Context welcome;
    welcome.profile = [] { return Profile(); };
    welcome.hasKnowledge = [](Knowledge k) {
      const auto rules = Rules();
      return rules && rules->WasKnowledgeGot(k);
    };
    welcome.recordKnowledge = [](Knowledge k) {
      if (const auto rules = Rules()) rules->AddKnowledge(k);
    };
    welcome.actions = UiServices::mainActionManager.get();
    welcome.story = WelcomeStory();
    // The story is offered only while the narrative dialog can be created, so it isn't started
    // before its template is there.
    welcome.canShow = [] {
      auto* dialogs = AppManager::dialogsManager.get();
      return dialogs && dialogs->factory && dialogs->factory->IsAvailableDialog(NarrativeDialog::kClassName);
    };
    auto story = std::make_shared<NarrativeWelcomePresenter>(std::move(welcome));
    story->SetCanAutoshow(true);
    auto hint = std::make_shared<PlayButtonHintPresenter>(
        learning_,
        [] {
          const auto p = Profile();
          return p ? p->PlayedLevelsAmount() : 0;
        },
        // The bet button is not on the map in this build (the level start shows the bet).
        [] { return false; });
    hint->SetCanAutoshow(true);
    // The handle is copied out of the member, so the harvest presenter does not depend on this
    // feature still being there.
    Platform::Handle<RadevoLevelMapScreen> screen = screen_;
    auto harvest = std::make_shared<HarvestButtonHintPresenter>(
        learning_,
        [] {
          const auto p = Profile();
          return p ? p->PlayedLevelsAmount() : 0;
        },
        // "Your harvest is ready" is said only of a harvest the clock has made ready.
        [screen] {
          RadevoLevelMapScreen* s = screen.get();
          // The screen, its harvest feature and the harvest behind it may each be missing; a gap
          // at any step means no hint. A harvest also needs a button, since the hint has to point
          // at something.
          MapScreenFeature* feature = s ? s->harvest() : nullptr;
          IMapHarvest* h = feature ? feature->Harvest() : nullptr;
          return h && h->HarvestButton() && h->IsHarvestReady();
        });
    harvest->SetCanAutoshow(true);
    return {story, hint, harvest};
  }

  // Outside calls stop first: the language subscription, then the two animation managers, and only
  // then the canvas the tips stand on. The learning manager goes after the managers that play its
  // lessons. The panel is reached through its handle because it may already have gone with the
  // HUD, and each other member is tested because the constructor can end early.
  ~MapMenuExtension() override {
    Loc::Unsubscribe(languageChanged_);
    if (mapTips_) mapTips_->Destroy();
    if (mapOverlay_) mapOverlay_->Destroy();
    if (tipsCanvas_) Platform::SceneObject::Destroy(tipsCanvas_.get());
    if (learning_) learning_->Destroy();
    if (MenuPanel* p = panel_.get()) p->Destroy();
    for (auto& o : objects_)
      if (o) Platform::SceneObject::Destroy(o.get());
  }

  // Shared by all visits and set by WireSettings; a visit copies or reads them and does not change
  // them.
  static std::function<void()> quit_;
  static std::shared_ptr<TutorialFactory> tips_;

  // The entry pass's lessons and stories: the glade-progress lesson once the stars are on their
  // way, and a glade's stories at its middle and its end when the configuration holds them.
  void OnEntryPass(MapEntryPoint point, const MapEntryPass& pass) override {
    // The glade-progress lesson has its own entry point and returns at once. Only the two
    // narrative points go on to the story code, and the learning manager decides whether the
    // lesson is still due.
    if (point == MapEntryPoint::GladeProgressQueued) {
      if (learning_ && learning_->NeedToShowLearningOfGladeProgress()) learning_->Show(Knowledge::GLADE_PROGRESS);
      return;
    }
    if (point != MapEntryPoint::MiddleNarrative && point != MapEntryPoint::EndNarrative) return;
    GameResourceManager* game = AppManager::gameResourceManager.get();
    // The configuration may be null here and is passed on as a null pointer. The flag after the
    // glade id chooses the story: true for the end, false for the middle.
    const auto config = game && game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<NarrativeGladesConfig>() : nullptr;
    ShowGladeStory(UiServices::mainActionManager.get(), config.get(), pass.gladeId, point == MapEntryPoint::EndNarrative,
                   pass.spotlightTarget, [](Knowledge k) {
                     if (const auto rules = Rules()) rules->AddKnowledge(k);
                   });
  }

  // The play button's tip: a hint at the first play button that can be pressed.
  AnimationPtr CreateAnimation(const BaseAction::ActionPtr& action) override {
    // Only the play button's spotlight is answered; null means the action is not this feature's.
    if (!action || action->type != MainLearningManager::SHOW_SPOT_LIGHT_TO_PLAY_BUTTON) return nullptr;
    const auto* data = action->DataAs<ShowRadevoLearningTipWithTargetAnimation::Data>();
    RadevoLevelMapHUD* hud = hud_.get();
    Platform::SceneObject* target = nullptr;
    if (hud)
      for (const auto& b : hud->playButtons)
        if (Platform::Button* button = b.get(); button && button->gameObject().activeInHierarchy() && button->IsInteractable()) {
          target = &button->gameObject();
          break;
        }
    // With nothing to point at, an animation with empty handles is returned instead of null. It
    // still carries the learning manager, and the action is still recognized as this feature's.
    if (!target || !tips_)
      return std::make_shared<ShowRadevoLearningTipWithTargetAnimation>(
          Platform::Handle<TipWithHint>{}, Platform::Handle<Platform::SceneObject>{},
          ShowRadevoLearningTipWithTargetAnimation::Data{}, learning_.get());
    // The tip is created only after a target is found, so no unused tip is left on the overlay.
    TipWithHint* tip = tips_->CreateTip(TutorialFactory::TipOfRadevoPlayButtonWithDoderi, hud->Overlay.get());
    return std::make_shared<ShowRadevoLearningTipWithTargetAnimation>(
        Platform::SceneObject::HandleOf(tip), target->handle(), data ? *data : ShowRadevoLearningTipWithTargetAnimation::Data{},
        learning_.get());
  }

 private:
  // Shared ownership holds the objects, but their place in the scene is under the HUD; the
  // destructor destroys them there and does not rely on the last reference.
  std::vector<std::shared_ptr<Platform::SceneObject>> objects_;
  Platform::HandlerId languageChanged_ = 0;
  std::shared_ptr<LevelMapMenuManager> manager_;
  Platform::Handle<MenuPanel> panel_;
  Platform::Handle<RadevoLevelMapHUD> hud_;
  Platform::Handle<RadevoLevelMapScreen> screen_;
  std::shared_ptr<MainLearningManager> learning_;
  std::shared_ptr<Platform::SceneObject> tipsCanvas_;
  std::shared_ptr<BaseAnimationManager<LearningActions>> mapTips_;
  std::shared_ptr<BaseAnimationManager<OverlayAction>> mapOverlay_;
};

std::function<void()> MapMenuExtension::quit_;
std::shared_ptr<TutorialFactory> MapMenuExtension::tips_;

}  // namespace

// Run this before the first map is built: the visits read the tips factory, the quit action and
// the default services that it sets. Calling it for a new run replaces all three.
void WireSettings(Platform::Engine& engine) {
  SettingsTemplates::Register();
  NarrativeTemplates::Register();
  TipTemplates::Register();
  // A factory per game run, as the map templates': the resource module of the run fills it.
  MapMenuExtension::tips_ = std::make_shared<TutorialFactory>();
  // The resource module and the extension share this one factory, so templates loaded later are
  // seen by a visit already under way.
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(MapMenuExtension::tips_);
  auto services = std::make_shared<SettingsServices>();
  services->settings = std::make_shared<PlayerSettings>();
  // The login is the accounts module's, handed over when it is made.
  services->cardBacks = std::make_shared<CardBacks>();
  // The profile reads the player's id at its load; a first start registers after that, and the id
  // the registration stored serves until the next start.
  services->userId = [] {
    // An empty id in the profile counts as none, and the stored preference is used; if that is
    // missing as well, the id is empty.
    const auto p = Profile();
    if (p && !p->UserId().empty()) return p->UserId();
    return Preferences::GetString("UserId", "");
  };
  services->isGameRated = [] {
    const auto p = Profile();
    return p && p->SuccessfullyRateGame();
  };
  services->send = [](const Corvanta::Analytics::HACustomEvent& e) {
    if (auto* analytics = AppManager::analyticsManager.get()) analytics->Send(e);
  };
  services->openPage = [](const std::string& url) { return OpenPage(url); };
  services->isAvailableDialog = [](const std::string& name) {
    auto* dialogs = AppManager::dialogsManager.get();
    return dialogs && dialogs->factory && dialogs->factory->IsAvailableDialog(name);
  };
  // Null when there is no rater. Otherwise this run is marked as having shown the rating before
  // the mediator is made, so asking for the mediator already counts as showing it.
  services->appRaterMediator = []() -> std::shared_ptr<IBaseDialogMediator> {
    const auto raters = AppManager::GetInheritorsOf<Corvanta::Rater::AppRaterManager>();
    if (raters.empty()) return nullptr;
    raters.front()->MarkShownInThisRun();
    return MakeAppRaterMediator(false, raters.front()->GetContext());
  };
  // The same object is published as the default and captured by the menu callbacks below, so the
  // settings dialog and the map menu work on one set of services.
  SettingsServices::Default() = services;
  auto settings = services->settings;
  BaseMenuManager::Settings().isSoundOn = [settings] { return settings->Data().UnMute; };
  BaseMenuManager::Settings().setSoundOn = [settings](bool on) { settings->Mute(on); };
  BaseMenuManager::Settings().openSupport = [services] {
    const std::string url = PageAddress(*services, SettingsPage::Support);
    // An empty address means the support page can't be offered; the tap then does nothing, and the
    // reason comes from supportUnavailableReason.
    if (url.empty()) return;
    OpenSettingsPage(*services, url);
  };
  BaseMenuManager::Settings().showPolicy = [] {
    const auto consents = AppManager::GetInheritorsOf<Corvanta::Privacy::GDPRManager>();
    if (!consents.empty()) consents.front()->ShowPolicyDialog();
  };
  BaseMenuManager::Settings().supportUnavailableReason = [services] {
    return PageUnavailableReason(*services, SettingsPage::Support);
  };
  Platform::Engine* e = &engine;
  // The action holds a bare pointer, so the engine has to outlive each visit whose Exit button can
  // be pressed.
  MapMenuExtension::quit_ = [e] { e->Quit(); };
}

std::shared_ptr<MapScreenFeature> MakeMapMenuFeature(RadevoLevelMapScreen& screen) {
  return std::make_shared<MapMenuExtension>(screen);
}

}  // namespace Tillbrook::Game
