/*
 * Picks and animates the panels that cover a scene switch. Tables keyed by scene name give the
 * backstage, the hint list and the minimum time. Show marks the cover as up, chooses the panels,
 * starts their appear routines side by side and calls back when they have ended. Hide plays the
 * panels out, clears the mark, calls back and switches them off. While the mark is set a further
 * Show just calls back, so a Hide has to finish before new panels can be chosen.
 */
#include "ui/framework/LoadingScreenCover.h"

#include <algorithm>

#include "core/ListExtender.h"
#include "core/LocalizedText.h"
#include "core/Preferences.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kLoadingScreenCoverArea = "LoadingScreenCover:";
using BT = LoadingScreenCover::HINT_BACKSTAGE_TYPE;
using GH = LoadingScreenCover::GAME_HINT;

// hintsByScene points at the vectors of the same object, so a copy would still point into the
// original; T() therefore hands out one static instance by reference.
struct Tables {
  std::vector<std::string> majorScreens{"SlotsScene", "DicesScene", "PvpGameScene"};
  std::map<std::string, BT> backstageByScene{{"RadevoGameScene", BT::BUSHES}, {"PvpGameScene", BT::PVP_START},
                                             {"RadevoLevelMap", BT::BUSHES},  {"BackstageScene", BT::CURTAINS},
                                             {"SlotsScene", BT::CURTAINS},    {"DicesScene", BT::CURTAINS},
                                             {"DecorScene", BT::BUSHES}};
  // A bet outside 1 to 3 finds no entry and gives NONE, which Show turns into BUSHES.
  std::map<int32_t, BT> backstageByBet{{1, BT::CURTAINS_X1}, {2, BT::CURTAINS_X2}, {3, BT::CURTAINS_X3}};
  std::map<std::string, BT> backstageFromScene{
      {"PvpGameScene", BT::PVP_RESULT}, {"SlotsScene", BT::CURTAINS}, {"DicesScene", BT::CURTAINS}};
  std::vector<GH> gameHints{GH::STARS, GH::STREAK_4, GH::STREAK_5, GH::STREAK_6};
  std::vector<GH> metaHints{GH::NONE};
  std::vector<GH> tournamentHints{GH::NONE};
  std::vector<GH> pvpHints{GH::NONE};
  // A list holding just NONE means that no hint is wanted. The null of DecorScene, like a scene
  // with no entry, makes GetRandomHint answer STARS instead.
  std::map<std::string, const std::vector<GH>*> hintsByScene;
  std::map<std::string, float> minShowingTimeByScene{{"RadevoGameScene", 2}, {"PvpGameScene", 2}, {"RadevoLevelMap", 0},
                                                     {"BackstageScene", 0},  {"SlotsScene", 0},   {"DicesScene", 0},
                                                     {"DecorScene", 0}};
  Tables() {
    hintsByScene = {{"RadevoGameScene", &gameHints}, {"PvpGameScene", &pvpHints},      {"RadevoLevelMap", &metaHints},
                    {"BackstageScene", &metaHints},  {"SlotsScene", &tournamentHints}, {"DicesScene", &tournamentHints},
                    {"DecorScene", nullptr}};
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

bool IsMajor(const std::optional<std::string>& scene) {
  if (!scene) return false;
  const auto& m = T().majorScreens;
  return std::find(m.begin(), m.end(), *scene) != m.end();
}

// The scene the tables are read by: the one left when it is a major scene, else the one entered.
std::string TableKey(const std::optional<std::string>& sceneFrom, const std::string& sceneTo) {
  // Going from SlotsScene to RadevoLevelMap reads the SlotsScene rows; going from RadevoGameScene
  // to RadevoLevelMap reads the RadevoLevelMap rows, as RadevoGameScene is not in majorScreens.
  return IsMajor(sceneFrom) ? *sceneFrom : sceneTo;
}

}  // namespace

const char* HintName(GH hint) {
  switch (hint) {
    case GH::NONE: return "NONE";
    case GH::STARS: return "STARS";
    case GH::STREAK_4: return "STREAK_4";
    case GH::STREAK_5: return "STREAK_5";
    case GH::STREAK_6: return "STREAK_6";
    case GH::BET: return "BET";
    case GH::WC: return "WC";
  }
  // Reached by a value outside the enum. The switch has no default case, so a compiler can warn
  // when a new enumerator is not handled.
  return "NONE";
}

const char* BackstageName(BT type) {
  switch (type) {
    case BT::NONE: return "NONE";
    case BT::BUSHES: return "BUSHES";
    case BT::CURTAINS: return "CURTAINS";
    case BT::CURTAINS_X1: return "CURTAINS_X1";
    case BT::CURTAINS_X2: return "CURTAINS_X2";
    case BT::CURTAINS_X3: return "CURTAINS_X3";
    case BT::NARRATIVE: return "NARRATIVE";
    case BT::PVP_RESULT: return "PVP_RESULT";
    case BT::PVP_START: return "PVP_START";
  }
  return "NONE";
}

// ---- panels ----

void LoadingScreenCoverComponent::SetAnimation(Platform::ClipPlayer* player) {
  animation_ = Platform::SceneObject::HandleOf(player);
  hasAnimation_ = player != nullptr;
}

// Once a player has been set, its handle alone decides the answer and the object is not searched,
// even if the handle has become empty. Without one, the search is made again at each call.
Platform::ClipPlayer* LoadingScreenCoverComponent::animation() const {
  if (hasAnimation_) return animation_.get();
  return ClipOps::Find(gameObject());
}

void LoadingScreenCoverComponent::Play(const std::string& clipName) {
  // DisableCurrentComponents leaves panels inactive, so the panel and then the player's own object
  // are switched on before the clip starts.
  gameObject().SetActive(true);
  Platform::ClipPlayer* player = animation();
  ClipOps::ActivateObject(player);
  ClipOps::Play(player, clipName);
}

Platform::Routine LoadingScreenCoverComponent::Show(std::function<void()> callback) {
  // The text is written before Play activates the panel, so the panel does not come up with the
  // text of an earlier language.
  if (!textKey.empty())
    if (auto* label = gameObject().GetComponentInChildren<Platform::TextLabel>(true))
      label->SetText(Corvanta::Core::Utils::LocalizeFormat(textKey, textFallback));
  return PlayAndWait("Appear", std::move(callback));
}

Platform::Routine LoadingScreenCoverComponent::Hide(std::function<void()> callback) {
  return PlayAndWait("Disappear", std::move(callback));
}

Platform::Routine LoadingScreenCoverComponent::PlayAndWait(std::string clip, std::function<void()> callback) {
  Play(clip);
  // IsPlaying is first asked a frame after the start, so a panel with nothing to play still ends,
  // one frame later. A looping clip would hold the routine here, and with it the Show or Hide that
  // waits for it.
  do {
    co_await Platform::NextFrame{};
  } while (ClipOps::IsPlaying(animation()));
  if (callback) callback();
}

// ---- cover ----

LoadingScreenCover::LoadingScreenCover() = default;
LoadingScreenCover::~LoadingScreenCover() = default;

// Leaving PvpGameScene gives 2 whatever scene is entered, while SlotsScene to RadevoGameScene
// gives 0, because the major scene left decides. An unknown scene also gives 0.
float LoadingScreenCover::GetMinTimeForCover(const std::optional<std::string>& sceneFrom, const std::string& sceneTo) {
  const auto& m = T().minShowingTimeByScene;
  auto it = m.find(TableKey(sceneFrom, sceneTo));
  return it == m.end() ? 0.0f : it->second;
}

// The checks run in order of precedence: a major scene left, then the round entered, then the
// round left, then the plain table. From RadevoLevelMap to RadevoGameScene with a bet of 2 the
// answer is CURTAINS_X2.
LoadingScreenCover::HINT_BACKSTAGE_TYPE LoadingScreenCover::GetBackstageByScene(const std::optional<std::string>& sceneFrom,
                                                                                const std::string& sceneTo,
                                                                                const PlayerFacts& facts) {
  const Tables& t = T();
  if (IsMajor(sceneFrom)) {
    auto it = t.backstageFromScene.find(*sceneFrom);
    return it == t.backstageFromScene.end() ? BT::NONE : it->second;
  }
  if (sceneTo == "RadevoGameScene") {
    const int32_t bet = facts.bet ? facts.bet() : 1;
    auto it = t.backstageByBet.find(bet);
    return it == t.backstageByBet.end() ? BT::NONE : it->second;
  }
  if (sceneFrom && *sceneFrom == "RadevoGameScene") {
    const int32_t played = facts.playedLevels ? facts.playedLevels() : 0;
    // Exactly one played level counts; with 0 or 2 the target's own row is used, such as BUSHES
    // for RadevoLevelMap.
    if (played == 1) return BT::NARRATIVE;
  }
  auto it = t.backstageByScene.find(sceneTo);
  return it == t.backstageByScene.end() ? BT::NONE : it->second;
}

// Not a pure query: for RadevoGameScene a call moves the stored position on, so calling it without
// showing the result skips a hint.
LoadingScreenCover::GAME_HINT LoadingScreenCover::GetRandomHint(const std::optional<std::string>& sceneFrom,
                                                                const std::string& sceneTo) {
  const Tables& t = T();
  const std::string key = TableKey(sceneFrom, sceneTo);
  auto it = t.hintsByScene.find(key);
  const std::vector<GH>* list = it == t.hintsByScene.end() ? nullptr : it->second;
  if (!list || list->empty()) return GH::STARS;
  if (key == "RadevoGameScene") {
    const int32_t index = Preferences::GetInt(SCREEN_COVER_GAME_HINT_INDEX, 0);
    // Positions 0 to 3 give STARS, STREAK_4, STREAK_5 and STREAK_6. The fourth call stores 4,
    // which fails this test from then on, so later calls pick at random and the position stays
    // put.
    if (index >= 0 && index < static_cast<int32_t>(list->size())) {
      Preferences::SetInt(SCREEN_COVER_GAME_HINT_INDEX, index + 1);
      return (*list)[static_cast<size_t>(index)];
    }
  }
  return Corvanta::Core::Extensions::ListExtender::GetRandomElement(*list);
}

// Show uses this to clear leftovers and Hide to finish. Each panel is switched off before its
// handle is reset, since the handle tells which panel is up.
void LoadingScreenCover::DisableCurrentComponents() {
  if (LoadingScreenCoverComponent* hint = currentHintComponent_.get()) hint->gameObject().SetActive(false);
  currentHintComponent_.reset();
  if (LoadingScreenCoverComponent* back = currentBackstage_.get()) back->gameObject().SetActive(false);
  currentBackstage_.reset();
}

// The scene names are taken by value because the routine outlives the call that made it. The
// canvas is a plain pointer, but it is used only before the first wait.
Platform::Routine LoadingScreenCover::Show(std::optional<std::string> sceneFrom, std::string sceneTo,
                                           Platform::Canvas* canvasScaler, std::function<void()> callback) {
  // 1. Already up, or the first switch of the run: nothing changes.
  if (showing_ || !sceneFrom || sceneFrom->empty()) {
    // The callback still runs, so a caller waiting for the cover can go on.
    if (callback) callback();
    co_return;
  }
  // 2.-3.
  showing_ = true;
  DisableCurrentComponents();
  HINT_BACKSTAGE_TYPE backstage = GetBackstageByScene(sceneFrom, sceneTo, facts_);
  const GAME_HINT hint = GetRandomHint(sceneFrom, sceneTo);
  // 4. Every cover has bushes.
  auto back = backs_.find(backstage);
  // NONE, a type missing from backs_ and an empty handle all become BUSHES, hence the second
  // lookup below. If there are no bushes either, the cover goes on without a backstage.
  if (backstage == BT::NONE || back == backs_.end() || !back->second) backstage = BT::BUSHES;
  // 5.
  auto bushes = backs_.find(backstage);
  currentBackstage_ = bushes == backs_.end() ? Platform::Handle<LoadingScreenCoverComponent>() : bushes->second;
  if (!currentBackstage_)
    Platform::Log::Warning(kLoadingScreenCoverArea,
                           std::string("no ") + BackstageName(backstage) + " panel; the cover shows no backstage");
  if (hint != GH::NONE) {
    auto h = hints_.find(hint);
    if (h != hints_.end() && h->second) {
      currentHintComponent_ = h->second;
    } else {
      Platform::Log::Warning(kLoadingScreenCoverArea,
                             std::string("no panel for the hint ") + HintName(hint) + "; the cover shows without it");
    }
  }
  // 6.
  if (LoadingScreenCoverComponent* b = currentBackstage_.get(); b && canvasScaler)
    canvasScaler->SetMatchWidthOrHeight(b->CanvasScalerMatch);
  // 7. The hint's routine starts first; both run at once.
  auto pending = std::make_shared<int>(0);
  if (!panelHost_) panelHost_ = std::make_unique<Platform::RoutineHost>();
  if (LoadingScreenCoverComponent* h = currentHintComponent_.get()) {
    ++*pending;
    panelHost_->Start(h->Show([pending] { --*pending; }), "LoadingScreenCoverComponent.Show");
  }
  if (LoadingScreenCoverComponent* b = currentBackstage_.get()) {
    ++*pending;
    panelHost_->Start(b->Show([pending] { --*pending; }), "LoadingScreenCoverComponent.Show");
  }
  // 8.
  auto allUp = [pending] { return *pending < 1; };
  // With no panel at all the count is 0 from the beginning, so the condition already holds.
  co_await Platform::Until{allUp};
  if (callback) callback();
}

Platform::Routine LoadingScreenCover::Hide(std::function<void()> callback) {
  // The hint's clip is started but not waited for: the backstage's clip sets the length of the
  // hiding, and a longer hint clip is cut off when the panels are disabled.
  if (LoadingScreenCoverComponent* h = currentHintComponent_.get()) h->Play("Disappear");
  if (LoadingScreenCoverComponent* b = currentBackstage_.get()) {
    auto hide = b->Hide(nullptr);
    co_await hide;
  } else {
    // Without a backstage one frame still passes before the callback, as it does when there is
    // one.
    co_await Platform::NextFrame{};
  }
  // The mark falls before the callback, but the panels are let go after it, so currentBackstage()
  // and currentHint() still answer inside the callback.
  showing_ = false;
  if (callback) callback();
  DisableCurrentComponents();
}

}  // namespace Tillbrook::Game
