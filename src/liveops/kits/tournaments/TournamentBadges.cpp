/*
 * Builds the tournament badge out of scene objects and keeps its texts, gift and sign in step with
 * the event's record. The container registers a builder for its event's badge, lets the base class
 * create it, then hands it the manager and fills it for the first time. From then on time updates
 * drive it: a non-zero time redraws the whole badge, and a time of 0 freezes it for the ending.
 * The badge holds its manager weakly and its parts by handle, so each use checks that the target
 * still exists.
 */
#include "liveops/kits/tournaments/TournamentBadges.h"

#include "liveops/kits/tournaments/TournamentEvent.h"
#include "liveops/kits/tournaments/TournamentViewModels.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {

namespace FT = FrameworkTemplates;
using Platform::SceneObject;

constexpr Platform::Color kTournamentBadgesInk{0.29f, 0.18f, 0.07f, 1};
constexpr Platform::Color kFrame{0.54f, 0.35f, 0.17f, 1};

}  // namespace

// The component is added to the root before the parts are made, because their handles are stored
// in it as they are built. Texts start empty, and gifts and sign start hidden, until Init and the
// view updates fill them.
std::shared_ptr<SceneObject> TournamentBoardBadge::BuildParts(SceneObject* parent, const std::string& name,
                                                              const Platform::Color& plateColor,
                                                              const std::function<TournamentBoardBadge*(SceneObject&)>& add) {
  auto root = FT::Ui(parent, name);
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  TournamentBoardBadge* badge = add(*root);
  // Captures a handle and not the raw pointer, so a click after the badge is gone does nothing.
  // The slot is searched for at click time, which lets the badge be built before it has its final
  // parent.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    TournamentBoardBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<TournamentBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  auto* plate = FT::Shape(*content, plateColor, 24);
  plate->SetOutline(4, kFrame);
  // A cup drawn as a bowl on a foot, the place under it, the points and the time left.
  auto cup = FT::Ui(content.get(), "Cup");
  FT::Place(*cup, 0, 38, 44, 26);
  FT::Shape(*cup, {0.93f, 0.62f, 0.12f, 1}, 10, false);
  auto foot = FT::Ui(content.get(), "Foot");
  FT::Place(*foot, 0, 20, 24, 8);
  FT::Shape(*foot, {0.93f, 0.62f, 0.12f, 1}, 3, false);
  auto place = FT::Ui(content.get(), "Place");
  // Sized so that the place's glyphs, "#" included, stay clear of the cup's foot above and the
  // points below.
  FT::Place(*place, 0, -3, 116, 34);
  auto* placeLabel = FT::Label(*place, "", 30, kTournamentBadgesInk, true);
  placeLabel->SetRaycastTarget(false);
  badge->_placeText = SceneObject::HandleOf(placeLabel);
  badge->_place = place->handle();
  auto points = FT::Ui(content.get(), "Points");
  FT::Place(*points, 0, -30, 116, 22);
  auto* pointsLabel = FT::Label(*points, "", 20, kTournamentBadgesInk);
  pointsLabel->SetRaycastTarget(false);
  badge->_pointsText = SceneObject::HandleOf(pointsLabel);
  auto time = FT::Ui(content.get(), "Time");
  // Inside the plate's frame, in the ink of the points: the plate is light.
  FT::Place(*time, 0, -49, 104, 20);
  auto* timeLabel = FT::Label(*time, "", 18, {0.34f, 0.22f, 0.1f, 1});
  timeLabel->SetRaycastTarget(false);
  // One line: a longer time ("23 Std. 28 Min.") is drawn smaller rather than breaking onto the points.
  timeLabel->SetWrap(false);
  timeLabel->SetShrinkToFit(true);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  badge->_timer = time->handle();
  // The gifts of the three paying places, beside the cup on the side away from the sign: gold,
  // silver, bronze boxes.
  const Platform::Color colours[] = {{0.98f, 0.76f, 0.15f, 1}, {0.78f, 0.80f, 0.84f, 1}, {0.80f, 0.52f, 0.28f, 1}};
  // The three gifts are placed on the same spot, which works because Init shows one at a time. The
  // map key is the place, the colour index one less: place 1 takes colours[0], the gold.
  for (int32_t paid = 1; paid <= 3; ++paid) {
    auto gift = FT::Ui(content.get(), "Gift" + std::to_string(paid));
    FT::Place(*gift, -40, 36, 26, 22);
    FT::Shape(*gift, colours[paid - 1], 4, false)->SetOutline(2, kFrame);
    auto ribbon = FT::Ui(gift.get(), "Ribbon");
    FT::Place(*ribbon, 0, 0, 6, 22);
    FT::Shape(*ribbon, {0.85f, 0.2f, 0.25f, 1}, 0, false);
    gift->SetActive(false);
    badge->gifts[paid] = gift->handle();
  }
  // The sign: a red disc with "!" in the badge's corner.
  auto sign = FT::Ui(root.get(), "SpinAvailableSign");
  FT::Place(*sign, 48, 48, 34, 34);
  FT::Shape(*sign, {0.86f, 0.16f, 0.14f, 1}, 17, false)->SetOutline(3, {1, 1, 1, 1});
  auto mark = FT::Ui(sign.get(), "Mark");
  FT::Stretch(*mark);
  FT::Label(*mark, "!", 24, {1, 1, 1, 1}, true)->SetRaycastTarget(false);
  sign->SetActive(false);
  badge->_spinAvailableSign = sign->handle();
  return root;
}

