/*
 * Plays a round without the application around it. The constructor sets up the queue, camera and
 * touch objects, a Load call makes the session, and Start builds the screen on top of them. Each
 * tap then goes through Deliver, which touches one card, collects the action types logged and
 * waits for the table to come to rest. The driver steps the engine's frames itself, so Start and
 * the taps return only once the table has settled, a check has refused them or the frame limit is
 * spent. Table, DescribeTable and LogLines read the outcome without stepping.
 */
#include "round/table/RoundDriver.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/Input.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/table/CardView.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundModel.h"
#include "ui/framework/PickController.h"

namespace Tillbrook::Game {

namespace {

// Drives the main queue's per-frame step and the frame event, as the time module does in the
// application.
class FramePump : public Corvanta::Core::Structure::BaseComponent {
 public:
  // Both pointers are borrowed from the RoundDriver, which destroys the object carrying this pump
  // before it frees the queue. Update skips whichever is null.
  ActionManager* log = nullptr;
  Platform::Event<>* frame = nullptr;
  std::string ClassName() const override { return "FramePump"; }

 protected:
  void Update() override {
    // The queue steps first, so listeners to the frame event see the state it has reached in this
    // frame.
    if (log) log->Update();
    if (frame) frame->Invoke();
  }
};

// Rank first, then the suit letter: rank 12 with suit 2 gives "QH". Wild is tested before the
// value, so a wild card that has no value still reads "WILD". A rank outside 1 to 13 leaves the
// suit letter alone.
std::string ValueText(const CardModel& m) {
  if (m.cardType == CARD_TYPE::WILD_CARD) return "WILD";
  if (!m.cardValue || !m.cardValue->HasValues()) return "??";
  static const char* ranks[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  static const char suits[] = {'-', 'S', 'H', 'D', 'C'};
  const int r = static_cast<int>(m.cardValue->rank);
  const int s = static_cast<int>(m.cardValue->suit);
  std::string out = r >= 1 && r <= 13 ? ranks[r] : "";
  out += s >= 0 && s <= 4 ? suits[s] : '?';
  return out;
}

std::string CardIds(const CardAction& action) {
  std::string out;
  if (!action.cards()) return out;
  for (const auto& c : *action.cards()) {
    if (!c || !c->Model()) continue;
    // The comma depends on what has been written, not on the position, so a skipped card leaves no
    // gap: 4, null, 9 gives "4,9".
    if (!out.empty()) out += ",";
    out += std::to_string(c->Model()->id);
  }
  return out;
}

}  // namespace

bool TapResult::Logged(const std::string& type) const { return std::find(actions.begin(), actions.end(), type) != actions.end(); }

RoundDriver::RoundDriver(RoundDriverOptions options) : options_(std::move(options)) {
  // An engine that already runs is shared, not owned: ownEngine_ stays empty and the destructor
  // leaves that engine in place.
  if (!Platform::Engine::HasCurrent()) ownEngine_ = std::make_unique<Platform::Engine>();
  Platform::Random::InitState(options_.seed);
  actionManager_ = std::make_unique<ActionManager>();

  appObject_ = Platform::SceneObject::Create("AppManager");
  auto* pump = appObject_->AddComponent<FramePump>();
  pump->log = actionManager_.get();
  pump->frame = &frameEvent_;
  auto* pick = appObject_->AddComponent<input::PickController>();
  auto* lock = appObject_->AddComponent<SceneLockManager>();
  lock->SetPickController(pick);
  // Deliver needs a main camera to turn a card's world position into the screen point it presses.
  auto cameraObject = Platform::SceneObject::Create("Main Camera", appObject_.get());
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition(Platform::Vector3(0, 0, -10));
  auto* camera = cameraObject->AddComponent<Platform::Camera>();
  camera->SetOrthographicSize(12);
}

// The order matters. The screen is torn down first, while the session, queue and frame event it
// was given still exist. The zero-length step then removes the scene objects, and only after that
// go the queue they point to and, last, the engine.
RoundDriver::~RoundDriver() {
  if (auto* s = screen()) s->Destroy();
  if (screenObject_) Platform::SceneObject::Destroy(screenObject_.get());
  if (appObject_) Platform::SceneObject::Destroy(appObject_.get());
  if (Platform::Engine::HasCurrent()) Platform::Engine::Current().Step(0);  // carry out the destructions
  screenObject_.reset();
  appObject_.reset();
  session_.reset();
  actionManager_.reset();
  ownEngine_.reset();
}

bool RoundDriver::LoadLevelFile(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read level file " + path.string();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The file name without its extension becomes the level's name: "levels/0012.json" gives "0012".
  return LoadLevelText(text.str(), path.stem().string(), error);
}

// A text that fails to load leaves the current session as it was. `error` may be null when the
// caller only wants the result.
bool RoundDriver::LoadLevelText(const std::string& text, const std::string& name, std::string* error) {
  LevelLoadResult loaded = LevelLoader::Load(text, name);
  if (!loaded.ok()) {
    if (error) *error = loaded.ErrorText();
    return false;
  }
  LoadLevel(loaded.level, name);
  return true;
}

// Has to come before Start, which refuses to run without a session and hands this one to the
// screen.
void RoundDriver::LoadLevel(LevelModelPtr level, const std::string& name) {
  session_ = std::make_shared<GameSessionModel>(GameType::Regular, std::move(level), nullptr);
  // Balancer and file name are set before the session starts, so they are in place for whatever
  // its start reads.
  session_->TypeOfBalancer = options_.balancer;
  session_->LevelFileName = name;
  session_->Start(false, true);
}

SceneLockManager* RoundDriver::sceneLock() const { return appObject_ ? appObject_->GetComponent<SceneLockManager>() : nullptr; }

input::PickController* RoundDriver::pickController() const {
  return appObject_ ? appObject_->GetComponent<input::PickController>() : nullptr;
}

// Null until Start has made the screen object; the taps and queries take that to mean there is no
// round.
GameScreen* RoundDriver::screen() const { return screenObject_ ? screenObject_->GetComponent<GameScreen>() : nullptr; }

// Returns false without doing anything if no session is loaded or the round has already started.
// False can also mean that the screen initialized but the table did not settle; started_ is true
// by then, so Deliver no longer answers NoRound.
bool RoundDriver::Start() {
  if (!session_ || started_) return false;
  screenObject_ = Platform::SceneObject::Create("GameScreen");
  GameScreen* screen = options_.makeScreen ? options_.makeScreen(*screenObject_) : screenObject_->AddComponent<GameScreen>();
  if (!screen) return false;
  GameScreenServices services;
  services.actionManager = actionManager_.get();
  services.pickController = pickController();
  services.sceneLockManager = sceneLock();
  services.profile = options_.profile;
  services.gameSessionModel = session_;
  services.frameEvent = &frameEvent_;
  services.mechanicsFactory = options_.mechanicsFactory;
  services.liveOps = options_.liveOps;
  services.animationMode = options_.animationMode;
  services.searchBudget = options_.searchBudget;
  // The services go in before Run, which works with them. Run is a routine that advances with the
  // frames, so the loop below steps until the screen reports itself initialized or maxSettleFrames
  // is used up.
  screen->SetServices(std::move(services));
  screen->StartRoutine(screen->Run());
  for (int32_t i = 0; i < options_.maxSettleFrames && !screen->IsInitialized(); ++i)
    Platform::Engine::Current().Step(options_.frameSeconds);
  started_ = screen->IsInitialized();
  return started_ && Settle();
}

void RoundDriver::StepFrames(int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) Platform::Engine::Current().Step(options_.frameSeconds);
}

// At rest means that nothing animates and touch is not locked. This is checked before each step,
// so a quiet table costs only the one guard frame. With a limit of 500 and frames of 0.02 s it
// gives up after 10 s of game time.
bool RoundDriver::Settle() {
  GameScreen* s = screen();
  if (!s) return false;
  auto* lock = sceneLock();
  for (int32_t i = 0; i < options_.maxSettleFrames; ++i) {
    if (!s->IsAnimating() && !(lock && lock->IsLockedTouch())) {
      // Let the deck's tap guard pass before the next tap.
      StepFrames(1);
      return true;
    }
    Platform::Engine::Current().Step(options_.frameSeconds);
  }
  return false;
}

// The checks go from the round to the lock to the card itself. The first that fails decides the
// outcome, and the card gets no touch. `throughTouch` chooses between a pointer press at the
// card's place on screen and a direct call to the screen.
TapResult RoundDriver::Deliver(const CardPtr& card, bool throughTouch) {
  TapResult result;
  GameScreen* s = screen();
  if (!s || !started_) {
    result.outcome = TapOutcome::NoRound;
    return result;
  }
  if (auto* lock = sceneLock(); lock && lock->IsLockedTouch()) {
    result.outcome = TapOutcome::TouchLocked;
    return result;
  }
  if (!BaseCard::IsPresent(card)) {
    result.outcome = TapOutcome::UnknownCard;
    return result;
  }
  if (!card->IsActive() || !card->IsTouchEnabled()) {
    result.outcome = TapOutcome::NotTouchable;
    return result;
  }
  const int64_t before = actionManager_->GetActionsCount();
  if (throughTouch) {
    // The views are brought up to date before the press, so that the pointer meets the cards where
    // they are now.
    if (auto* views = s->cardViewLayer()) views->Sync();
    auto* camera = Platform::Camera::main();
    const Platform::Vector3 point = camera ? camera->WorldToScreenPoint(card->WorldPosition()) : card->WorldPosition();
    auto& input = Platform::Input::Current();
    input.PointerDown(0, Platform::Vector2(point.x, point.y));
    // One frame passes between press and release; without it both would fall into the same frame
    // and the press would never be seen as held.
    StepFrames(1);
    input.PointerUp(0, Platform::Vector2(point.x, point.y));
  } else {
    s->TouchCard(card);
  }
  // Read before Settle, so the list leaves out what the settling frames add. With 7 actions before
  // the tap and 9 now, entries 7 and 8 are taken; if the count has not grown, the list stays
  // empty.
  for (int64_t i = before; i < actionManager_->GetActionsCount(); ++i)
    if (auto a = actionManager_->GetActionAt(i)) result.actions.push_back(a->type);
  // Busy replaces the outcome only: the actions collected so far stay in the result.
  if (!Settle()) result.outcome = TapOutcome::Busy;
  return result;
}

TapResult RoundDriver::TapCard(int32_t cardId) {
  GameScreen* s = screen();
  if (!s || !s->cardStorage()) return TapResult{TapOutcome::NoRound, {}};
  return Deliver(s->cardStorage()->GetCardByCardID(cardId), false);
}

TapResult RoundDriver::TouchAt(int32_t cardId) {
  GameScreen* s = screen();
  if (!s || !s->cardStorage()) return TapResult{TapOutcome::NoRound, {}};
  return Deliver(s->cardStorage()->GetCardByCardID(cardId), true);
}

TapResult RoundDriver::TapDeck() {
  GameScreen* s = screen();
  if (!s || !s->cardStorage()) return TapResult{TapOutcome::NoRound, {}};
  CardPtr top;
  // The last card of the deck's list is its top. An empty deck is answered as UnknownCard, not as
  // an error of the round.
  if (!s->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, top)) return TapResult{TapOutcome::UnknownCard, {}};
  return Deliver(top, false);
}

