/*
 * Runs a card round in which an opponent plays beside the player: a small second table, a HUD with
 * both scores, and managers that replace the round's own. One flag, set at the start of dependency
 * injection, picks between duel and plain round in the hooks, so a session of another type falls
 * through to the base screen. Injection builds the opponent's table, then the base round, then the
 * duel's HUD. After that InitAnimations makes the opponent's animation queue, PrepareGame hands
 * handles and card storages over, and StartGame attaches the queue. Widgets are reached through
 * handles checked at use, because scene objects and managers end at different times.
 */
#include "events/pvp/round/PvpGameScreen.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/round/FakeOpponentManager.h"
#include "events/pvp/round/OpponentAnimations.h"
#include "events/pvp/round/OpponentCards.h"
#include "events/pvp/round/OpponentTable.h"
#include "events/pvp/round/PvpCoinsManager.h"
#include "events/pvp/round/PvpCoreFtueManager.h"
#include "events/pvp/round/PvpEndGameManager.h"
#include "events/pvp/round/PvpFinalAnimations.h"
#include "events/pvp/round/PvpHudWidgets.h"
#include "events/pvp/round/PvpModeManager.h"
#include "events/pvp/round/PvpRoundStart.h"
#include "events/pvp/round/PvpScoreManager.h"
#include "events/pvp/round/PvpTimer.h"
#include "game/balance/AddCardsConfig.h"
#include "game/balance/PvpPredictionResultGameBalanceManager.h"
#include "game/mechanics/MechanicModels.h"
#include "game/table/CardStorage.h"
#include "game/table/FieldScale.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/LevelModel.h"
#include "game/table/OpenDeckManager.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"
#include "resources/GameConfigsFactory.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/boosters/BoostersGameplayManager.h"
#include "round/endround/RadevoStreakManager.h"
#include "round/endround/RoundHudView.h"
#include "round/table/CardView.h"
#include "round/tutorial/RoundLearning.h"
#include "tutorial/TutorialEvents.h"
#include "ui/backgrounds/GameBackgrounds.h"
#include "ui/framework/DialogShadow.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAnimationCreators.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kPvpGameScreenArea = "PvpGameScreen";
namespace FT = FrameworkTemplates;
using Platform::UiBuild::Place;
using Platform::UiBuild::Ui;

// The opponent's panel on the round's camera: right of the players' plates, over the top of the
// player's field and under the HUD's top rows (world units; the right edge follows the screen).
constexpr float kPanelLeft = 0.3f, kPanelRightMargin = 0.12f, kPanelBottom = 1.25f, kPanelTop = 3.28f;
// The panel's inner margin and the gap between the field and its open deck (layout units).
constexpr float kPanelPadding = 0.5f, kLandingGap = 0.4f;

std::string PvpGameScreenText(const char* key) { return Corvanta::Core::Utils::CStringUtils::Localize(key); }

// ---- the status pop-up over the field ----

// Shows its text for a moment over its layer; a second one while one shows is dropped.
class PvpPopUp : public BaseAnimation {
 public:
  // Also the time for which the layer turns further pop-ups away, since the object stays under it
  // that long.
  static constexpr float kSeconds = 1.6f;
  explicit PvpPopUp(PvpPopUpData data) : _data(std::move(data)) {}
  std::string_view ClassName() const override { return "PvpPopUp"; }
  void OnInitialStart() override {
    Platform::SceneObject* layer = _data.Layer.get();
    // The object's name is the guard: a child called "PvpPopUp" means one is still showing. The
    // refused pop-up completes at once, as do one without text and one without a layer, so whoever
    // waits for this animation is not held up.
    if (!layer || _data.Text.empty() || layer->Find("PvpPopUp")) {
      OnCompleted();
      return;
    }
    auto object = Platform::SceneObject::Create("PvpPopUp", layer);
    // Takes x and y from the data but fixes z at -1, whatever depth the given position has.
    object->transform().SetPosition(Platform::Vector3(_data.Position.x, _data.Position.y, -1.0f));
    auto plate = Platform::SceneObject::Create("Plate", object.get());
    auto* sprite = plate->AddComponent<Platform::SpriteRenderer>();
    sprite->SetShape(Platform::SpriteShape::RoundedRectangle);
    sprite->SetSize({3.6f, 0.55f});
    sprite->SetCornerRadius(0.2f);
    sprite->SetColor(_data.Ahead ? Platform::Color{0.10f, 0.35f, 0.75f, 0.92f} : Platform::Color{0.72f, 0.12f, 0.15f, 0.92f});
    auto text = Platform::SceneObject::Create("Text", object.get());
    text->transform().SetLocalPosition({0, 0, -0.05f});
    auto* label = text->AddComponent<Platform::TextLabel>();
    label->SetText(_data.Text);
    label->SetFontSize(0.26f);
    label->SetSize({3.4f, 0.5f});
    label->SetShrinkToFit(true);
    label->SetBold(true);
    label->SetColor({1, 1, 1, 1});
    label->SetAlignment(Platform::TextAlign::MiddleCenter);
    // Keeps a handle rather than a pointer, as the object belongs to the scene; Finish and
    // DoDestroy both check it before destroying.
    shown_ = object->handle();
    // A weak pointer, because the tween is a member of this animation: a strong one in its
    // callback would make the animation keep itself alive.
    std::weak_ptr<BaseAnimation> self = weak_from_this();
    hold_ = Platform::Tweens::Delay(kSeconds);
    hold_.OnComplete([self] {
      if (auto a = std::static_pointer_cast<PvpPopUp>(self.lock())) a->Finish();
    });
    hold_.Play();
  }

 protected:
  void DoDestroy() override {
    // The delay goes first, so that Finish does not run later on an animation already torn down.
    hold_.Kill();
    if (auto* o = shown_.get()) Platform::SceneObject::Destroy(o);
    BaseAnimation::DoDestroy();
  }

 private:
  // Reached from the delay alone, after the full 1.6 seconds; an early teardown goes through
  // DoDestroy and does not report completion here.
  void Finish() {
    if (auto* o = shown_.get()) Platform::SceneObject::Destroy(o);
    OnCompleted();
  }
  PvpPopUpData _data;
  Platform::Handle<Platform::SceneObject> shown_;
  Platform::Tween hold_;
};

// Registered by a static initialiser, so an action of this type finds its maker without this unit
// being called. A null action, or one that carries no pop-up data, yields no animation.
const FXAnimationCreatorRegistrar kPopUp(PvpPopUpTypes::PVP_POP_UP, [](const BaseAction::ActionPtr& action) -> AnimationPtr {
  const auto* data = action ? action->DataAs<PvpPopUpData>() : nullptr;
  if (!data) return nullptr;
  return std::make_shared<PvpPopUp>(*data);
});

// ---- the opponent's table on screen ----

// Shows the opponent's open card where its drops land: a drawn card or a wild card has no step of
// its own, so the top of the open deck is brought there, face up, once a frame.
class OpponentTableView : public Platform::Component {
 public:
  std::string ClassName() const override { return "OpponentTableView"; }
  // Empty until PrepareGame fills it, because the opponent's cards do not exist before the mode
  // manager is prepared. The view does not keep the cards alive.
  std::weak_ptr<CardStorage> storage;
  std::weak_ptr<Layers> table;
  Platform::Handle<Platform::TextLabel> deckCount;
  // Raised by one for each card this view puts down, so a newer card is drawn over the older ones.
  // The first gets kOpenDeckOrder + 5001.
  int32_t order = OpponentFieldManager::kOpenDeckOrder + 5000;
  float landingY = OpponentFieldManager::kDefaultLandingY;

