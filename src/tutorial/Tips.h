#pragma once
// Tips: small views laid over a screen to teach one thing: a dimmed screen with a lit hole over a
// target (the light pointer) and a hint bubble with text. A tip animation places the tip at its
// target, waits until it has appeared, waits for the player's touch, hides it, reports back and
// completes. Tip templates come from the asset type "Tutorial" through the tip factory.
//
// Template contract: the tip's "Appear" clip raises PREPARING_COMPLETED when the spotlight should
// open and ANIMATION_COMPLETED at its end; "Disappear" raises ANIMATION_COMPLETED at its end. A
// missing clip completes at once (the evented views' rule), so no tip can hold its queue.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Knowledge.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseFactory.h"
#include "resources/ObjectTemplate.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class Button;
class RectTransform;
}  // namespace Platform

namespace Tillbrook::Game {

// What the tip animations tell when the player has reacted to a tip.
class ILearningManager {
 public:
  virtual ~ILearningManager() = default;
  virtual void DetectTouchScreen() = 0;
};

// The spotlight: a hole (Target) and four shades around it that cover the rest of the pointer's
// area and take the touches that fall on them.
class LightPointer : public Platform::Component {
 public:
  Platform::Vector2 endSize{320, 200};
  Platform::Handle<Platform::RectTransform> LeftTop, LeftBottom, RightTop, RightBottom, Target;
  // Sizes the four shades around the hole (the hole's centre and size in the pointer's area).
  void UpdateHeight();
  void Show();
  // A touch on a shade.
  Platform::Event<> onShadeTouched;
  std::string ClassName() const override { return "LightPointer"; }

 protected:
  // The shades are fitted again whenever the area, the hole or its size has changed since: a tip
  // placed in the frame it was made is laid out only later in that frame.
  void LateUpdate() override;