// Runs again on each non-zero time update, so it must be repeatable. UpdateView goes first because
// it sets the place that ShownPlace returns for choosing the gift.
void TournamentBoardBadge::Init() {
  const auto m = manager.lock();
  const BaseTournamentDataItem* record = m ? m->TournamentRecord() : nullptr;
  UpdateView();
  if (SceneObject* place = _place.get()) place->SetActive(record && record->currentCollectedPoints > 0);
  UpdateSpinSign();
  // Hides the former gift before choosing anew: moving from place 3 to 2 swaps the boxes, and
  // moving to 7 leaves none. The count test keeps the [] lookup from inserting an empty entry for
  // place 0.
  if (SceneObject* old = gifts.count(lastShownGift_) ? gifts[lastShownGift_].get() : nullptr) old->SetActive(false);
  lastShownGift_ = 0;
  const int32_t place = ShownPlace();
  if (auto it = gifts.find(place); record && record->currentCollectedPoints > 0 && it != gifts.end())
    if (SceneObject* gift = it->second.get()) {
      gift->SetActive(true);
      lastShownGift_ = place;
    }
}

bool TournamentBoardBadge::IsSignActive() const {
  const auto m = manager.lock();
  return m && m->NeedToShowStartingFlow();
}

void TournamentBoardBadge::UpdateSpinSign() {
  const auto m = manager.lock();
  const BaseTournamentDataItem* record = m ? m->TournamentRecord() : nullptr;
  // The price of a play as the board stands (a board without a price has no play to promise).
  const int32_t price = PlayPrice();
  // The price must be above 0, or a board with no price would light the sign for a player with no
  // currency. At a price of 100, exactly 100 is enough.
  const bool canPlay = record && price > 0 && record->currentCollectedCurrency >= price;
  if (SceneObject* sign = _spinAvailableSign.get()) sign->SetActive(canPlay || IsSignActive());
}

bool TournamentBoardBadge::SignShown() const {
  const SceneObject* sign = _spinAvailableSign.get();
  return sign && sign->activeSelf();
}

bool TournamentBoardBadge::TimerShown() const {
  const SceneObject* timer = _timer.get();
  return timer && timer->activeSelf();
}

// A time of 0 is a one-way latch: the flag is not cleared in this class, so later time updates
// return at once and the timer stays hidden.
void TournamentBoardBadge::UpdateTime(int64_t seconds) {
  if (_stopTimeUpdate) return;
  if (seconds != 0) {
    // Calls the parent's version for the time label and texts; Init then brings the place, gift
    // and sign up to date.
    TournamentBadge::UpdateTime(seconds);
    Init();
    return;
  }
  _stopTimeUpdate = true;
  if (SceneObject* timer = _timer.get()) timer->SetActive(false);
  UpdateView();
  // At the end of the run the sign follows the starting flow alone, so currency left for another
  // play does not light it here.
  if (SceneObject* sign = _spinAvailableSign.get()) sign->SetActive(IsSignActive());
}

void TournamentBadge::Show() { gameObject().SetActive(true); }
void TournamentBadge::Hide() { gameObject().SetActive(false); }

void TournamentBadge::UpdateTime(int64_t seconds) {
  BaseEventBadge::UpdateTime(seconds);
  UpdateView();
}

void TournamentBadge::UpdateView() {
  const auto m = manager.lock();
  const BaseTournamentDataItem* record = m ? m->TournamentRecord() : nullptr;
  // With no manager or record the old texts and the old shown place stay as they were, which is
  // why Init tests the record itself before showing a gift.
  if (!m || !record) return;
  // The record's place wins when it is above 0; otherwise the manager is asked. A record place of
  // 0 with a manager place of 4 shows "#4", and when neither is above 0 the label shows "-".
  const int32_t place = record->leaderboardPlace > 0 ? record->leaderboardPlace : m->PlayerPlace();
  shownPlace_ = place;
  FT::SetText(_placeText, place > 0 ? "#" + std::to_string(place) : std::string("-"));
  FT::SetText(_pointsText, FormatTournamentPoints(record->currentCollectedPoints));
}

// The builder must be registered before the base Init receives the factory. The Has test keeps a
// repeated Init from registering the same name twice. The lambda may hold this because the factory
// is a member of the same container.
void TournamentBadgeContainer::Init(const std::shared_ptr<TournamentEventManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  if (!name.empty() && !badges_.Has(name)) badges_.Register(name, [this](SceneObject* parent) { return BuildBadge(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

void TournamentBadgeContainer::InitBadge() {
  // The HUD builds its slots with their content hidden until a feature's badge comes.
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  // The manager is set before any view update, since the badge reads its record through it;
  // without it UpdateView returns with the labels still empty.
  if (auto* badge = dynamic_cast<TournamentBadge*>(Badge())) {
    badge->manager = manager_;
    badge->UpdateView();
  }
  // A board badge passes both casts, as it derives from the plain badge; this one adds the gift,
  // sign and place visibility that UpdateView does not handle.
  if (auto* badge = dynamic_cast<TournamentBoardBadge*>(Badge())) badge->Init();
}

}  // namespace Tillbrook::Game