// Takes the first touchable card in the order the round model lists the playable ones, without
// looking ahead, and turns to the deck only when there is none. An empty result means that neither
// is left, which is what ends a greedy loop.
std::optional<TapResult> RoundDriver::PlayGreedyStep() {
  GameScreen* s = screen();
  if (!s || !s->roundModel() || !s->cardStorage()) return std::nullopt;
  const CardList playable = s->roundModel()->PlayableFieldCards();
  for (const auto& card : playable)
    if (card && card->IsTouchEnabled() && card->Model()) return TapCard(card->Model()->id);
  if (s->cardStorage()->HasAnyCards(TypesOfCardPlaces::DECK)) return TapDeck();
  return std::nullopt;
}

// A missing card gives a default entry. `free` comes from the card's own model, while `playable`
// asks the round model what a tap would do, and keeps its default as long as there is no round
// model.
TableCard RoundDriver::Describe(const CardPtr& card) const {
  TableCard out;
  if (!card || !card->Model()) return out;
  const CardModel& m = *card->Model();
  out.id = m.id;
  out.value = ValueText(m);
  out.faceUp = card->IsOpen();
  out.free = m.Unlocked();
  out.touchable = card->IsActive() && card->IsTouchEnabled();
  if (GameScreen* s = screen(); s && s->roundModel()) out.playable = s->roundModel()->WhatWouldTapDo(card).Plays();
  return out;
}