 private:
  Platform::Vector2 fittedArea_, fittedAt_, fittedSize_;
};

class Tip : public EventableAnimation {
 public:
  std::string assetType() const override { return "Tutorial"; }
  void Show() override;
  void Hide() override;
  // Whether a disappear clip was played.
  bool TryHide();
  std::string ClassName() const override { return "Tip"; }
};

class TipWithLightPointer : public Tip {
 public:
  Platform::Handle<LightPointer> lightPointer;
  // A modal tip's catcher over all of it, the lit hole too: a tap anywhere is the shade's touch and
  // reaches nothing under the tip. None for a tip that leaves the hole to the table.
  Platform::Handle<Platform::Button> cover;
  void Show() override;
  std::string ClassName() const override { return "TipWithLightPointer"; }
};

class TipWithHint : public TipWithLightPointer {
 public:
  Platform::Handle<Platform::SceneObject> hint;
  // The template asks for the hint under its target when above it would leave the screen.
  bool hintBelowAtTheTop = false;
  std::string ClassName() const override { return "TipWithHint"; }
};

// The frame with a tapping finger that a pointing tip copies once per card it points at.
class FrameWithFinger : public Platform::Component {
 public:
  Platform::Handle<Platform::SceneObject> finger;
  std::string ClassName() const override { return "FrameWithFinger"; }
};

class TipWithFrameAndFinger : public TipWithHint {
 public:
  Platform::Handle<FrameWithFinger> frame;
  std::string ClassName() const override { return "TipWithFrameAndFinger"; }
};

// A tip with a button over it: the tap on the button closes it.
class TapableTipWithLightPointer : public TipWithHint {
 public:
  Platform::Handle<Platform::Button> button;
  std::string ClassName() const override { return "TapableTipWithLightPointer"; }
};

// The bee's rules: the lit hole over the card the bee sits on, the rules' text and an arrow down
// at the card; the button over the whole tip closes it.
class TipOfBeeMechanic : public TapableTipWithLightPointer {
 public:
  Platform::Handle<Platform::SceneObject> textContainer;
  Platform::Handle<Platform::SceneObject> arrow;
  std::string ClassName() const override { return "TipOfBeeMechanic"; }
};

// The last bee card left: lit, with a word on it; taps go through to the table.
class TipOfBeeMechanicLastCard : public TipWithLightPointer {
 public:
  std::string ClassName() const override { return "TipOfBeeMechanicLastCard"; }
};

// Where a feature's tip points and what it says: its template, its anchor, its text key.
struct HintData {
  std::string hintTemplateName;
  Platform::Handle<Platform::SceneObject> anchor;
  std::string locKey;
};

// The settings of a tip at a target, made by whoever asks for the tip and carried as the data of
// its action. Every field may stay empty.
struct ShowTipToTargetData {
  // Called with tipByKnowledge when the tip starts to hide.
  std::function<void(Knowledge)> callback;
  std::function<void()> startCallback, AppearedCallback, DisappearedCallback;
  Knowledge tipByKnowledge = Knowledge::NONE;
  float offsetX = 0, offsetY = 0, offsetZ = 0;
  Platform::Handle<Platform::SceneObject> target;
  // A card of the table as the target (the round's tips), when there is no scene target.
  CardPtr targetCard;
  std::optional<Platform::Vector2> endSize;
  // The bubble keeps inside this object's rectangle as well as the screen (none: the screen only).
  Platform::Handle<Platform::SceneObject> keepInside;
  std::string assetName;
  // Taps do not end the tip; only a button or a callback does.
  bool IsScreenLockable = false;
  bool IsWaitAppearToHide = false;
  // Asked by the factories for the template, anchor and text of the tip (by action type or by
  // the knowledge's name, as each factory says).
  std::function<HintData(const std::string&)> GetHintData;
  // Called once when the tip's step is over, whether the tip showed or not (no template, a scene
  // switch): an owner that waits for its tip waits for this.
  std::function<void()> EndedCallback;
};

// The factory of tip templates (asset type "Tutorial"): templates by name, made under a container.
class TutorialFactory
    : public Corvanta::Core::ResourceManagement::MapFactory<Corvanta::Core::ResourceManagement::ObjectTemplate> {
 public:
  static constexpr const char* BundleName = "Tutorial";
  static constexpr const char* TipOfButtonHarvest = "TipOfButtonHarvest";
  static constexpr const char* TipOfMuiltirankCard = "TipOfMuiltirankCard";
  static constexpr const char* TipOfBasketMechanic = "TipOfBasketMechanic";
  static constexpr const char* TipOfMagnetCard = "TipOfMagnetCard";
  static constexpr const char* TipOfCurtainMechanic = "TipOfCurtainMechanic";
  static constexpr const char* TipOfCurtainRandomMechanic = "TipOfCurtainRandomMechanic";
  static constexpr const char* TipOfWildCardMechanic = "TipOfWildCardMechanic";
  static constexpr const char* TipOfMovingPattern = "TipOfMovingPattern";
  static constexpr const char* TipOfLockMechanic = "TipOfLockMechanic";
  static constexpr const char* TipOfDoorAndKeyMechanic = "TipOfDoorAndKeyMechanic";
  static constexpr const char* TipOfKeyMechanic = "TipOfKeyMechanic";
  static constexpr const char* TipOfBeeMechanicStart = "TipOfBeeMechanicStart";
  static constexpr const char* TipOfBeeMechanicLastCard = "TipOfBeeMechanicLastCard";
  static constexpr const char* TipOfKeyKeylockCard = "TipOfKeyKeylockCard";
  static constexpr const char* TipOfLockKeylockCard = "TipOfLockKeylockCard";
  static constexpr const char* TipOfOnlysuitCard = "TipOfOnlysuitCard";
  static constexpr const char* TipOfDropFirstCard = "TipOfDropFirstCard";
  static constexpr const char* TipOfSafe = "TipOfSafe";
  static constexpr const char* TipOfNewStreak = "TipOfNewStreak";
  static constexpr const char* TipOfStar = "TipOfStar";
  static constexpr const char* TipOfGetRadevoCard = "TipOfGetRadevoCard";
  static constexpr const char* TipOfRadevoDoubleStreak = "TipOfRadevoDoubleStreak";
  static constexpr const char* TipOfRadevoWildCardUsing = "TipOfRadevoWildCardUsing";
  static constexpr const char* TipOfAvailableWildCard = "TipOfAvailableWildCard";
  static constexpr const char* TipOfRadevoUndo = "TipOfRadevoUndo";
  static constexpr const char* TipOfRadevoExtraCards = "TipOfRadevoExtraCards";
  static constexpr const char* TipOfRadevoBetButton = "TipOfRadevoBetButton";
  static constexpr const char* TipOfRadevoPlayButtonWithDoderi = "DoderiTipOfRadevoPlayButton";
  static constexpr const char* TipOfBoosters = "TipOfBoosters";
  static constexpr const char* TipOfWCBooster = "TipOfWCBooster";
  static constexpr const char* TipOfBoostersWithoutText = "TipOfBoostersWithoutText";
  static constexpr const char* TipOfNextCard = "TipOfNextCard";
  static constexpr const char* TipOfGetRadevoCardWithoutText = "TipOfGetRadevoCardWithoutText";
  static constexpr const char* TipOfGladeProgressBar = "TipOfGladeProgressBar";
  static constexpr const char* TipOfTappingToLevel = "TipOfTappingToLevel";
  static constexpr const char* TipOfMissionProgressTracker = "TipOfMissionProgressTracker";
  static constexpr const char* TipOfNetCardOpen = "TipOfNetCardOpen";
  static constexpr const char* TipOfNetRemoving = "TipOfNetRemoving";
  static constexpr const char* TipOfBombCard = "TipOfBombCard";
  static constexpr const char* TipOfBombDefuse = "TipOfBombDefuse";
  static constexpr const char* TipOfBombDefuseWild = "TipOfBombDefuseWild";
  static constexpr const char* TipOfBombUseWild = "TipOfBombUseWild";
  // Every template name the code knows, in order.
  static const std::vector<const char*>& KnownNames();
  // The template of a knowledge's tip, or none.
  static const char* NameOf(Knowledge knowledge);

  std::string AssetType() const override { return "Tutorial"; }
  bool DontDestroyPackage() const override { return true; }
  // The tip view made from the template under the container, or none for an unknown name (logged).
  // A prepared copy of the template is cloned when there is one.
  TipWithHint* CreateTip(const std::string& name, Platform::SceneObject* container);
  // The same for a tip of any class (a tip without a hint bubble among them).
  Tip* CreateTipView(const std::string& name, Platform::SceneObject* container);
  bool DestroyTip(Tip* tip);
  // Ready, switched-off copies of the knowledge's templates under the prepare container, so that a
  // tip shown later is a clone and not a new instance from its bundle.
  void SetPrepareContainer(Platform::SceneObject* container) {
    prepareContainer_ = container ? container->handle() : Platform::Handle<Platform::SceneObject>{};
  }
  void PrepareTips(const std::vector<Knowledge>& tips);
  size_t PreparedCount() const;
  // The tips on screen hide while a dialog covers the screen, and come back after it.
  void HideTips();
  void ShowHiddenTips();
  void DestroyPreparedTips();

 private:
  std::map<std::string, Platform::Handle<Platform::SceneObject>> preparedTips_;
  std::vector<Platform::Handle<Tip>> currentTips_;
  std::vector<Platform::Handle<Tip>> hiddenTips_;
  Platform::Handle<Platform::SceneObject> prepareContainer_;
  std::shared_ptr<Platform::SceneObject> ownContainer_;
};

// A tip at a target: placed there (and again every frame, as the target moves), shown, ended by a
// touch anywhere once it has appeared (unless the settings lock the screen), hidden, completed.
class ShowTipToTarget : public BaseAnimation {
 public:
  using Data = ShowTipToTargetData;
  // How the tip may end besides its owner's Hide(): a touch anywhere, never, or a click on the
  // button at the target (the button does its own work as well).
  enum class Ending { Touch, Never, Button };
  ShowTipToTarget(Platform::Handle<TipWithHint> tip, std::function<std::optional<Platform::Vector3>()> spot, Data data,
                  Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches, RoutineHostHandle host,
                  Ending ending = Ending::Touch);
  ~ShowTipToTarget() override;
  std::string_view ClassName() const override { return "ShowTipToTarget"; }
  void OnInitialStart() override;
  void Hide();
  bool appeared() const { return appeared_; }