 protected:
  void LateUpdate() override {
    auto cards = storage.lock();
    auto layers = table.lock();
    // Frames before PrepareGame and after the cards are gone end here.
    if (!cards || !layers || !layers->overlay || cards->IsDestroyed()) return;
    if (auto* label = deckCount.get()) label->SetText(std::to_string(cards->CountCards(TypesOfCardPlaces::DECK)));
    // The open card shows once the field has been laid out.
    if (!laidOut_) {
      // One present but inactive field card is enough to keep waiting, and the open cards are
      // hidden again in each such frame. An empty field counts as laid out.
      bool waiting = false;
      for (const auto& card : cards->GetCards(TypesOfCardPlaces::FIELD))
        if (BaseCard::IsPresent(card) && !card->IsActive()) waiting = true;
      if (waiting) {
        for (const auto& card : cards->GetCards(TypesOfCardPlaces::OPEN_DECK))
          if (BaseCard::IsPresent(card)) card->Hide();
        return;
      }
      // A one-way switch: a field card that goes inactive later in the game does not hide the open
      // card again.
      laidOut_ = true;
    }
    CardPtr top;
    // The work below is done once per change of the top card. If the remembered card has been
    // freed, the weak pointer gives null, which cannot equal a present card, so the new top is
    // still handled.
    if (!cards->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) || !BaseCard::IsPresent(top) || top == shown_.lock()) return;
    // A dropped card flies there itself.
    if (top->Parent() != layers->overlay) {
      // Attached before it is placed, because the position that follows is in the overlay's own
      // units.
      layers->overlay->Attach(top);
      top->SetLocalPosition(Platform::Vector3(0, landingY, 0));
      top->SetRotationZ(0);
      top->SetOrderIndex(++order);
      top->Show();
      top->Open();
    }
    shown_ = top;
  }

 private:
  std::weak_ptr<BaseCard> shown_;
  bool laidOut_ = false;
};

}  // namespace

// ---- the duel's HUD ----

class PvpHudView : public Platform::Component, public IPvpScoreViews {
 public:
  std::string ClassName() const override { return "PvpHudView"; }
  // The widgets belong to the scene; these handles are filled by BuildDuelHud and checked at each
  // use below, so a clip or score that comes without its widget is ignored.
  Platform::Handle<Platform::TextLabel> playerName, playerScore, opponentName, opponentScore, timerText, countdown;
  Platform::Handle<Platform::Image> playerPlate, opponentPlate;
  Platform::Handle<Platform::SceneObject> timerRoot, scores;
  // Starts true to agree with the Colour(true) call that ends the HUD's set-up: at nil all, the
  // player's plate is the lit one.
  bool playerLeads = true;
  // The number of card entries in the level, used for both sides. It must be set before the plates
  // are made, as their first text contains it: with 40 cards they open at "0 / 40".
  int32_t maxScore = 0;

  // Changes the text alone, for example to "12 / 40"; the pop that goes with it arrives separately
  // through ScoreClip.
  void ShowScore(bool player, int32_t score) override {
    if (auto* label = (player ? playerScore : opponentScore).get())
      label->SetText(std::to_string(score) + " / " + std::to_string(maxScore));
  }
  void ShowLeader(bool playerAhead) override {
    Colour(playerAhead);
    // The glow manager answers through its play callback, which BuildDuelHud binds to Pulse. The
    // colours are already right by the time a pulse starts.
    glow.Ahead(playerAhead);
  }
  // The plates' colours: the leader's glows, the other's is plain.
  void Colour(bool playerAhead) {
    playerLeads = playerAhead;
    const Platform::Color lit{1.0f, 0.86f, 0.35f, 1}, plain{0.96f, 0.93f, 0.85f, 0.9f};
    if (auto* p = playerPlate.get()) p->SetColor(playerAhead ? lit : plain);
    if (auto* p = opponentPlate.get()) p->SetColor(playerAhead ? plain : lit);
  }
  // The glow's clips as pulses of the leader's plate: a big one when the lead first changes hands,
  // a small one each later time.
  void Pulse(const std::string& clip) {
    // The clip's name settles two things, whose plate moves and how strongly. A name that matches
    // none of the four falls to the opponent's plate with the small pulse.
    const bool player = clip == LeaderGlowManager::PlayerAhead || clip == LeaderGlowManager::PlayerBecomeLeader;
    const bool first = clip == LeaderGlowManager::PlayerBecomeLeader || clip == LeaderGlowManager::OpponentBecomeLeader;
    Platform::Image* plate = (player ? playerPlate : opponentPlate).get();
    if (!plate) return;
    Platform::SceneObject& o = plate->gameObject();
    // A pulse cut off halfway would leave the plate enlarged, and the next one would swing back to
    // that size instead of to 1. So the old tween is killed and the scale put back first.
    Platform::TweenSettings::KillTweensOf(o);
    o.transform().SetLocalScale(Platform::Vector3(1, 1, 1));
    // Two yoyo loops are one trip out and back: 1 to 1.08 to 1 in 0.4 seconds for the big pulse, 1
    // to 1.04 to 1 in 0.24 for the small one. The target is set so that the kill above can find
    // the tween.
    Platform::Tweens::Scale(o, first ? 1.08f : 1.04f, first ? 0.2f : 0.12f)
        .SetLoops(2, Platform::LoopType::Yoyo)
        .SetTarget(o.handle())
        .Play();
  }
  // The score animator's clips on a side's score: a small pop as it counts, a bigger one in the
  // leader's gold as it takes the lead.
  void ScoreClip(bool player, const std::string& clip) {
    Platform::TextLabel* label = (player ? playerScore : opponentScore).get();
    if (!label) return;
    Platform::SceneObject& o = label->gameObject();
    const Platform::Color ink{0.22f, 0.14f, 0.06f, 1}, gold{0.85f, 0.55f, 0.05f, 1};
    // Stops the scale pop and the colour fade together, since both name this object as their
    // target. Scale and colour are then reset, so a quick run of points does not build up
    // leftovers of half-played clips.
    Platform::TweenSettings::KillTweensOf(o);
    o.transform().SetLocalScale(Platform::Vector3(1, 1, 1));
    label->SetColor(ink);
    // Any clip other than AHEAD_COUNT is treated as an ordinary count.
    const bool ahead = clip == PvPScoreAnimator::AHEAD_COUNT;
    Platform::Tweens::Scale(o, ahead ? 1.3f : 1.12f, ahead ? 0.16f : 0.08f)
        .SetLoops(2, Platform::LoopType::Yoyo)
        .SetTarget(o.handle())
        .Play();
    // The gold fades over 0.6 seconds and so outlasts the pop, which is back at normal size after
    // 0.32.
    if (ahead) {
      label->SetColor(gold);
      Platform::Tweens::Color(*label, ink, 0.6f).SetTarget(o.handle()).Play();
    }
  }
  // The end-game alert's clips: a red frame round the end timer that grows in and pulses, and
  // shrinks away.
  void AlertClip(const std::string& clip) {
    Platform::SceneObject* o = alert.get();
    if (!o) return;
    // Ends the endless pulse, and also a shrink that has not finished. Otherwise the end of that
    // shrink would switch off an alert that has just appeared again.
    Platform::TweenSettings::KillTweensOf(*o);
    // Grows from 0.8 to full size in 0.2 seconds, then swings between 1 and 1.05 until another
    // clip arrives. The object is switched on first because it rests inactive.
    if (clip == PvpEndGameAlertAnimator::kAppear) {
      o->SetActive(true);
      o->transform().SetLocalScale(Platform::Vector3(0.8f, 0.8f, 1));
      Platform::Tweens::Scale(*o, 1.0f, 0.2f)
          .SetTarget(o->handle())
          .OnComplete([h = o->handle()] {
            // The pulse is started from the end of the growth, when the frame may already be gone,
            // so the handle is looked up again.
            if (auto* a = h.get())
              Platform::Tweens::Scale(*a, 1.05f, 0.4f).SetLoops(-1, Platform::LoopType::Yoyo).SetTarget(h).Play();
          })
          .Play();
    } else if (clip == PvpEndGameAlertAnimator::kDisappear) {
      Platform::Tweens::Scale(*o, 0.8f, 0.15f)
          .SetTarget(o->handle())
          .OnComplete([h = o->handle()] {
            // Switched off after the shrink rather than before it, or the shrinking would not be
            // seen.
            if (auto* a = h.get()) a->SetActive(false);
          })
          .Play();
    }
  }
  LeaderGlowManager glow;
  // Lives inside this component while the score manager holds its bare address. Destroy therefore
  // clears that address before the round, and this view with it, is taken down.
  PvPScoreAnimator scoreAnimator;
  Platform::Handle<Platform::SceneObject> alert;
};

