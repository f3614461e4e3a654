#pragma once
// The duel's round screen ("PvpGameScene"): the regular round's screen with the duel's parts swapped
// in through its extension points, and the opponent's small table beside the player's, with its own
// card registry, view layer and animation queue, on the round's one action queue. The duel's streak
// earns no stars, its cards no coins and its helpers are paid from the map's prices; bonus cards go
// to the end of the deck; no booster and no live-ops event takes part. Its own HUD ("PvPUI") shows
// both players, their scores, how much of its field each has cleared and the leader, the end timer,
// and the opponent's field. Its end plays the duel's own finales (PvpFinalAnimations), and the
// player's first duel is a lesson (PvpCoreFtueManager) with a picture in place of the opponent's
// table until the opponent comes in.
#include <functional>
#include <memory>

#include "accounts/PlayerAvatar.h"
#include "events/pvp/round/PvpConnectionChecker.h"
#include "game/table/CardsFactory.h"
#include "round/endround/RadevoGameScreen.h"
#include "ui/backgrounds/BackgroundTemplates.h"
#include "ui/backgrounds/GameBackgrounds.h"

namespace Platform {
class RandomGenerator;
class SceneManager;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class CardViewLayer;
class CardsmeterManager;
class LevelModel;
class Layers;
class OpponentCardsFactory;
class OpponentFieldManager;
class PvPAnimationManager;
class PvpCardCoinsManager;
class PvpCompetitionManager;
class PvpEndGameAlertAnimator;
class PvPScoreAnimator;
class PvpEndGameManager;
class PvpModeManager;
class PvpScoreManager;
class PvpTimer;
class PvpHudView;

// The duel's arena behind the table, whatever background the level asks for.
class PvpBackgroundManager : public BackgroundManager {
 public:
  using BackgroundManager::BackgroundManager;
  std::string GetBackgroundName() const override { return BackgroundTemplates::kDuelName; }
};

// What the duel screen is made with, beside the regular round's services.
struct PvpScreenServices {
  // The running duel event; none: the screen plays the round without an opponent (logged).
  std::function<std::shared_ptr<PvpCompetitionManager>()> duels;
  // The opponent's cards (the resource module's factory of the opponent's art).
  std::shared_ptr<OpponentCardsFactory> opponentCards;
  PvpConnection connection;
  // The player as the duel shows him.
  std::function<PlayerAvatarData()> player;
  Platform::RandomGenerator* random = nullptr;  // the game's global one when none
  // The map levels the player has completed (the first-time lesson's reports name it).
  std::function<int32_t()> completedLevels;
};

class PvpGameScreen : public RadevoGameScreen {
 public:
  static constexpr const char* kSceneName = "PvpGameScene";
  static constexpr const char* kUIAssetName = "PvPUI";
  // The opponent's field on screen is at most this size against the player's cards.
  static constexpr float kOpponentMaxScale = 0.45f;

  // Where the opponent's small table lies so that the level's field (the part a moving pattern shows
  // at first) and, under it, the open deck its drops land on fit a panel of the screen.
  struct OpponentPlacement {
    Platform::Vector3 origin;  // the table's origin, in world units
    float scale = 0;           // against the player's cards
    float landingY = 0;        // where the drops land, in layout units under the origin
    Platform::Vector2 centre;  // the middle of the field with its open deck, in layout units
    Platform::Vector2 size;    // their extent, in layout units
  };
  // `fieldScale`: the player's field's scale (world units to a layout unit); `panelCentre` and
  // `panelSize` in world units.
  static OpponentPlacement PlaceOpponentTable(const LevelModel* level, float fieldScale, Platform::Vector2 panelCentre,
                                              Platform::Vector2 panelSize);

  PvpGameScreen();
  ~PvpGameScreen() override;
  std::string ClassName() const override { return "PvpGameScreen"; }

  // Registers "PvpGameScene" with this screen; `wire` hands each new screen its services.
  static void RegisterScene(Platform::SceneManager& scenes, std::function<void(PvpGameScreen&)> wire);
  void SetPvpServices(PvpScreenServices services) { pvp_ = std::move(services); }