 protected:
  void BeforeCompleted() override { Ended(); }
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  // Places the tip at the target; true when that moved it.
  bool PlaceSpot();
  void Ended() {
    if (auto ended = std::exchange(data_.EndedCallback, nullptr)) ended();
  }
  Platform::Handle<TipWithHint> tip_;
  std::function<std::optional<Platform::Vector3>()> spot_;
  std::optional<Platform::Vector3> placedAt_;
  Data data_;
  Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches_;
  RoutineHostHandle host_;
  Ending ending_;
  bool appeared_ = false, hiding_ = false;
  Platform::RoutineHandle routine_;
  Platform::Subscription touch_;
  Platform::HandlerId label_ = 0, shade_ = 0, click_ = 0;
  Platform::Handle<Platform::Button> button_;
  bool clicked_ = false;
};

// A hint at a target: shown over it; the player's touch (on the shade or on the target button)
// tells the learning manager, hides the tip and calls the data's callback with its knowledge.
class ShowRadevoLearningTipWithTargetAnimation : public BaseAnimation {
 public:
  struct Data {
    std::function<void(Knowledge)> callback;
    Knowledge tipByKnowledge = Knowledge::NONE;
  };
  ShowRadevoLearningTipWithTargetAnimation(Platform::Handle<TipWithHint> tip, Platform::Handle<Platform::SceneObject> target,
                                           Data data, ILearningManager* learningManager);
  ~ShowRadevoLearningTipWithTargetAnimation() override;
  std::string_view ClassName() const override { return "ShowRadevoLearningTipWithTargetAnimation"; }
  void OnInitialStart() override;
  void OnTouch();
  bool appeared() const { return appeared_; }