// ---- the screen ----

PvpGameScreen::PvpGameScreen() = default;
PvpGameScreen::~PvpGameScreen() = default;

// The wiring callback is moved into the scene's factory, which gives it the new screen once the
// component exists. An empty callback leaves the screen with its default services.
void PvpGameScreen::RegisterScene(Platform::SceneManager& scenes, std::function<void(PvpGameScreen&)> wire) {
  scenes.Register(kSceneName, [wire = std::move(wire)](Platform::Scene&) {
    auto object = Platform::SceneObject::Create("PvpGameScreen");
    auto* screen = object->AddComponent<PvpGameScreen>();
    if (wire) wire(*screen);
  });
}

// Null in a plain round, before the opponent's table is built and after a reset, so callers have
// to check it.
CardViewLayer* PvpGameScreen::opponentViewLayer() const {
  return opponentObject_ ? opponentObject_->GetComponent<CardViewLayer>() : nullptr;
}

// In a plain round the end-game manager is of the base kind, and the cast gives null.
PvpEndGameManager* PvpGameScreen::pvpEndGameManager() const { return dynamic_cast<PvpEndGameManager*>(endGameManager().get()); }

PvpHudView* PvpGameScreen::duelHud() const { return hudObject_ ? hudObject_->GetComponent<PvpHudView>() : nullptr; }

// Gives both plates or neither, so a caller needs to check one of the two.
std::pair<Platform::SceneObject*, Platform::SceneObject*> PvpGameScreen::HudPlates() const {
  PvpHudView* hud = duelHud();
  Platform::Image* player = hud ? hud->playerPlate.get() : nullptr;
  Platform::Image* opponent = hud ? hud->opponentPlate.get() : nullptr;
  if (!player || !opponent) return {nullptr, nullptr};
  return {&player->gameObject(), &opponent->gameObject()};
}

// Reads the label itself, not the score manager, so it reports what is on screen. Without a HUD
// the answer is an empty string.
std::string PvpGameScreen::ShownScore(bool player) const {
  const PvpHudView* view = duelHud();
  const Platform::TextLabel* label = view ? (player ? view->playerScore : view->opponentScore).get() : nullptr;
  return label ? label->text() : std::string();
}

// The pointer leads into the HUD's component and is good for as long as that HUD exists.
const PvPScoreAnimator* PvpGameScreen::scoreAnimator() const {
  const PvpHudView* view = duelHud();
  return view ? &view->scoreAnimator : nullptr;
}

bool PvpGameScreen::ShownEndGameAlert() const {
  const PvpHudView* view = duelHud();
  const Platform::SceneObject* alert = view ? view->alert.get() : nullptr;
  // The alert sits under the timer, so a hidden timer makes this false even while the alert's own
  // flag is on.
  return alert && alert->activeInHierarchy();
}

bool PvpGameScreen::ShownPlayerLeads() const {
  const PvpHudView* view = duelHud();
  return view && view->playerLeads;
}

// Gives nothing for a card that has no object on the opponent's layer, and in a plain round, where
// there is no such layer.
std::optional<Platform::Vector2> PvpGameScreen::OpponentScreenPointOf(const BaseCard& card) const {
  CardViewLayer* views = opponentViewLayer();
  Platform::SceneObject* object = views ? views->ObjectOf(card) : nullptr;
  if (!object) return std::nullopt;
  const Platform::Camera* camera = services_.camera ? services_.camera : Platform::Camera::main();
  const Platform::Vector3 world = object->transform().position();
  // With no camera to convert by, the world position is returned unchanged, so the result is then
  // not in screen units.
  if (!camera) return Platform::Vector2(world.x, world.y);
  const Platform::Vector3 screen = camera->WorldToScreenPoint(world);
  return Platform::Vector2(screen.x, screen.y);
}