TableState RoundDriver::Table() const {
  TableState t;
  GameScreen* s = screen();
  if (!s || !s->cardStorage()) return t;
  const CardStorage& storage = *s->cardStorage();
  for (const auto& c : storage.GetCards(TypesOfCardPlaces::FIELD)) t.field.push_back(Describe(c));
  // Storage order is kept, so the back of t.deck is the top card; DescribeTable relies on that.
  for (const auto& c : storage.GetCards(TypesOfCardPlaces::DECK)) t.deck.push_back(Describe(c));
  CardPtr open;
  if (storage.TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, open)) t.openCard = Describe(open);
  t.openDeckCount = storage.CountCards(TypesOfCardPlaces::OPEN_DECK);
  t.cloudCount = storage.CountCards(TypesOfCardPlaces::CLOUD);
  t.nextPatternCount = storage.CountCards(TypesOfCardPlaces::NEXT_PATTERNS);
  if (auto* lock = sceneLock()) t.touchLocked = lock->IsLockedTouch();
  t.logCount = actionManager_->GetActionsCount();
  return t;
}

std::string RoundDriver::DescribeTable() const {
  const TableState t = Table();
  std::ostringstream out;
  out << "open " << (t.openCard ? t.openCard->value + "(#" + std::to_string(t.openCard->id) + ")" : std::string("-"))
      << " | deck " << t.deck.size();
  if (!t.deck.empty()) out << " (top #" << t.deck.back().id << ")";
  out << " | field " << t.field.size();
  if (t.nextPatternCount) out << " +" << t.nextPatternCount << " waiting";
  out << " | cloud " << t.cloudCount;
  if (t.touchLocked) out << " | touch locked";
  out << "\n  ";
  for (const auto& c : t.field) {
    // A free card shows its value even when face down. A playable seven of hearts with id 12
    // prints as "#12:7H*", a locked face-down card as "#12:##".
    out << "#" << c.id << ":" << (c.faceUp || c.free ? c.value : std::string("##"));
    if (c.playable) out << "*";
    out << " ";
  }
  if (t.Cleared()) out << "(cleared)";
  return out.str();
}

