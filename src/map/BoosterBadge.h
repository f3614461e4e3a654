#pragma once
// The booster badge of the map's HUD: while a booster's time period runs, a badge beside the play
// button shows the booster whose period ends first and counts it down; when the period is over it
// shrinks away and is gone. The badge follows the boosters' stock (a booster added, the selection
// changed) and rebuilds only when another booster takes its place.
//
// The prolong-session bonus found in a round is granted on the next visit of the map: its presenter
// grants the ten minutes and queues the badge's appearance, which completes the presenter so that the
// next start-of-screen presenter may show.
//
// The badge's clips ("Appear", "Disappear") are timed by the badge itself (the placeholder looks
// carry no clip player): each plays for its length, and `PlayingClip` names the one playing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/boosters/GameBoostersManager.h"
#include "map/MapScreenFeature.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/views/BaseAnimation.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class RadevoLevelMapHUD;
class RadevoLevelMapScreen;

// A running period's time left as the booster views show it, refreshed every second.
std::string BoosterTimeLeftText(int64_t seconds);

class GameBoosterBadgeView : public Platform::Component {
 public:
  static constexpr const char* kTemplateName = "GameBoosterBadgeView";
  static constexpr const char* APPEAR = "Appear";
  static constexpr const char* DISAPPEAR = "Disappear";
  static constexpr float kAppearSeconds = 0.4f;
  static constexpr float kDisappearSeconds = 0.3f;

  Platform::Handle<Platform::TextLabel> timerText;
  Platform::Handle<Platform::TextLabel> nameText;

  // The badge's template (placeholder looks): a plate with the booster's name and its time left.
  static GameBoosterBadgeView* Build(Platform::SceneObject& parent);

  // Shows the booster and follows the one-second tick while its period runs.
  void SetData(const GameBoostersManager::GameBoosterViewData& data);
  const GameBoostersManager::GameBoosterViewData& data() const { return data_; }
  // The time left; once it is over the badge stops following and, when shown, disappears and is
  // destroyed.
  void UpdateTimer();
  // Plays "Appear"; `done` runs when it has played (at once when the badge is not shown).
  void PlayAppear(std::function<void()> done);
  const std::string& PlayingClip() const { return clip_; }
  // Its period is over: it is disappearing or gone.
  bool Gone() const { return gone_ || clip_ == DISAPPEAR; }

  std::string ClassName() const override { return "GameBoosterBadgeView"; }

 protected:
  void Update() override;
  void OnDestroy() override { Unsubscribe(); }

 private:
  void Play(const char* clip, float seconds);
  void Unsubscribe();

  GameBoostersManager::GameBoosterViewData data_;
  Platform::HandlerId tick_ = 0;
  std::string clip_;
  float clipTime_ = 0, clipLength_ = 0;
  bool gone_ = false;
  std::function<void()> appeared_;
};

// The HUD's place of the badge: at most one badge, for one booster.
class ActiveBoosterContainer : public Platform::Component {
 public:
  // Shows the booster's badge; the same booster still shown changes nothing.
  void Init(const GameBoostersManager::GameBoosterViewData& data);
  // The badge shown, hidden or not; none once it has gone.
  GameBoosterBadgeView* Badge() const;
  std::string ClassName() const override { return "ActiveBoosterContainer"; }

 private:
  BoosterType shown_ = BoosterType::None;
  Platform::Handle<GameBoosterBadgeView> badge_;
};

// Keeps the HUD's badge on the running period that ends first.
class BoosterBadgeManager {
 public:
  explicit BoosterBadgeManager(GameBoostersManager* boosters);
  ~BoosterBadgeManager();
  BoosterBadgeManager(const BoosterBadgeManager&) = delete;
  BoosterBadgeManager& operator=(const BoosterBadgeManager&) = delete;

  void Init(ActiveBoosterContainer* container);
  void Refresh();

 private:
  void Unsubscribe();
  Platform::Handle<GameBoostersManager> boosters_;
  Platform::Handle<ActiveBoosterContainer> container_;
  Platform::HandlerId added_ = 0, inUse_ = 0;
};

// "SHOW_BONUS_BOOSTER_APPLYING": the badge appears for the booster just granted.
class BonusBoosterApplyingAnimation : public BaseAnimation {
 public:
  struct Data {
    GameBoosterProfile Booster;
    std::function<void()> CallbackComplete;
  };
  BonusBoosterApplyingAnimation(Data data, Platform::Handle<ActiveBoosterContainer> container);
  std::string_view ClassName() const override { return "BonusBoosterApplyingAnimation"; }
  void OnInitialStart() override;

 private:
  void Complete();
  Data data_;
  Platform::Handle<ActiveBoosterContainer> container_;
};

// Grants a prolong-session bonus found in a round once the map shows, and queues its badge's appearance.
class GameBoostersPresenter : public BasePresenterWithAutoshow {
 public:
  GameBoostersPresenter(GameBoostersManager* boosters, Platform::Handle<ActiveBoosterContainer> container);
  ~GameBoostersPresenter() override { alive_.reset(); }
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Destroy() override {}
  std::string ClassName() const override { return "Tillbrook.Game.GameBoostersPresenter"; }

 private:
  Platform::Handle<GameBoostersManager> boosters_;
  Platform::Handle<ActiveBoosterContainer> container_;
  bool shown_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The badge, its manager, the bonus presenter and the badge's step on one visit of the map.
class BoostersMapFeature : public MapScreenFeature {
 public:
  BoostersMapFeature(RadevoLevelMapHUD& hud, GameBoostersManager* boosters);
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override;
  AnimationPtr CreateAnimation(const BaseAction::ActionPtr& action) override;
  void Destroy() override;
  ActiveBoosterContainer* container() const { return container_.get(); }

 private:
  Platform::Handle<GameBoostersManager> boosters_;
  Platform::Handle<ActiveBoosterContainer> container_;
  std::unique_ptr<BoosterBadgeManager> badges_;
  std::shared_ptr<GameBoostersPresenter> presenter_;
};

}  // namespace Tillbrook::Game