// Works from its arguments and changes nothing. It boxes the field in layout units, stretches the
// box to take in the card landing below, adds a margin, and then finds the scale and origin that
// centre the result in the panel. The returned centre and size stay in layout units, while the
// origin is in the units of the panel.
PvpGameScreen::OpponentPlacement PvpGameScreen::PlaceOpponentTable(const LevelModel* level, float fieldScale,
                                                                   Platform::Vector2 panelCentre, Platform::Vector2 panelSize) {
  const float halfW = CardViewLayer::kCardWidth * 0.5f, halfH = CardViewLayer::kCardHeight * 0.5f;
  // Starts as one card's box round the origin, so a missing level still has a size that can be
  // divided by.
  float left = -halfW, right = halfW, bottom = -halfH, top = halfH;
  bool moving = false;
  if (level) {
    for (const auto& m : level->mechanics)
      if (m && m->MechanicsType() == Mechanics::VERTICAL_MOVING_PATTERN) moving = true;
    bool any = false;
    for (const auto& card : level->cards) {
      if (!card) continue;
      // A moving pattern shows the cards up to its far edge; the rest scroll in later.
      const float y = moving ? std::min(card->y, OpponentFieldManager::kRightBorder) : card->y;
      // The first real card replaces the starting box. Without this, a field lying wholly to one
      // side would be measured as if it reached back to the origin.
      if (!any) left = right = card->x, bottom = top = y;
      left = std::min(left, card->x), right = std::max(right, card->x);
      bottom = std::min(bottom, y), top = std::max(top, y);
      any = true;
    }
    // The positions gathered so far are card centres, so half a card is added all round to reach
    // the outer edges.
    left -= halfW, right += halfW, bottom -= halfH, top += halfH;
  }
  OpponentPlacement p;
  // The drops land centred under the field, a card's height and a gap below it.
  p.landingY = std::min(OpponentFieldManager::kDefaultLandingY, bottom - kLandingGap - halfH);
  // The lower edge of a landed card is the lowest thing the panel has to hold. The landing height
  // is the default or the height the field calls for, whichever is lower, so a shallow field
  // leaves a gap wider than kLandingGap.
  const float low = p.landingY - halfH;
  // Drops land centred on x = 0. A field standing entirely off to one side would otherwise leave
  // the landed card partly outside the panel.
  left = std::min(left, -halfW), right = std::max(right, halfW);
  p.centre = {(left + right) * 0.5f, (low + top) * 0.5f};
  p.size = {right - left + 2 * kPanelPadding, top - low + 2 * kPanelPadding};
  // The fit is divided by this scale, so zero or a negative one counts as 1.
  const float unit = fieldScale > 0 ? fieldScale : 1.0f;
  // The tighter direction decides, and the field's scale is divided out because it is applied
  // again on top. Content 10 by 8 in a panel 2.5 by 2 at field scale 0.5 gives min(0.25, 0.25) /
  // 0.5 = 0.5.
  const float fit = std::min(panelSize.x / p.size.x, panelSize.y / p.size.y) / unit;
  // The upper limit stops a field of few cards from being blown up to fill the panel. The lower
  // one wins in a very small panel, where the table may then be larger than its frame.
  p.scale = std::max(0.05f, std::min(kOpponentMaxScale, fit));
  const float s = unit * p.scale;
  // Puts the content's centre on the panel's centre. With s = 0.25 and content centred at (4, -2),
  // the origin lies 1 to the left of the panel's centre and 0.5 above it.
  p.origin = Platform::Vector3(panelCentre.x - p.centre.x * s, panelCentre.y - p.centre.y * s, 0);
  return p;
}

void PvpGameScreen::BuildOpponentTable() {
  // The panel beside the top of the player's field, by the round's camera.
  const Platform::Camera* camera = services_.camera ? services_.camera : Platform::Camera::main();
  // Without a usable camera, a portrait 9:16 view of half height 5.4 is assumed, which makes the
  // half width 3.0375.
  const float halfHeight = camera && camera->orthographicSize() > 0 ? camera->orthographicSize() : 5.4f;
  const float halfWidth = halfHeight * (camera && camera->aspect() > 0 ? camera->aspect() : 9.0f / 16.0f);
  // The maximum keeps the panel at least one unit wide on a narrow screen. With the fallback view
  // the right edge is 3.0375 - 0.12 = 2.9175, so the panel is 2.6175 wide and 2.03 high.
  const float right = std::max(kPanelLeft + 1.0f, halfWidth - kPanelRightMargin);
  const Platform::Vector2 panelCentre{(kPanelLeft + right) * 0.5f, (kPanelBottom + kPanelTop) * 0.5f};
  const Platform::Vector2 panelSize{right - kPanelLeft, kPanelTop - kPanelBottom};
  placement_ = PlaceOpponentTable(gameSessionModel_ ? gameSessionModel_->LevelModel.get() : nullptr, FieldScale::SCALE_FACTOR,
                                  panelCentre, panelSize);
  // Two scales are in use from here. The containers take this full one, as their origin is given
  // in world units; the table's object takes placement_.scale alone, since its parent already
  // brings the field's scale.
  const float scale = FieldScale::SCALE_FACTOR * placement_.scale;

  // The opponent's containers: its field, deck and cloud at the small field's place, an overlay
  // over them (where dropped cards fly and rest), all at the small field's scale.
  opponentTable_ = std::make_shared<Layers>();
  const std::vector<CardContainer*> containers = {opponentTable_->field.get(), opponentTable_->deck.get(),
                                                  opponentTable_->cloud.get(), opponentTable_->overlay.get(),
                                                  opponentTable_->openDeck.get()};
  for (CardContainer* c : containers) {
    if (!c) continue;
    c->origin = placement_.origin;
    c->scale = scale;
  }
  // The table's object is under the screen's, which the round scales by the field's scale: its local
  // units are the small field's layout units.
  opponentObject_ = Platform::SceneObject::Create("OpponentTable", &gameObject());
  opponentObject_->transform().SetLocalScale(Platform::Vector3(placement_.scale, placement_.scale, placement_.scale));
  auto* views = opponentObject_->AddComponent<CardViewLayer>();
  // Gives the opponent's cards their own back design and a red body, so they are told apart from
  // the player's. Without the factory the layer keeps its default look.
  if (pvp_.opponentCards) {
    CardLookStyle style = views->lookStyle();
    style.backDesign = pvp_.opponentCards->ShirtDesign();
    style.backBody = {0.62f, 0.16f, 0.18f, 1};
    views->SetLookStyle(style);
  }
  // The same origin expressed in the table object's own units. A world x of 1.2 at full scale 0.3
  // becomes 4, which the two scales above turn back into 1.2.
  const Platform::Vector3 originLocal(placement_.origin.x / scale, placement_.origin.y / scale, 0);
  // Takes centre and size in layout units, like those the placement gives. The sorting orders
  // passed are negative, with the frame's below the back's, so the back covers all but the frame's
  // rim.
  auto rectangle = [&](const char* name, Platform::Vector2 centre, Platform::Vector2 size, Platform::Color colour, int order) {
    auto object = Platform::SceneObject::Create(name, opponentObject_.get());
    object->transform().SetLocalPosition(Platform::Vector3(originLocal.x + centre.x, originLocal.y + centre.y, 0.5f));
    auto* picture = object->AddComponent<Platform::SpriteRenderer>();
    picture->SetShape(Platform::SpriteShape::RoundedRectangle);
    picture->SetSize(size);
    picture->SetCornerRadius(0.8f);
    picture->SetColor(colour);
    picture->SetSortingOrder(order);
    return object;
  };
  // The panel's frame, and the picture behind the small field (which a moving pattern scrolls).
  rectangle("Frame", placement_.centre, {placement_.size.x + 0.5f, placement_.size.y + 0.5f}, {0.96f, 0.93f, 0.85f, 0.9f}, -220);
  // Kept in a variable because the field manager needs its handle; the frame is looked up by name
  // later.
  auto back = rectangle("Back", placement_.centre, placement_.size, {0.08f, 0.28f, 0.16f, 0.85f}, -200);
  for (CardContainer* c : containers)
    if (c) views->ContainerObject(*c);
  opponentField_ = std::make_shared<OpponentFieldManager>(opponentTable_);
  opponentField_->Back = back->handle();
  opponentField_->LandingY = placement_.landingY;
  auto* tableView = opponentObject_->AddComponent<OpponentTableView>();
  tableView->table = opponentTable_;
  // The same height goes to the field manager and to this view, so a card that flies down and one
  // that is simply placed come to rest at the same spot.
  tableView->landingY = placement_.landingY;

  // The first-time lesson's stand-in for the opponent's table: a panel with a silhouette and a
  // question mark where the table comes later (shown only during the lesson).
  ftueAvatarObject_ = Platform::SceneObject::Create("FtueOpponentAvatar", &gameObject());
  // In world units at the panel's place, under the screen's object that the round scales.
  const float unit = FieldScale::SCALE_FACTOR > 0 ? FieldScale::SCALE_FACTOR : 1.0f;
  // Dividing by the field's scale cancels the one the parent applies. At scale 0.5 a panel centre
  // of x = 1.6 is stored as 3.2 and shows at 1.6, and the object's scale of 2 comes out as 1.
  ftueAvatarObject_->transform().SetLocalPosition(Platform::Vector3(panelCentre.x / unit, panelCentre.y / unit, 0.4f));
  ftueAvatarObject_->transform().SetLocalScale(Platform::Vector3(1 / unit, 1 / unit, 1 / unit));
  auto sprite = [&](const char* name, Platform::SpriteShape shape, Platform::Vector2 size, Platform::Vector2 at,
                    Platform::Color colour, int order) {
    auto object = Platform::SceneObject::Create(name, ftueAvatarObject_.get());
    object->transform().SetLocalPosition(Platform::Vector3(at.x, at.y, 0));
    auto* picture = object->AddComponent<Platform::SpriteRenderer>();
    picture->SetShape(shape);
    picture->SetSize(size);
    if (shape == Platform::SpriteShape::RoundedRectangle) picture->SetCornerRadius(0.2f);
    picture->SetColor(colour);
    picture->SetSortingOrder(order);
  };
  // The figure's parts are fractions of this height, so it keeps its proportions on any screen.
  // The question mark uses the head's offset of 0.14 and so sits in the middle of it.
  const float h = panelSize.y * 0.9f;
  sprite("Frame", Platform::SpriteShape::RoundedRectangle, {panelSize.x * 0.95f, h}, {0, 0}, {0.96f, 0.93f, 0.85f, 0.9f}, -220);
  sprite("Back", Platform::SpriteShape::RoundedRectangle, {panelSize.x * 0.9f, h * 0.92f}, {0, 0}, {0.20f, 0.22f, 0.30f, 0.9f},
         -210);
  sprite("Head", Platform::SpriteShape::Ellipse, {h * 0.34f, h * 0.34f}, {0, h * 0.14f}, {0.55f, 0.58f, 0.66f, 1}, -200);
  sprite("Body", Platform::SpriteShape::Ellipse, {h * 0.62f, h * 0.36f}, {0, -h * 0.22f}, {0.55f, 0.58f, 0.66f, 1}, -200);
  auto mark = Platform::SceneObject::Create("Mark", ftueAvatarObject_.get());
  mark->transform().SetLocalPosition(Platform::Vector3(0, h * 0.14f, -0.05f));
  auto* label = mark->AddComponent<Platform::TextLabel>();
  label->SetText("?");
  label->SetFontSize(h * 0.24f);
  label->SetSize({h * 0.34f, h * 0.34f});
  label->SetBold(true);
  label->SetColor({1, 1, 1, 1});
  label->SetAlignment(Platform::TextAlign::MiddleCenter);
  // Hidden from the start; the mode manager receives its handle in PrepareGame.
  ftueAvatarObject_->SetActive(false);
}