std::vector<std::string> RoundDriver::LogLines() const {
  std::vector<std::string> out;
  for (int64_t i = 0; i < actionManager_->GetActionsCount(); ++i) {
    auto a = actionManager_->GetActionAt(i);
    if (!a) continue;
    std::string line = a->type;
    if (auto* card = dynamic_cast<CardAction*>(a.get())) {
      line += "[" + CardIds(*card) + "]";
      // For these two types the first card's value follows the ids: card 12, a seven of hearts,
      // ends the line with "[12]=7H". The value is read from the card now, so a rank changed since
      // the action was logged shows as the new one.
      if (a->type == CardActionTypes::DROP_CARD_FROM_FIELD || a->type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK)
        if (auto first = card->GetFirstCard(); first && first->Model()) line += "=" + ValueText(*first->Model());
    }
    out.push_back(std::move(line));
  }
  return out;
}

#ifdef TILLBROOK_DEV_TOOLS
// False means that the level did not load, the start did not settle or a tap could not be read. A
// tap the round refuses is only reported and the script goes on, and true does not mean that the
// field was cleared: the last line of output tells that.
bool RunScriptedRound(const std::string& levelPath, const std::vector<std::string>& taps, std::ostream& out, uint32_t seed) {
  // A round of its own: its own engine, clock and queues, whatever else runs in the process.
  Platform::Engine engine;
  RoundDriverOptions options;
  options.seed = seed;
  RoundDriver driver(options);
  std::string error;
  if (!driver.LoadLevelFile(levelPath, &error)) {
    out << "cannot play " << levelPath << ": " << error << "\n";
    return false;
  }
  if (!driver.Start()) {
    out << "the level start of " << levelPath << " did not settle\n";
    return false;
  }
  out << "start: " << driver.DescribeTable() << "\n";
  auto report = [&](const std::string& step, const TapResult& r) {
    out << step << ": ";
    switch (r.outcome) {
      case TapOutcome::Delivered: break;
      case TapOutcome::NoRound: out << "(no round) "; break;
      case TapOutcome::TouchLocked: out << "(touch locked) "; break;
      case TapOutcome::UnknownCard: out << "(no such card) "; break;
      case TapOutcome::NotTouchable: out << "(takes no touch) "; break;
      case TapOutcome::Busy: out << "(did not settle) "; break;
    }
    for (const auto& a : r.actions) out << a << " ";
    out << "\n  " << driver.DescribeTable() << "\n";
  };
  for (const std::string& tap : taps) {
    if (tap == "greedy") {
      int32_t moves = 0;
      while (auto r = driver.PlayGreedyStep()) {
        report("greedy " + std::to_string(++moves), *r);
        // A step that was not delivered ends the run, since the same card could otherwise be
        // chosen again without end.
        if (!r->delivered()) break;
      }
      continue;
    }
    if (tap == "deck" || tap == "d") {
      report("deck", driver.TapDeck());
      continue;
    }
    int32_t id = 0;
    try {
      size_t used = 0;
      id = std::stoi(tap, &used);
      // stoi stops at the first character that is no digit: "12x" gives 12 with 2 of 3 characters
      // used, and is turned down here. Text without a number, or a number too large, throws by
      // itself and ends in the same catch.
      if (used != tap.size()) throw std::invalid_argument(tap);
    } catch (const std::exception&) {
      out << tap << ": not a tap (a card id, \"deck\" or \"greedy\")\n";
      return false;
    }
    report("card " + tap, driver.TapCard(id));
  }
  out << (driver.Table().Cleared() ? "field cleared\n" : "field not cleared\n");
  return true;
}
#endif

}  // namespace Tillbrook::Game