  std::string GetUIAssetName() const { return kUIAssetName; }
  // Whether the round is a duel; a round outside a duel (a level of the vertical moving pattern)
  // plays as the regular screen plays it, with no opponent and none of the duel's parts.
  bool IsDuel() const { return duel_; }
  const std::shared_ptr<PvpModeManager>& pvpManager() const { return _pvpManager; }
  const std::shared_ptr<PvPAnimationManager>& opponentAnimationManager() const { return pvpAnimationManager_; }
  const std::shared_ptr<OpponentFieldManager>& opponentField() const { return opponentField_; }
  const std::shared_ptr<Layers>& opponentTable() const { return opponentTable_; }
  const OpponentPlacement& opponentPlacement() const { return placement_; }
  CardViewLayer* opponentViewLayer() const;
  PvpEndGameManager* pvpEndGameManager() const;
  const std::shared_ptr<PvpScoreManager>& scoreManager() const { return scoreManager_; }
  const std::shared_ptr<PvpTimer>& timer() const { return timer_; }
  const std::shared_ptr<PvpConnectionChecker>& connectionChecker() const { return connectionChecker_; }
  const std::shared_ptr<CardsmeterManager>& cardsmeter() const { return cardsmeter_; }
  // The duel's coins on field cards (none in a round outside a duel).
  const std::shared_ptr<PvpCardCoinsManager>& cardCoins() const { return cardCoins_; }
  const std::shared_ptr<PvpEndGameAlertAnimator>& endGameAlert() const { return endGameAlert_; }
  // The HUD's score animator (none before the HUD is built).
  const PvPScoreAnimator* scoreAnimator() const;
  // Whether the end timer's alert frame shows.
  bool ShownEndGameAlert() const;
  PvpHudView* duelHud() const;
  // What the duel's HUD shows: each side's score text, and whether the player's plate has the
  // leader's glow.
  std::string ShownScore(bool player) const;
  bool ShownPlayerLeads() const;
  // The HUD's plates of the player and of the opponent (none before the HUD is built).
  std::pair<Platform::SceneObject*, Platform::SceneObject*> HudPlates() const;
  // The picture that stands in for the opponent's table during the first-time lesson.
  Platform::SceneObject* ftueOpponentAvatar() const { return ftueAvatarObject_.get(); }
  // Where a card of the opponent shows on the screen (pixels, origin lower-left); none without a view.
  std::optional<Platform::Vector2> OpponentScreenPointOf(const BaseCard& card) const;

  void Destroy() override;

 protected:
  void ResetAfterDestroy() override;
  void ManagersDependencyInjection() override;
  void PrepareLiveOpsEvents() override;
  std::shared_ptr<RadevoStreakManager> CreateStreakManager(const StreakViews& views) override;
  void InitAnimations() override;
  std::shared_ptr<IAnimationFactory> CreateCardAnimationFactory() override;
  std::shared_ptr<IAnimationFactory> CreateFXAnimationFactory() override;
  void PrepareGame() override;
  std::shared_ptr<RadevoCoinsManager> CreateCoinsManager(const RoundEndServices& end, ICurrencySafe* safe) override;
  std::shared_ptr<ICardCoinsManager> CreateCardCoonsManager() override;
  std::shared_ptr<GameBalanceManager> CreateGameBalanceManager() override;
  std::shared_ptr<RadevoEndGameManager> CreateEndGameManager(RoundEndServices end) override;
  std::shared_ptr<GUIEndGameManager> CreateEndGameButton() override;
  CardsAddingStyle GetBonusCardsAddingStyle() const override;
  std::shared_ptr<StartAnimationManager> CreateStartAnimationManager() override;
  std::shared_ptr<BoostersGameplayManager> CreateBoostersGameplayManager() override;
  std::shared_ptr<BackgroundManager> CreateBackground() override;
  void StartGame() override;

 private:
  void BuildOpponentTable();
  void BuildDuelHud();

  PvpScreenServices pvp_;
  std::shared_ptr<PvpCompetitionManager> duels_;
  std::shared_ptr<PvpModeManager> _pvpManager;
  std::shared_ptr<PvPAnimationManager> pvpAnimationManager_;
  std::shared_ptr<OpponentFieldManager> opponentField_;
  std::shared_ptr<Layers> opponentTable_;
  std::shared_ptr<PvpScoreManager> scoreManager_;
  std::shared_ptr<PvpTimer> timer_;
  std::shared_ptr<PvpConnectionChecker> connectionChecker_;
  std::shared_ptr<CardsmeterManager> cardsmeter_;
  std::shared_ptr<PvpCardCoinsManager> cardCoins_;
  std::shared_ptr<PvpEndGameAlertAnimator> endGameAlert_;
  std::shared_ptr<Platform::SceneObject> opponentObject_;
  std::shared_ptr<Platform::SceneObject> hudObject_;
  std::shared_ptr<Platform::SceneObject> ftueAvatarObject_;
  OpponentPlacement placement_;
  bool duel_ = false;
  bool pvpDestroyed_ = false;
};

}  // namespace Tillbrook::Game