void PvpGameScreen::ManagersDependencyInjection() {
  // Decided before anything else, since the overrides of this class choose their managers by this
  // flag.
  duel_ = gameSessionModel_ && gameSessionModel_->GameType == GameType::PvP;
  if (!duel_) {
    RadevoGameScreen::ManagersDependencyInjection();
    return;
  }
  duels_ = pvp_.duels ? pvp_.duels() : nullptr;
  // Logged, but the set-up goes on: the later uses of duels_ in this class check it for null.
  if (!duels_) Platform::Log::Error(kPvpGameScreenArea, "no running duel event: the duel has no opponent");
  // Made ahead of the base call because the hooks below pass them on: the end-game manager takes
  // _pvpManager and duels_, and the start animation takes _pvpManager. Hooks run before this point
  // would receive null.
  _pvpManager = std::make_shared<PvpModeManager>();
  scoreManager_ = std::make_shared<PvpScoreManager>();
  timer_ = std::make_shared<PvpTimer>();
  connectionChecker_ = std::make_shared<PvpConnectionChecker>();
  BuildOpponentTable();
  RadevoGameScreen::ManagersDependencyInjection();
  // Has to follow the creation of scoreManager_ and timer_, as it ties its widgets to both without
  // checking them.
  BuildDuelHud();
  _pvpManager->OpponentFieldManager_ = opponentField_;
  _pvpManager->_scoreManager = scoreManager_;
  _pvpManager->_timer = timer_;
  _pvpManager->_pvpConnectionChecker = connectionChecker_;
  PvpModeServices s;
  s.duels = duels_;
  // The factory is wrapped with the opponent's card layer, so the opponent's cards get their
  // objects there and not on the player's table. The handle lets the factory outlast the layer.
  if (opponentViewLayer())
    s.opponentCards =
        std::make_shared<SceneCardsFactory>(pvp_.opponentCards, Platform::SceneObject::HandleOf(opponentViewLayer()));
  else
    s.opponentCards = pvp_.opponentCards;
  s.routineManager = routineManager();
  if (configs()) s.addCards = configs()->GetConfig<AddCardsConfigsContainer>();
  s.deal = services_.deal;
  s.connection = pvp_.connection;
  if (pvp_.player) s.player = pvp_.player();
  s.random = pvp_.random;
  _pvpManager->SetServices(std::move(s));
  scoreManager_->routines = HostOf(routineManager());
  // An empty handle stands for a missing overlay. The timer is given the same layer and anchor
  // further down, so its pop-ups and the score's appear in one place.
  scoreManager_->_popupLayer = topOverlay() ? topOverlay()->handle() : Platform::Handle<Platform::SceneObject>();
  scoreManager_->_popupAnchor = Platform::Vector3(0, 1.2f, 0);
  timer_->routines = HostOf(routineManager());
  timer_->actionManager = actionManager_;
  timer_->_popupLayer = scoreManager_->_popupLayer;
  timer_->_popupAnchor = scoreManager_->_popupAnchor;
  // Without a running event or its config the timer keeps its own default. PrepareGame later
  // copies the value from the timer to the alert, so this is where both get it.
  if (duels_ && duels_->Config()) timer_->alertSeconds = duels_->Config()->AlertEndGameTimerSeconds;
}