 protected:
  void DoDestroy() override;

 private:
  void PrepareTip();
  void AddListeners();
  void RemoveListeners();
  void Hide();
  Platform::Handle<TipWithHint> tip_;
  Platform::Handle<Platform::SceneObject> target_;
  Data data_;
  ILearningManager* learningManager_;
  bool appeared_ = false, hiding_ = false;
  Platform::HandlerId label_ = 0, shade_ = 0, click_ = 0;
};

// Takes a tip away with the listeners a step put on it (its clip labels and, when given, its
// shade's touches), and forgets them.
void RemoveTipAndItsListeners(Platform::Handle<TipWithHint>& tip, Platform::HandlerId& label,
                              Platform::HandlerId* shade = nullptr);

// The hint bubble stays whole on its screen: moved in from the sides when its target lies near one.
void KeepHintOnScreen(Platform::SceneObject& hint);
// The hint bubble stays whole inside a rectangle of any canvas (the dialog whose button it points
// at): moved in from the sides as seen on the screen.
void KeepHintInside(Platform::SceneObject& hint, const Platform::RectTransform& within);

// Where a UI rectangle of any canvas (the map's strip, the HUD) shows on the tips' overlay: its
// centre in the overlay's world space and, when asked, its size in the overlay's units; none when
// the overlay cannot take the point.
std::optional<Platform::Vector3> OverlaySpotOf(const Platform::RectTransform& target, Platform::SceneObject* overlay,
                                               Platform::Vector2* size = nullptr);
// A screen point (pixels) on the tips' overlay, in the overlay's world space.
std::optional<Platform::Vector3> OverlayPointOf(Platform::Vector2 screen, Platform::SceneObject* overlay);
// Puts the pointer's hole (opened to `holeSize` when given) at the spot, keeping its depth.
void PlaceLightPointerAt(LightPointer& pointer, Platform::Vector3 spot, std::optional<Platform::Vector2> holeSize = std::nullopt);
// Puts the tip's hole (opened to `holeSize` when given) and its hint bubble, above the hole, at the
// spot.
void PlaceTipAt(TipWithHint& tip, Platform::Vector3 spot, std::optional<Platform::Vector2> holeSize = std::nullopt);

namespace TipTemplates {
// The level start's hint templates as its configuration names them by default.
inline constexpr const char* kLevelStartBetHint = "DoderiLevelStartBetHint";
inline constexpr const char* kNewBoosterHint = "DoderiNewBoosterHint";
// The player status's intros, as its view configuration names them by default.
inline constexpr const char* kPlayerStatusBadgeHint = "DoderiPlayerStatusBadgeHint";
inline constexpr const char* kPlayerStatusRankProgressHint = "DoderiPlayerStatusRankProgressHint";
inline constexpr const char* kEditProfileHint = "CustomizationEditProfileHint";
// The offer wall's introductions, as its static configuration names them.
inline constexpr const char* kOfferWallBadgeHint = "OfferWallBadgeHint";
inline constexpr const char* kOfferWallMarketHint = "OfferWallMarketHint";
inline constexpr const char* kOfferWallMarketSmallHint = "OfferWallMarketSmallHint";
// The master league's start hint, as its configuration names it by default.
inline constexpr const char* kMasterLeagueFtueHint = "MasterLeagueFtueHint";
// The master league's final-score hints (at a top-three place, and below it) and the endless
// levels' introduction and new-glades tips, as the map names them.
inline constexpr const char* kMasterLeagueFinalScoreTopHint = "MasterLeagueFinalScoreTopHint";
inline constexpr const char* kMasterLeagueFinalScoreHint = "MasterLeagueFinalScoreHint";
inline constexpr const char* kEndlessLevelsFtueHint = "EndlessLevelsFtueHint";
inline constexpr const char* kEndlessLevelsNewGladesHint = "EndlessLevelsNewGladesHint";
// The invite event's tips (its badge, its dialog's main prize and invite button), as its
// configuration names them.
inline constexpr const char* kViralBadgeHint = "ViralBadgeTip";
// The coin slots' introduction at their badge.
inline constexpr const char* kSlotsForGoldWidgetHint = "SlotsForGoldWidgetHint";
inline constexpr const char* kSlotsForGoldSpinHint = "SlotsForGoldSpinHint";
inline constexpr const char* kSlotsForGoldBetHint = "SlotsForGoldBetHint";
inline constexpr const char* kSlotsForGoldGemHint = "SlotsForGoldGemHint";
inline constexpr const char* kViralRewardHint = "ViralRewardTip";
inline constexpr const char* kViralInviteButtonHint = "ViralInviteButtonTip";
// The racing event's tips: the start hint and the hide hint at its badge, the loss spotlight over
// the podium, and its dialog's three tips (as its configuration and its dialog name them).
inline constexpr const char* kRacingBadgeHint = "RacingBadgeTip";
inline constexpr const char* kRacingBadgeHideHint = "RacingBadgeHideTip";
inline constexpr const char* kRacingLoseSpotlight = "RacingLoseSpotlight";
inline constexpr const char* kRacingRacerHint = "RacingRacerHint";
inline constexpr const char* kRacingRewardsHint = "RacingRewardsHint";
inline constexpr const char* kRacingGuaranteeRewardsHint = "RacingGuaranteeRewardsHint";
// The first-time duel's four lessons, as the duel's configuration names them.
inline constexpr const char* kPvpPlayerScoreHint = "PvpCompetitionFtuePlayerScoreHint";
inline constexpr const char* kPvpOpponentStartPlayingHint = "PvpCompetitionFtueOpponentStartPlayingHint";
inline constexpr const char* kPvpOpponentScreenHint = "PvpCompetitionFtueOpponentScreenIntroducingHint";
inline constexpr const char* kPvpOpponentReachPlayerHint = "PvpCompetitionFtueOpponentReachPlayerHint";
// The duel run's start hints at its badge: before the first duel, and once the practice duel began.
inline constexpr const char* kPvpBadgeHint = "PvpCompetitionFtueBadgeTip";
inline constexpr const char* kPvpRestartEventHint = "PvpCompetitionFtueRestartEventHint";
// The album event's tip at its badge, during its introduction, and its screens' tips (the album
// page's first card and its prize, the collection's prize).
inline constexpr const char* kCollectionBadgeHint = "CollectionBadgeHint";
inline constexpr const char* kCollectionAlbumHint = "CollectionAlbumHint";
inline constexpr const char* kCollectionAlbumRewardHint = "CollectionAlbumRewardHint";
inline constexpr const char* kCollectionCollectionHint = "CollectionCollectionHint";
// The battle pass's hint at its badge: for a player new to it, and in a later run.
inline constexpr const char* kAdventureBoxBadgeHint = "AdventureBoxBadgeHint";
inline constexpr const char* kAdventureBoxBadgeNewSeasonHint = "AdventureBoxBadgeNewSeasonHint";
// The look of every tip the code names (placeholder looks, built in code from each template's
// settings).
void Register();
// A frame with a tapping finger under the parent (a pointing tip makes one per card).
Platform::SceneObject* MakeFrameWithFinger(Platform::SceneObject* parent);
// The dice run's and the slot tournament's tips at their badges, as their view configurations name
// them by default.
inline constexpr const char* kDicesBadgeHint = "DicesBadgeTip";
inline constexpr const char* kSlotsBadgeHint = "SlotsBadgeTip";
// The board-game screens' tips.
inline constexpr const char* kDicesThrowHint = "DicesThrowHint";
inline constexpr const char* kDicesBetButtonHint = "DicesBetButtonHint";
inline constexpr const char* kDicesPointCounterHint = "DicesPointCounterHint";
inline constexpr const char* kDicesLeaderboardHint = "DicesLeaderboardHint";
inline constexpr const char* kSlotsSpinHint = "SlotsSpinHint";
inline constexpr const char* kSlotsBetButtonHint = "SlotsBetButtonHint";
inline constexpr const char* kSlotsPointCounterHint = "SlotsPointCounterHint";
inline constexpr const char* kSlotsLeaderboardHint = "SlotsLeaderboardHint";
// The slot tournament's counter tips (the moves', the seconds', the wild-card helper's), as its
// counters' configuration names them.
inline constexpr const char* kSlotsTurnCounterHint = "SlotsTurnCounterHint";
inline constexpr const char* kSlotsTimerCounterHint = "SlotsTimerCounterHint";
inline constexpr const char* kSlotsWildCardHint = "SlotsWildCardHint";
// The dice board's first-time tips, at its throw button, its bet button and its leaderboard strip.
inline constexpr const char* kDicesBoardTips[] = {"DicesThrowHint", "DicesBetButtonHint", "DicesLeaderboardHint"};
// The gem hunt's counter tips (the moves', the seconds', the wild-card helper's), as its counters'
// configuration names them.
inline constexpr const char* kGemHuntTurnCounterHint = "GemHuntTurnCounterHint";
inline constexpr const char* kGemHuntTimerCounterHint = "GemHuntTimerCounterHint";
inline constexpr const char* kGemHuntWildCardHint = "GemHuntWildCardHint";
// The vegetables' tip at their badge on the map, and the one before the first won level's finale.
inline constexpr const char* kVegetablesBadgeHint = "VegetablesBadgeTip";
inline constexpr const char* kVegetablesGameHint = "VegetablesGameHint";
// The squirrel market's tips (its badge's, its market's, its endless box's, the streak meter's, the
// level bar's, the caterpillar's, the run's end), as its view configuration names them by default.
inline constexpr const char* kSquirrelMarketTips[] = {
    "SquirrelMarketBadgeTip",       "SquirrelMarketFeatureTip",     "SquirrelMarketEndlessBoxTip", "SquirrelMarketStreakMeterTip",
    "SquirrelMarketProgressBarTip", "SquirrelMarketCaterpillarTip", "SquirrelMarketOverBadgeHint"};
}  // namespace TipTemplates

}  // namespace Tillbrook::Game