void PvpGameScreen::BuildDuelHud() {
  hudObject_ = Ui(&gameObject(), kUIAssetName);
  // Under the round's HUD (order 0), whose overlay holds the tips: a tip's veil dims the duel's
  // plates like the rest of the screen.
  auto* canvas = FT::MakeCanvas(*hudObject_, "UI", -1);
  // The canvas is tied to the UI camera, and moved to that camera's layer, when there is one.
  // Otherwise it stays in the mode it was made with.
  if (canvas && UiServices::mainCamera.get()) {
    canvas->SetRenderMode(Platform::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(UiServices::mainCamera.get());
    hudObject_->SetLayer(DialogShadow::kLayerUI);
  }
  auto* view = hudObject_->AddComponent<PvpHudView>();
  // Set before the plates are built, because their text reads it. With no level it is 0 and the
  // plates show "0 / 0".
  view->maxScore =
      gameSessionModel_ && gameSessionModel_->LevelModel ? static_cast<int32_t>(gameSessionModel_->LevelModel->cards.size()) : 0;
  const Platform::Color ink{0.22f, 0.14f, 0.06f, 1};
  const Platform::Vector2 topLeft{0, 1};
  // Builds one side's plate and hands its image and labels back through the three handle
  // references, so the same code serves both sides.
  auto plate = [&](const char* name, float y, Platform::Handle<Platform::Image>& image,
                   Platform::Handle<Platform::TextLabel>& who, Platform::Handle<Platform::TextLabel>& score,
                   const std::string& shownName) {
    auto root = Ui(hudObject_.get(), name);
    Place(*root, topLeft, 300, y, 520, 76);
    image = Platform::SceneObject::HandleOf(FT::Shape(*root, {0.96f, 0.93f, 0.85f, 0.9f}, 24, false));
    auto nameObject = Ui(root.get(), "Name");
    Place(*nameObject, {0, 0.5f}, 150, 0, 280, 70);
    who = Platform::SceneObject::HandleOf(FT::Label(*nameObject, shownName, 36, ink, true));
    auto scoreObject = Ui(root.get(), "Score");
    Place(*scoreObject, {1, 0.5f}, -110, 0, 200, 70);
    score = Platform::SceneObject::HandleOf(FT::Label(*scoreObject, "0 / " + std::to_string(view->maxScore), 38, ink, true));
  };
  plate("Player", -420, view->playerPlate, view->playerName, view->playerScore, PvpGameScreenText("pvp_hud_you"));
  // The opponent's name is not known yet; PrepareGame writes it once the mode manager has chosen
  // the opponent.
  plate("Opponent", -506, view->opponentPlate, view->opponentName, view->opponentScore, std::string());
  // The first-time lesson points at the two scores together: a frame over both plates.
  auto both = Ui(hudObject_.get(), "Scores");
  // Covers both plates exactly. Their centres at -420 and -506 have -463 midway, and the height is
  // the 86 between them plus one plate's 76, which makes 162. Moving a plate means working these
  // out again.
  Place(*both, topLeft, 300, -463, 520, 162);
  view->scores = both->handle();
  // The end timer under the two, shown while it runs.
  auto timerRoot = Ui(hudObject_.get(), "Timer");
  Place(*timerRoot, topLeft, 300, -600, 520, 90);
  FT::Shape(*timerRoot, {1, 1, 1, 0.85f}, 24, false);
  auto what = Ui(timerRoot.get(), "Text");
  Place(*what, {0, 0.5f}, 190, 0, 370, 84);
  auto* whatLabel = FT::Label(*what, "", 26, ink, false);
  auto count = Ui(timerRoot.get(), "Countdown");
  Place(*count, {1, 0.5f}, -70, 0, 130, 84);
  auto* countLabel = FT::Label(*count, "00:00", 40, {0, 0, 1, 1}, true);
  // The end-game alert: a red frame round the timer, shown when few seconds are left.
  auto alert = Ui(timerRoot.get(), "EndGameAlert");
  Place(*alert, {0.5f, 0.5f}, 0, 0, 540, 108);
  // The fill is fully transparent and the outline alone is seen, so the countdown stays readable
  // inside the frame.
  FT::Shape(*alert, {0.85f, 0.1f, 0.12f, 0.0f}, 30, false)->SetOutline(6, {0.85f, 0.1f, 0.12f, 1});
  alert->SetActive(false);
  view->alert = alert->handle();
  view->timerRoot = timerRoot->handle();
  view->timerText = Platform::SceneObject::HandleOf(whatLabel);
  view->countdown = Platform::SceneObject::HandleOf(countLabel);
  // Hidden until the timer runs, and the alert, being a child, is hidden with it.
  timerRoot->SetActive(false);
  timer_->root = view->timerRoot;
  timer_->_timerText = view->timerText;
  timer_->_timer->text = view->countdown;
  // Swells the whole timer plate, not just the digits, and goes on without end. The target is set
  // so the tween can be found and stopped by its object.
  timer_->_blinkAnimation = [countdown = view->timerRoot] {
    if (auto* o = countdown.get())
      Platform::Tweens::Scale(*o, 1.12f, 0.25f).SetLoops(-1, Platform::LoopType::Yoyo).SetTarget(countdown).Play();
  };
  scoreManager_->views = view;
  scoreManager_->_scoreAnimator = &view->scoreAnimator;
  // The list of names in the middle is ignored: ScoreClip needs just the side and the clip. The
  // handle makes a clip that arrives after the HUD has gone harmless to skip.
  view->scoreAnimator.play = [handle = Platform::SceneObject::HandleOf(view)](bool player, const std::vector<std::string>&,
                                                                              const std::string& clip) {
    if (PvpHudView* v = handle.get()) v->ScoreClip(player, clip);
  };
  endGameAlert_ = std::make_shared<PvpEndGameAlertAnimator>();
  // The alert watches the very countdown the end timer runs, so the two cannot drift apart.
  endGameAlert_->_timer = timer_->_timer;
  endGameAlert_->play = [handle = Platform::SceneObject::HandleOf(view)](const std::string& clip) {
    if (PvpHudView* v = handle.get()) v->AlertClip(clip);
  };
  // Colours the plates directly rather than through ShowLeader, so that setting the HUD up does
  // not count as a change of lead and start a pulse.
  view->Colour(true);
  view->glow.play = [handle = Platform::SceneObject::HandleOf(view)](const std::string& clip) {
    if (PvpHudView* v = handle.get()) v->Pulse(clip);
  };
  // The card meters: how much of its field each side has cleared, beside its plate.
  auto meter = [&](const char* name, float y, Platform::Color colour) {
    auto root = Ui(hudObject_.get(), name);
    // The strip is centred at x = 20 and 16 wide, so it ends at 28, clear of the plate's left edge
    // at 40. The bar inside leaves a rim of 3 on all sides.
    Place(*root, topLeft, 20, y, 16, 70);
    FT::Shape(*root, {0.2f, 0.16f, 0.1f, 0.55f}, 6, false);
    auto bar = Ui(root.get(), "Bar");
    Place(*bar, {0.5f, 0.5f}, 0, 0, 10, 64);
    auto* fill = FT::Shape(*bar, colour, 4, false);
    fill->SetFilled(true);
    fill->SetFillMethod(Platform::FillMethod::Vertical);
    // Starts empty; the cards meter manager gets the bar's handle here and the two card storages
    // in PrepareGame.
    fill->SetFillAmount(0);
    return Platform::SceneObject::HandleOf(fill);
  };
  cardsmeter_ = std::make_shared<CardsmeterManager>();
  cardsmeter_->_player = meter("PlayerCardsmeter", -420, {0.1f, 0.45f, 0.9f, 1});
  cardsmeter_->_opponent = meter("OpponentCardsmeter", -506, {0.85f, 0.15f, 0.18f, 1});
}

void PvpGameScreen::PrepareLiveOpsEvents() {
  // No live-ops event takes part in a duel.
  if (!duel_) RadevoGameScreen::PrepareLiveOpsEvents();
}

std::shared_ptr<ICardCoinsManager> PvpGameScreen::CreateCardCoonsManager() {
  if (!duel_) return RadevoGameScreen::CreateCardCoonsManager();
  // The manager is kept as well as returned, and the kept pointer is dropped in ResetAfterDestroy.
  cardCoins_ =
      PvpCardCoinsManager::Create(gameSessionModel_, cardStorage_, gameSessionModel_ ? gameSessionModel_->LevelModel : nullptr);
  return cardCoins_;
}

CardsAddingStyle PvpGameScreen::GetBonusCardsAddingStyle() const {
  return duel_ ? CardsAddingStyle::End : RadevoGameScreen::GetBonusCardsAddingStyle();
}

std::shared_ptr<RadevoStreakManager> PvpGameScreen::CreateStreakManager(const StreakViews& views) {
  if (!duel_) return RadevoGameScreen::CreateStreakManager(views);
  // A duel's streak goals earn no stars.
  return std::make_shared<RadevoStreakManager>(gameSessionModel_, undoManager_, cardStorage_, coinsManager(), layers_,
                                               actionManager_, views, 0);
}

std::shared_ptr<RadevoCoinsManager> PvpGameScreen::CreateCoinsManager(const RoundEndServices& end, ICurrencySafe* safe) {
  if (!duel_) return RadevoGameScreen::CreateCoinsManager(end, safe);
  // With no level the coins manager is given null prices.
  const LevelModelPtr level = gameSessionModel_ ? gameSessionModel_->LevelModel : nullptr;
  return std::make_shared<PvpCoinsManager>(gameSessionModel_, level ? level->prices : nullptr, undoManager_,
                                           end.accountantManager, end.profile, safe, end.gladePrices, actionManager_);
}

std::shared_ptr<GameBalanceManager> PvpGameScreen::CreateGameBalanceManager() {
  if (!duel_) return RadevoGameScreen::CreateGameBalanceManager();
  std::shared_ptr<AddCardsConfigsContainer> addCards;
  if (configs()) addCards = configs()->GetConfig<AddCardsConfigsContainer>();
  // Falls back to an empty container, so the balance manager is not handed a null config when none
  // is loaded.
  if (!addCards) addCards = std::make_shared<AddCardsConfigsContainer>();
  return std::make_shared<PvpPredictionResultGameBalanceManager>(cardStorage_, unlockedCardManager_, openDeckManager_,
                                                                 undoManager_, gameSessionModel_, std::move(addCards), false,
                                                                 services_.deal);
}

std::shared_ptr<RadevoEndGameManager> PvpGameScreen::CreateEndGameManager(RoundEndServices end) {
  if (!duel_) return RadevoGameScreen::CreateEndGameManager(std::move(end));
  // The services are moved into the manager, so nothing may read `end` after this statement.
  auto manager = std::make_shared<PvpEndGameManager>(gameSessionModel_, cardStorage_, coinsManager(), streakManager(),
                                                     streakAnimationManager(), cardsAnimationManager_, gameBalanceManager_,
                                                     actionManager_, HostOf(routineManager()), std::move(end), _pvpManager,
                                                     duels_, pvp_.connection, pvp_.random);
  // Passes the getter itself, whereas the mode manager is given the value it returned during
  // injection.
  manager->SetPlayerCard(pvp_.player);
  return manager;
}

std::shared_ptr<GUIEndGameManager> PvpGameScreen::CreateEndGameButton() {
  return duel_ ? std::make_shared<GUIPvpEndGameManager>() : RadevoGameScreen::CreateEndGameButton();
}

std::shared_ptr<StartAnimationManager> PvpGameScreen::CreateStartAnimationManager() {
  if (!duel_) return RadevoGameScreen::CreateStartAnimationManager();
  auto start = std::make_shared<PvpStartAnimationManager>(actionManager_, cardStorage_, mechanicsManager_, gameSessionModel_);
  // The first-time lesson plays the countdown itself, once the opponent has caught up.
  std::weak_ptr<PvpModeManager> mode = _pvpManager;
  start->isTutorialRunning = [mode] {
    auto m = mode.lock();
    return m && m->IsTutorial();
  };
  return start;
}

std::shared_ptr<BoostersGameplayManager> PvpGameScreen::CreateBoostersGameplayManager() {
  if (!duel_) return RadevoGameScreen::CreateBoostersGameplayManager();
  // No booster takes part in a duel.
  return std::make_shared<BoostersGameplayManager>(std::vector<BoosterType>{});
}

std::shared_ptr<IAnimationFactory> PvpGameScreen::CreateCardAnimationFactory() {
  // Made in both cases: a plain round uses it as it is, and a duel puts its own factory round it.
  std::shared_ptr<IAnimationFactory> round = RadevoGameScreen::CreateCardAnimationFactory();
  if (!duel_) return round;
  return std::make_shared<PvpCardAnimationFactory>(std::move(round), cardStorage_, layers_, HostOf(routineManager()));
}

std::shared_ptr<BackgroundManager> PvpGameScreen::CreateBackground() {
  // A duel without a background service falls back to the round's own background.
  if (!duel_ || !services_.backgrounds) return RadevoGameScreen::CreateBackground();
  return std::make_shared<PvpBackgroundManager>(services_.backgrounds);
}

std::shared_ptr<IAnimationFactory> PvpGameScreen::CreateFXAnimationFactory() {
  std::shared_ptr<IAnimationFactory> round = RadevoGameScreen::CreateFXAnimationFactory();
  if (!duel_) return round;
  PvpFinaleParts parts;
  if (services_.sceneLockManager) {
    // A handle, as the finale plays much later and the lock manager may be gone by then. If there
    // is none to begin with, the part stays empty.
    auto lock = Platform::SceneObject::HandleOf(services_.sceneLockManager);
    parts.lockTouch = [lock] {
      if (auto* l = lock.get()) l->LockTouch();
    };
  }
  // The HUD is made after the effects queue: the finales ask for it when they play.
  parts.hideUi = [this](const std::string& owner) {
    if (!hud()) return;
    hud()->HideUI(owner);
    // Follows what the HUD reports after the call instead of assuming it went: the UI is locked if
    // the HUD is hidden and unlocked if it is still shown.
    LockUI(!hud()->IsShown());
  };
  parts.hideCardPlate = [this] {
    if (hud()) hud()->HideCardPlate();
  };
  parts.blurBackground = [this] {
    if (BackgroundManager* background = backgroundManager()) background->BlurBackground();
  };
  // The end timer's alert goes; the two scores stay for the result to be read.
  parts.hideDuelHud = [this] {
    if (endGameAlert_) endGameAlert_->Hide();
    // The alert is a child of this root, so it leaves the screen at once even if its shrink of
    // 0.15 seconds is still playing.
    if (PvpHudView* view = duelHud())
      if (auto* timer = view->timerRoot.get()) timer->SetActive(false);
  };
  parts.popUpLayer = [this] { return topOverlay(); };
  // A copy of the list, taken at the moment the finale asks, so later changes to the deck do not
  // disturb whoever goes through it.
  parts.deckCards = [this] { return cardStorage_ ? cardStorage_->CopyCards(TypesOfCardPlaces::DECK) : CardList{}; };
  parts.routines = HostOf(routineManager());
  // The mode manager and the end-game manager are given the same generator, so the duel draws from
  // a single sequence.
  parts.random = pvp_.random;
  return std::make_shared<PvpFXAnimationFactory>(std::move(round), std::move(parts));
}

void PvpGameScreen::InitAnimations() {
  RadevoGameScreen::InitAnimations();
  if (!duel_) return;
  // The opponent has its own animation manager, with a dummy in place of the player's undo
  // manager, so its moves are kept apart from what the player can take back. It needs
  // opponentField_, so injection must have run first.
  pvpAnimationManager_ = std::make_shared<PvPAnimationManager>(
      std::make_shared<DummyUndoManager>(),
      std::make_shared<OpponentCardAnimationFactory>(HostOf(routineManager()), opponentField_));
}

void PvpGameScreen::PrepareGame() {
  RadevoGameScreen::PrepareGame();
  if (!duel_ || !_pvpManager) return;
  std::shared_ptr<PvpEndGameManager> end = std::dynamic_pointer_cast<PvpEndGameManager>(endGameManager());
  // Weak, because the end-game manager was itself given a strong pointer to the mode manager. A
  // strong one in return could keep both alive for good.
  std::weak_ptr<IPvpFinisher> finisher;
  if (end) finisher = std::static_pointer_cast<IPvpFinisher>(end);
  // The first-time lesson's tips go on the HUD's overlay with the round's own; its pause holds the
  // round's tips back while it shows the opponent.
  if (Platform::SceneObject* overlay = hud() ? hud()->Overlay() : nullptr) _pvpManager->_overlay = overlay->handle();
  _pvpManager->_opponentTable = opponentObject_ ? opponentObject_->handle() : Platform::Handle<Platform::SceneObject>();
  _pvpManager->_ftueOpponentAvatar = ftueAvatarObject_ ? ftueAvatarObject_->handle() : Platform::Handle<Platform::SceneObject>();
  // Relies on the name "Frame" given in BuildOpponentTable; the two have to change together.
  if (Platform::SceneObject* frame = opponentObject_ ? opponentObject_->Find("Frame") : nullptr)
    _pvpManager->_opponentPanelTarget = frame->handle();
  if (PvpHudView* view = duelHud()) {
    if (auto* plate = view->playerPlate.get()) _pvpManager->_playerScoreTarget = plate->gameObject().handle();
    _pvpManager->_bothScoresTarget = view->scores;
  }
  // The callback below is stored in the mode manager, so it goes through a handle and does nothing
  // once the screen has gone.
  Platform::Handle<PvpGameScreen> self = Platform::SceneObject::HandleOf(this);
  _pvpManager->pauseLearning = [self](bool paused) {
    PvpGameScreen* screen = self.get();
    // A learning manager of any other type is left alone, neither paused nor resumed.
    auto* learning = screen ? dynamic_cast<RadevoGameLearningManager*>(screen->learning().get()) : nullptr;
    if (!learning) return;
    if (paused)
      learning->Pause();
    else
      learning->Resume();
  };
  // Held weakly, with a copy of the level counter, so the callback needs neither the screen nor a
  // live event.
  std::weak_ptr<PvpCompetitionManager> duels = duels_;
  auto completedLevels = pvp_.completedLevels;
  _pvpManager->learn = [duels, completedLevels](Knowledge knowledge) {
    auto d = duels.lock();
    auto profile = d ? d->PlayerProfile() : nullptr;
    // Without a profile the knowledge is neither recorded nor reported.
    if (!profile || !profile->learningProgressData) return;
    profile->learningProgressData->KnowledgeWasGot(knowledge);
    d->SendAnalytics(LearningEvent(knowledge, completedLevels ? completedLevels() : 0));
  };
  // Comes after the handles and callbacks above, so that they are in place when the mode manager
  // starts its work. The lines below depend on it: they read the opponent's card storage and name
  // from it.
  _pvpManager->Prepare(gameSessionModel_, cardStorage_, finisher, cardsAnimationManager_, undoManager_, actionManager_);
  if (auto* tableView = opponentObject_ ? opponentObject_->GetComponent<OpponentTableView>() : nullptr)
    tableView->storage = _pvpManager->OpponentCardStorage();
  if (PvpHudView* view = duelHud()) {
    if (auto* name = view->opponentName.get()) name->SetText(_pvpManager->_opponentAvatar.UserName);
    if (cardsmeter_) cardsmeter_->Prepare(cardStorage_, _pvpManager->OpponentCardStorage(), scoreManager_.get(), view->maxScore);
  }
  if (endGameAlert_) {
    // Taken from the timer so that alert and timer agree on when the last seconds begin; with no
    // timer it is 0.
    endGameAlert_->alertSeconds = timer_ ? timer_->alertSeconds : 0;
    endGameAlert_->Prepare();
  }
}

void PvpGameScreen::StartGame() {
  // The opponent's queue is attached before the round starts, so that actions raised by the start
  // already find it.
  if (pvpAnimationManager_ && actionManager_) pvpAnimationManager_->Init(*actionManager_);
  RadevoGameScreen::StartGame();
}

void PvpGameScreen::Destroy() {
  // Destroy may be called more than once, and the flag lets just the first call stop the duel. The
  // steps after this block run again on a repeated call.
  if (!pvpDestroyed_) {
    pvpDestroyed_ = true;
    if (_pvpManager) _pvpManager->Stop();
  }
  if (cardsmeter_) cardsmeter_->Destroy();
  if (endGameAlert_) endGameAlert_->Destroy();
  // The animator is part of the HUD's view, so its address is taken away before the base call ends
  // the round.
  if (scoreManager_) scoreManager_->_scoreAnimator = nullptr;
  RadevoGameScreen::Destroy();
  // These two outlive the base teardown on purpose of order: the round's managers hold the mode
  // manager and may still reach it while they are being destroyed.
  if (pvpAnimationManager_) pvpAnimationManager_->Destroy();
  if (_pvpManager) _pvpManager->Destroy();
}

void PvpGameScreen::ResetAfterDestroy() {
  RadevoGameScreen::ResetAfterDestroy();
  // These objects hang under the screen's own, which stays. Left in place, they would show beside
  // the new ones after the next set-up. Dropping the pointers further down then makes the
  // accessors return null.
  if (auto* o = opponentObject_.get()) Platform::SceneObject::Destroy(o);
  if (auto* o = hudObject_.get()) Platform::SceneObject::Destroy(o);
  if (auto* o = ftueAvatarObject_.get()) Platform::SceneObject::Destroy(o);
  ftueAvatarObject_.reset();
  opponentObject_.reset();
  hudObject_.reset();
  duels_.reset();
  _pvpManager.reset();
  pvpAnimationManager_.reset();
  opponentField_.reset();
  opponentTable_.reset();
  cardsmeter_.reset();
  cardCoins_.reset();
  endGameAlert_.reset();
  scoreManager_.reset();
  timer_.reset();
  connectionChecker_.reset();
  // Cleared so that the next injection decides afresh whether the session is a duel, and so that
  // the next Destroy stops the new duel.
  duel_ = false;
  pvpDestroyed_ = false;
}

}  // namespace Tillbrook::Game

// The pop-up's creator is registered by a static initialiser in this unit, which runs only if the
// unit is linked into the program.
TB_KEEP_UNIT(PvpGameScreen)
