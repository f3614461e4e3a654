/*
 * Builds one map as a horizontal strip of glades and keeps it in step with the player's records.
 * Create makes an empty strip; the first Init that has map data builds the ground, path, glades
 * and buttons, and every Init with data then hands each glade its record, which makes the glade
 * rebuild its steps. The next level, taken from the profile's count of won levels, decides which
 * steps look won, which one is marked and what a locked step's note says. Visibility is worked out
 * only after Show, from the strip's offset under its parent. Glades are found by id, and steps by
 * level number through Glade::StepMarker.
 */
#include "map/RadevoLevelMap.h"
#include "core/LocalizedText.h"

#include <algorithm>
#include <cmath>

#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "map/GladeViews.h"
#include "map/MapLooks.h"
#include "map/MapViewAnimations.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/looks/WidgetLooks.h"

namespace Tillbrook::Game {
namespace {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;

const Color kGladeOpen{0.55f, 0.78f, 0.36f, 1};
const Color kGladeNext{0.62f, 0.86f, 0.40f, 1};
const Color kGladeLocked{0.46f, 0.50f, 0.44f, 1};
const Color kGladeDone{0.80f, 0.72f, 0.36f, 1};
const Color kGladeBorder{0.24f, 0.40f, 0.16f, 1};
const Color kStepWon{0.98f, 0.80f, 0.20f, 1};
const Color kStepReady{1, 1, 1, 1};
const Color kStepLocked{0.62f, 0.62f, 0.60f, 1};
const Color kPath{0.88f, 0.76f, 0.52f, 1};
const Color kMarker{0.86f, 0.18f, 0.16f, 1};
const Color kWhite{1, 1, 1, 1};
// The glade's title under its top edge and its progress plate over its foot, in the glade's units.
constexpr float kTitleBelowTop = 160, kTitleHeight = 80;
// Both heights are measured around a centre: the plate covers 25 to 135 units above the foot, the
// title 120 to 200 below the top edge.
constexpr float kPlateAboveFoot = 80, kPlateHeight = 110;
// The least room between the steps and the title or the plate, and between the steps and the glade's sides.
constexpr float kStepsClear = 10, kStepsSide = 40;
// The lock keeps clear of the glade's rounded foot.
constexpr float kLockAboveFoot = 30;

using MapLooks::Centred;
using MapLooks::Decor;
using MapLooks::Label;
using MapLooks::Shape;
using MapLooks::Ui;

// The glade's crop colour on its plate: a hue per crop id, so neighbouring glades differ.
Color CropColor(const UserGladeData& record) {
  static const Color kCrops[] = {{0.90f, 0.30f, 0.20f, 1}, {0.95f, 0.62f, 0.15f, 1}, {0.55f, 0.35f, 0.75f, 1},
                                 {0.30f, 0.65f, 0.30f, 1}, {0.95f, 0.85f, 0.30f, 1}, {0.45f, 0.60f, 0.90f, 1}};
  // A record without its data falls back to the glade's id, so it still gets a steady colour.
  const int32_t crop = record.Data ? record.Data->HarvestId() : record.Id;
  const int32_t n = static_cast<int32_t>(sizeof(kCrops) / sizeof(kCrops[0]));
  // The second remainder keeps the index in range for negative ids: with six colours, -1 gives -1,
  // then 5. An id of 7 gives 1.
  return kCrops[((crop % n) + n) % n];
}

std::string Stars(int32_t count) {
  std::string s;
  for (int32_t i = 0; i < count; ++i) s += "*";
  return s;
}

}  // namespace

// ---- glade ----

Platform::Vector2 Glade::GetBounds() const {
  // This is the glade's position in the strip, not a rectangle. The marker and the visibility test
  // both take it as the glade's centre.
  const auto* rect = GetComponent<Platform::RectTransform>();
  return rect ? rect->anchoredPosition() : Vector2{};
}

// Throws away the glade's children and makes them anew, so pointers taken from StepMarker before
// the call must not be used after it. The object needs a RectTransform that already has its size,
// since the whole layout is worked out from it. Without a record only the ground and an empty
// title are made.
void Glade::Init(std::shared_ptr<UserGladeData> record, bool isFirstLocked, bool isNextToComplete, int32_t nextLevel,
                 const LevelMapLayout& layout) {
  record_ = std::move(record);
  isNextToComplete_ = isNextToComplete;
  nextLevel_ = nextLevel;
  // The running note's timer is for one of the children destroyed below, so it is stopped with
  // them.
  note_.Stop();
  SceneObject& self = gameObject();
  self.DestroyChildren();
  steps_.clear();
  states_.clear();
  const Vector2 size = GetComponent<Platform::RectTransform>()->sizeDelta();
  auto area = Centred(&self, "Area", {0, 0}, size);
  area_ = SceneObject::HandleOf(Shape(*area, kGladeOpen, Platform::SpriteShape::RoundedRectangle, 90));
  area_.get()->SetOutline(8, kGladeBorder);
  // Below the HUD's player plate, which reaches over the glade's top corner: a longer name of the
  // glade in some languages ran under it.
  auto title = Centred(&self, "Title", {0, size.y * 0.5f - kTitleBelowTop}, {size.x - 60, kTitleHeight});
  title_ = SceneObject::HandleOf(Label(*title, "", 52, kWhite));
  title_.get()->SetShrinkToFit(true);
  title_.get()->SetBold(true);
  if (!record_) return;
  // The steps in rows of a few, each row running the other way, like a path through the field.
  std::vector<int32_t> levels;
  if (record_->Data) levels = record_->Data->GetAllStepIndexes();
  // The path has to run in level order, so the steps are sorted whatever order the data lists them
  // in.
  std::sort(levels.begin(), levels.end());
  // The rows keep between the title and the progress plate: a glade of too many rows for that room
  // takes more steps to a row (a little closer side by side), and its rows come down below the title.
  const float ceiling = size.y * 0.5f - kTitleBelowTop - kTitleHeight * 0.5f - kStepsClear;
  // The plate's upper edge plus the clearance, 145 above the foot. The ceiling lies 210 below the
  // top, so a glade 1000 high leaves the steps the span from -355 to 290, 645 units.
  const float floor = -size.y * 0.5f + kPlateAboveFoot + kPlateHeight * 0.5f + kStepsClear;
  const float half = layout.stepDiameter * 0.5f;
  const int count = static_cast<int>(levels.size());
  // Rounds up, so that a part-filled last row counts: 10 steps in 4 columns give 13 / 4 = 3 rows.
  const auto rowsOf = [count](int columns) { return (count + columns - 1) / columns; };
  const auto fits = [&](int rows) { return (rows - 1) * layout.stepSpacing + layout.stepDiameter <= ceiling - floor; };
  // The room for the centres of a row's steps, clear of the glade's sides.
  const float across = size.x - 2 * kStepsSide - layout.stepDiameter;
  // At least one column, as rowsOf divides by it. The loop below adds columns while the rows are
  // too many and the wider row would still leave its steps apart: across / columns is the distance
  // between centres after one more column. With 600 across and steps of 100, four columns grow to
  // five (150) and six (120), but not to seven (100, under the needed 110).
  int columns = std::max(1, layout.stepColumns);
  while (count > 0 && !fits(rowsOf(columns)) && across / columns >= layout.stepDiameter + kStepsClear) ++columns;
  const int rows = rowsOf(columns);
  // A widened row spreads over all the room across; a row of the configured width keeps the normal
  // spacing.
  const float sideways = columns > layout.stepColumns ? across / (columns - 1) : layout.stepSpacing;
  float spacing = layout.stepSpacing;
  // When more columns were not enough, the rows move closer, but never closer than a step's
  // diameter, so they do not overlap. Six rows of 100 in a room of 645 get (645 - 100) / 5 = 109.
  // If even the diameter is too much, the lowest rows run past the floor.
  if (rows > 1 && !fits(rows)) spacing = std::max(layout.stepDiameter, (ceiling - floor - layout.stepDiameter) / (rows - 1));
  // The rows are centred on the glade's middle and moved down only if the first one would reach
  // the title. In the example of six rows at 109, the top would be 272.5; with a ceiling of 290 it
  // becomes 240, and the last row's lower edge lands on the floor at -355.
  float top = (rows - 1) * spacing * 0.5f;
  if (top + half > ceiling) top = ceiling - half;
  for (size_t i = 0; i < levels.size(); ++i) {
    const int row = static_cast<int>(i) / columns;
    int column = static_cast<int>(i) % columns;
    // Odd rows run from right to left: with four columns the fifth step gets column 3, right under
    // the fourth. A part-filled odd row therefore starts at the right side.
    if (row % 2 == 1) column = columns - 1 - column;
    const float x = (column - (columns - 1) * 0.5f) * sideways;
    const float y = top - row * spacing;
    const int32_t level = levels[i];
    auto step = Centred(&self, "Step " + std::to_string(level), {x, y}, {layout.stepDiameter, layout.stepDiameter});
    std::shared_ptr<UserLevelStepData> stepRecord;
    for (const auto& s : record_->Steps)
      if (s && s->Id == level) stepRecord = s;
    // A level without a step record counts as locked until the count of won levels below says
    // otherwise.
    StepButtonState state = stepRecord ? stepRecord->GetState() : StepButtonState::Locked;
    // The profile's count of won levels is the record that every win moves: a level below the next
    // one is won even when its step record holds no stars.
    if (state != StepButtonState::Complete && nextLevel > 0 && level < nextLevel) state = StepButtonState::Complete;
    const bool isNext = level == nextLevel;
    Color fill = kStepLocked;
    if (state == StepButtonState::Complete) fill = kStepWon;
    // Comes after the won colour on purpose: the next level looks ready whatever its record says.
    // Only the look changes; states_ keeps the state worked out above, so StepStateOf can still
    // answer Locked for it.
    if (state == StepButtonState::Ready || isNext) fill = kStepReady;
    auto* image = Shape(*step, fill, Platform::SpriteShape::Ellipse);
    image->SetOutline(isNext ? 10 : 5, isNext ? kMarker : MapLooks::kInk);
    // The number moves up only when stars are drawn under it. A level that is won by count alone
    // has the won colour and no stars.
    const bool withStars = state == StepButtonState::Complete && stepRecord && stepRecord->Progress() > 0;
    auto number = Centred(step.get(), "Number", {0, withStars ? 10.0f : 0.0f}, {layout.stepDiameter, 60});
    Label(*number, std::to_string(level), 40, MapLooks::kInk);
    if (state == StepButtonState::Complete && stepRecord && stepRecord->Progress() > 0) {
      auto stars = Centred(step.get(), "Stars", {0, -30}, {layout.stepDiameter, 40});
      Label(*stars, Stars(stepRecord->Progress()), 34, MapLooks::kInk);
    }
    // A locked step says why at a tap: the level to finish first.
    if (state == StepButtonState::Locked && !isNext) {
      image->SetRaycastTarget(true);
      auto* button = step->AddComponent<Platform::Button>();
      button->SetTargetGraphic(image);
      // The handler may capture this, as the button is a child of the glade and goes when the
      // children are remade.
      button->onClick.Add([this, level] { ShowLockedNote(level); });
    }
    // Both lists are filled in level order and hold every level of the glade, which makes
    // StepMarker usable as a test of whether a level belongs here.
    steps_.emplace_back(level, SceneObject::HandleOf(step->GetComponent<Platform::RectTransform>()));
    states_.emplace_back(level, state);
  }
  // The state views lie over the steps: the lock, and the progress plate at the glade's foot.
  auto states = Centred(&self, "StateContainer", {0, 0}, size);
  auto* container = states->AddComponent<GladeStateContainer>();
  // The grey-out of the glade's ground (the part not yet grown), owned by the state views.
  auto* grey = states->AddComponent<DesaturateOverlayController>();
  grey->background_ = area_;
  container->desaturate_ = SceneObject::HandleOf(grey);
  // A locked glade shows its lock on the ground between its lowest row and its foot (its progress
  // plate shows only once it is open).
  const float stepsBottom = count > 0 ? top - (rows - 1) * spacing - half : 0.0f;
  // The lock gets the span from 10 below the lowest step to 30 above the foot. Without steps the
  // span starts just under the glade's middle.
  container->lockState =
      SceneObject::HandleOf(GladeLockState::Build(*states, size, stepsBottom - kStepsClear, -size.y * 0.5f + kLockAboveFoot));
  container->progressState = SceneObject::HandleOf(
      GladeProgressState::Build(*states, {0, -size.y * 0.5f + kPlateAboveFoot}, {size.x - 120, kPlateHeight}));
  stateContainer_ = SceneObject::HandleOf(container);
  // A glade the last round filled keeps its plate until its completion has played.
  container->SetCompletionShown(!(record_->IsComplete() && record_->ProgressStarsToShow > 0));
  container->Init(record_, isFirstLocked, isNextToComplete, CropColor(*record_));
  // The ground was made in the open colour and the title empty; this call gives them their real
  // colour and text.
  UpdateGladeView();
}

// The result is a span and not a point: x is the lower end and y the upper end, in the glade's own
// units around its middle. The upper end is the lowest edge of any step, the lower end the plate's
// top edge. Without steps or a plate, the glade's own top and foot stand in.
Platform::Vector2 Glade::GroundUnderTheSteps() const {
  const auto* rect = gameObject().GetComponent<Platform::RectTransform>();
  const float half = rect ? rect->size().y * 0.5f : 0;
  float top = half;
  // The local scale is counted in, so a step that is drawn enlarged or shrunk is measured as it
  // appears.
  for (const auto& [level, handle] : steps_)
    if (const Platform::RectTransform* step = handle.get())
      top = std::min(top, step->anchoredPosition().y - step->size().y * step->gameObject().transform().localScale().y * 0.5f);
  float bottom = -half;
  if (const GladeStateContainer* states = stateContainer_.get())
    if (const GladeProgressState* plate = states->progressState.get())
      if (const auto* r = plate->gameObject().GetComponent<Platform::RectTransform>())
        bottom = r->anchoredPosition().y + r->size().y * 0.5f;
  return {bottom, top};
}

// The flag is ignored: a forced appearance updates just like a plain one. The ground's colour goes
// by the record, with complete before locked and locked before next. The state container has the
// last word on locked_, so its view is updated before it is asked.
void Glade::UpdateGladeView(bool) {
  if (!record_) return;
  locked_ = !record_->IsUnlocked();
  if (auto* area = area_.get()) {
    Color c = kGladeOpen;
    if (record_->IsComplete())
      c = kGladeDone;
    else if (locked_)
      c = kGladeLocked;
    else if (isNextToComplete_)
      c = kGladeNext;
    area->SetColor(c);
  }
  RefreshTexts();
  if (GladeStateContainer* container = stateContainer_.get()) {
    container->UpdateView();
    locked_ = container->IsLocked();
  }
}

// Sets texts only and leaves steps and states as they are, so it can run after a change of
// language without a rebuild.
void Glade::RefreshTexts() {
  if (!record_) return;
  if (auto* title = title_.get())
    title->SetText(Corvanta::Core::Utils::LocalizeFormat("map_glade_title", "Glade {0}", {std::to_string(record_->Id)}));
  if (GladeStateContainer* container = stateContainer_.get()) container->RefreshTexts();
}

void Glade::SetProgress(int32_t value, int32_t total) {
  if (GladeStateContainer* container = stateContainer_.get()) container->SetProgress(value, total);
}

void Glade::SetProgressAnimated(int32_t value, int32_t total, bool showMiddleReward, std::function<void()> callback) {
  GladeStateContainer* container = stateContainer_.get();
  if (!container) {
    // Without a container there is nothing to play, but a caller waiting for the end must still go
    // on, so the callback runs at once.
    if (callback) callback();
    return;
  }
  container->SetProgressAnimated(value, total, showMiddleReward, std::move(callback));
}

int32_t Glade::MiddleNarrativePointStarsAmount() const {
  // A negative amount means none was set; 0 is a valid setting. The fallback is half the stars,
  // rounded down: 15 stars give 7.
  if (middleNarrativeStarsAmount_ >= 0) return middleNarrativeStarsAmount_;
  return record_ ? record_->StarsToComplete() / 2 : 0;
}

bool Glade::IsReachMiddleAfterAddedStars(int32_t starsAdded) const {
  if (!record_) return false;
  if (record_->CheckMiddleRewardShow()) return true;
  const int32_t middle = MiddleNarrativePointStarsAmount();
  // True only for the addition that crosses the middle, and the record must already include the
  // added stars. With a middle of 7 and a progress of 8 after adding 3, the glade went from 5 to 8
  // and the answer is true. Two more stars start from 8 and give false.
  return record_->StarsProgress() - starsAdded < middle && middle <= record_->StarsProgress();
}

Platform::Vector3 Glade::SpotlightTarget() const { return gameObject().transform().position(); }

// Changes the view only and writes nothing to the record, so the next UpdateGladeView sets the
// lock and the colour from the record again. The colour for a completed glade is not considered
// here.
void Glade::SetLocked(bool locked) {
  locked_ = locked;
  if (auto* area = area_.get()) area->SetColor(locked ? kGladeLocked : (isNextToComplete_ ? kGladeNext : kGladeOpen));
}

Platform::SceneObject* Glade::GetStarsTarget() const {
  const GladeStateContainer* container = stateContainer_.get();
  return container ? container->GetStarsTarget() : nullptr;
}

std::string Glade::ProgressText() const {
  const GladeStateContainer* container = stateContainer_.get();
  if (!container || !record_) return std::string();
  if (container->IsLocked()) return "Locked";
  const GladeProgressState* plate = container->progressState.get();
  // A completed glade, or one without a plate, is described from the record. Otherwise the text is
  // what the plate shows at the moment, which need not equal the record.
  if (container->ShowsCompleted() || !plate)
    return std::to_string(record_->StarsProgress()) + " / " + std::to_string(record_->StarsToComplete()) + " stars";
  return plate->CounterText() + " stars";
}

std::string Glade::LockedNoteText() const {
  // Without a valid next level there is no level to name, so the note only says that the step is
  // locked.
  if (nextLevel_ < 1) return Corvanta::Core::Utils::LocalizeFormat("map_glade_locked", "Locked");
  return Corvanta::Core::Utils::LocalizeFormat("map_step_locked_note", "Finish level {0} first", {std::to_string(nextLevel_)});
}

// One note per glade: a second tap removes the old note and starts the two seconds again. A level
// that is not in this glade is ignored.
void Glade::ShowLockedNote(int32_t level) {
  Platform::RectTransform* step = StepMarker(level);
  if (!step) return;
  if (SceneObject* old = lockedNote_.get()) SceneObject::Destroy(old);
  // Over the glade's other steps: the note is the glade's last child, above the step it explains.
  auto note = WidgetLooks::Panel(&gameObject(), {440, 90}, LockedNoteText());
  note->SetName("LockedNote");
  // One line in the bubble, in its middle; a language's longer note draws smaller.
  if (auto* label = note->GetComponentInChildren<Platform::TextLabel>()) {
    if (auto* labelRect = label->gameObject().GetComponent<Platform::RectTransform>()) {
      labelRect->SetAnchors({0, 0}, {1, 1});
      labelRect->SetPivot({0.5f, 0.5f});
      // With the anchors stretched to the panel's corners, a negative size is an inset: 18 units
      // at the left and right, 6 at the top and bottom.
      labelRect->SetSizeDelta({-36, -12});
      labelRect->SetAnchoredPosition({0, 0});
    }
    label->SetWrap(false);
    label->SetShrinkToFit(true);
  }
  auto* rect = note->GetComponent<Platform::RectTransform>();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // The step and the note are both children of the glade and anchored at its middle, so the step's
  // position can be used as it is.
  rect->SetAnchoredPosition(step->anchoredPosition() + Vector2{0, 100});
  lockedNote_ = note->handle();
  // The old timer is stopped before its handle is overwritten by the new one.
  note_.Stop();
  // The note's handle is passed as a parameter, which the coroutine copies into its own frame. A
  // capture would be gone with the temporary lambda when the routine resumes after the wait. If
  // the note was removed in the meantime, the handle is empty and nothing happens.
  note_ = StartRoutine(
      [](Platform::Handle<SceneObject> h) -> Platform::Routine {
        co_await Platform::Seconds{2.0f};
        if (SceneObject* o = h.get()) SceneObject::Destroy(o);
      }(lockedNote_),
      "Glade.LockedNote");
}

std::string Glade::LockedNote() const {
  const SceneObject* note = lockedNote_.get();
  const auto* label = note ? note->GetComponentInChildren<Platform::TextLabel>() : nullptr;
  return label ? label->text() : std::string();
}

StepButtonState Glade::StepStateOf(int32_t level) const {
  for (const auto& [id, state] : states_)
    if (id == level) return state;
  // A level of another glade also answers Locked, so the result alone does not show that the level
  // is here.
  return StepButtonState::Locked;
}

Platform::RectTransform* Glade::StepMarker(int32_t level) const {
  for (const auto& [id, rect] : steps_)
    if (id == level) return rect.get();
  return nullptr;
}

// ---- map ----

RadevoLevelMap* RadevoLevelMap::Create(SceneObject& parent, const std::string& name, int32_t id, const LevelMapLayout& layout) {
  // The strip is anchored and pivoted at the left middle, so its x is the offset of its left end
  // and glade positions count rightwards from there; UpdateGladesVisibility relies on this. The
  // width is only the two margins until Build knows the number of glades.
  auto object = SceneObject::Create(name.empty() ? std::string("RadevoLevelMap") : name, &parent);
  auto* rect = object->AddComponent<Platform::RectTransform>();
  rect->SetAnchors({0, 0.5f}, {0, 0.5f});
  rect->SetPivot({0, 0.5f});
  rect->SetSizeDelta({layout.margin * 2, layout.gladeHeight});
  rect->SetAnchoredPosition({0, 0});
  auto* self = object->AddComponent<RadevoLevelMap>();
  self->layout_ = layout;
  self->Id = id;
  self->rectTransform_ = SceneObject::HandleOf(rect);
  self->rectParentTransform_ = SceneObject::HandleOf(parent.GetComponent<Platform::RectTransform>());
  return self;
}

// Runs once per map object, guarded by built_ in Init. A later Init reuses these glades, so
// records of glades that were not in the first data find no view.
void RadevoLevelMap::Build(const UserLevelMapData& map) {
  built_ = true;
  SceneObject& self = gameObject();
  const size_t count = map.Glades.size();
  // The count is unsigned, so an empty map is caught before 1 is taken off. With a margin of 300
  // and a spacing of 900, five glades give 600 + 3600 = 4200.
  const float width = layout_.margin * 2 + layout_.gladeSpacing * static_cast<float>(count > 0 ? count - 1 : 0);
  const float height = layout_.gladeHeight + layout_.zigzag * 2 + 200;
  rectTransform_.get()->SetSizeDelta({width, height});
  // The ground under the whole strip; it takes the drags of the scroll view.
  auto ground = Ui(&self, "Ground", {width * 0.5f, 0}, {width, height});
  Shape(*ground, {0.36f, 0.6f, 0.3f, 0.35f}, Platform::SpriteShape::Rectangle);  // the background picture shows through
  // The glades alternate above and below the strip's middle, starting above, with the first one a
  // margin away from the left end.
  std::vector<Vector2> centres;
  for (size_t i = 0; i < map.Glades.size(); ++i)
    centres.push_back(
        {layout_.margin + layout_.gladeSpacing * static_cast<float>(i), (i % 2 == 0 ? 1.0f : -1.0f) * layout_.zigzag});
  // The path from glade to glade, drawn first so that the glades lie on it.
  auto path = Ui(&self, "Path", {0, 0}, {width, height});
  for (size_t i = 0; i + 1 < centres.size(); ++i) {
    const Vector2 a = centres[i], b = centres[i + 1];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // The number of gaps, not of dots: a length of 922 with a spacing of 100 gives 9 gaps and 10
    // dots, both ends included. At least one gap keeps the division for t valid when two glades
    // lie close together.
    const int dots = std::max(1, static_cast<int>(length / layout_.pathDotSpacing));
    for (int d = 0; d <= dots; ++d) {
      const float t = static_cast<float>(d) / static_cast<float>(dots);
      auto dot = Ui(path.get(), "Dot", {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, {layout_.pathDot, layout_.pathDot});
      Decor(*dot, kPath, Platform::SpriteShape::Ellipse);
    }
  }
  Glades.clear();
  for (size_t i = 0; i < map.Glades.size(); ++i) {
    const auto& record = map.Glades[i];
    auto object =
        Ui(&self, "Glade " + std::to_string(record ? record->Id : 0), centres[i], {layout_.gladeWidth, layout_.gladeHeight});
    auto* glade = object->AddComponent<Glade>();
    // An empty record keeps its place in the strip under id 0, so the glades after it do not move
    // up. Init passes over such a record and the glade stays bare.
    glade->SetId(record ? record->Id : 0);
    Glades.push_back(SceneObject::HandleOf(glade));
  }
  // The buttons to the neighbouring maps, at the strip's ends.
  auto next =
      WidgetLooks::Button(&self, Corvanta::Core::Utils::LocalizeFormat("map_next_map", "Next map >"), "NEXT_MAP", {300, 120});
  auto* nextRect = next->GetComponent<Platform::RectTransform>();
  // Anchored to the strip's right end, the button follows the width, while the one for the
  // previous map stays at the left end.
  nextRect->SetAnchors({1, 0.5f}, {1, 0.5f});
  nextRect->SetAnchoredPosition({-190, -height * 0.5f + 140});
  buttonNext = SceneObject::HandleOf(next->GetComponent<Platform::Button>());
  // The map only reports the tap; switching is left to whoever listens.
  buttonNext.get()->onClick.Add([this] { ButtonNextClicked.Invoke(); });
  auto previous = WidgetLooks::Button(&self, Corvanta::Core::Utils::LocalizeFormat("map_previous_map", "< Previous map"),
                                      "PREVIOUS_MAP", {340, 120});
  auto* previousRect = previous->GetComponent<Platform::RectTransform>();
  previousRect->SetAnchors({0, 0.5f}, {0, 0.5f});
  previousRect->SetAnchoredPosition({210, -height * 0.5f + 140});
  buttonPrevious = SceneObject::HandleOf(previous->GetComponent<Platform::Button>());
  buttonPrevious.get()->onClick.Add([this] { ButtonPreviousClicked.Invoke(); });
  // Made after the glades, so that it is drawn over the steps it marks.
  auto marker = Ui(&self, "NextLevelMarker", {0, 0}, {150, 150});
  Decor(*marker, {0, 0, 0, 0}, Platform::SpriteShape::Ellipse)->SetOutline(12, kMarker);
  // The flag points at the step from the gap between it and its diagonal neighbours: straight
  // above or beside it, it would cover the next row's number.
  const float gap = layout_.stepSpacing * 0.5f;
  auto flag = Centred(marker.get(), "Flag", {gap, gap}, {60, 50});
  flag->transform().SetLocalEulerAngles({0, 0, -45});
  Decor(*flag, kMarker, Platform::SpriteShape::TriangleDown);
  nextLevelMarker_ = SceneObject::HandleOf(marker->GetComponent<Platform::RectTransform>());
}

// Can be called again to bring the view up to date with changed records. The camera and the last
// number are not used. Without map data only the buttons and the two progress values are set.
void RadevoLevelMap::Init(std::shared_ptr<UserLevelMapData> userLevelMapData, std::shared_ptr<UserProfileData> profile,
                          Platform::Camera*, int32_t) {
  mapData_ = std::move(userLevelMapData);
  profile_ = std::move(profile);
  if (!built_ && mapData_) Build(*mapData_);
  if (auto* next = buttonNext.get()) next->gameObject().SetActive(true);
  if (auto* previous = buttonPrevious.get()) previous->gameObject().SetActive(Id != 1);
  // The last entry of the list counts, not the highest id. With no completed glade the value is 0,
  // which leaves glade 1 unlocked.
  lastCompletedGladeId_ = (profile_ && !profile_->completedGlades.empty()) ? profile_->completedGlades.back() : 0;
  // The first level not yet won: 14 won levels give 15, and a missing profile gives 1.
  nextLevel_ = profile_ ? profile_->CompleteLevelsAmount() + 1 : 1;
  if (!mapData_) return;
  std::shared_ptr<UserGladeData> previousRecord;
  for (const auto& record : mapData_->Glades) {
    if (!record) continue;
    Glade* glade = GladeById(record->Id);
    if (!glade) {
      // A record without a view still counts as the neighbour of the next one, so the test for the
      // first locked glade stays right.
      previousRecord = record;
      continue;
    }
    // Every glade up to the one after the last completed is open: with 3 completed, glades 1 to 4
    // are unlocked and 5 is locked.
    const bool unlocked = lastCompletedGladeId_ + 1 >= record->Id;
    // Written only when it changes: every write is a save.
    if (record->IsUnlocked() != unlocked) record->SetIsUnlocked(unlocked);
    // Reads the lock that the previous pass has just written, so the records must be in order and
    // written before this test. In the example glade 5 is the first locked one and glade 6 is not.
    // The first record of a map has no neighbour and never counts as first locked.
    const bool firstLocked = !unlocked && previousRecord && previousRecord->IsUnlocked();
    glade->Init(record, firstLocked, lastCompletedGladeId_ + 1 == record->Id, nextLevel_, layout_);
    previousRecord = record;
  }
  // Must follow the loop, as the steps it looks for are made by Glade::Init.
  PlaceNextLevelMarker();
}

void RadevoLevelMap::RefreshTexts() {
  for (const auto& handle : Glades)
    if (Glade* glade = handle.get()) glade->RefreshTexts();
  auto caption = [](const Platform::Handle<Platform::Button>& button, const char* key, const char* english) {
    if (Platform::Button* b = button.get())
      if (auto* label = WidgetLooks::LabelOf(b->gameObject()))
        label->SetText(Corvanta::Core::Utils::LocalizeFormat(key, english));
  };
  caption(buttonNext, "map_next_map", "Next map >");
  caption(buttonPrevious, "map_previous_map", "< Previous map");
}

Glade* RadevoLevelMap::GladeOfLevel(int32_t level) const {
  for (const auto& handle : Glades)
    if (Glade* glade = handle.get(); glade && glade->StepMarker(level)) return glade;
  return nullptr;
}

// Searches all glades for the next level's step. The marker is a child of the strip, so the
// glade's centre and the step's offset are added: a glade at (1200, -100) and a step at (75, 150)
// put it at (1275, 50).
void RadevoLevelMap::PlaceNextLevelMarker() {
  auto* marker = nextLevelMarker_.get();
  if (!marker) return;
  for (const auto& handle : Glades) {
    const Glade* glade = handle.get();
    const Platform::RectTransform* step = glade ? glade->StepMarker(nextLevel_) : nullptr;
    if (!step) continue;
    marker->gameObject().SetActive(true);
    marker->SetAnchoredPosition(glade->GetBounds() + step->anchoredPosition());
    return;
  }
  // The next level lies on another map (or past the last level): no marker here.
  marker->gameObject().SetActive(false);
}

// The glades are started before shown_ is set; until then UpdateGladesVisibility returns at once,
// so no glade is switched by scrolling before its start.
void RadevoLevelMap::Show() {
  for (const auto& handle : Glades)
    if (Glade* glade = handle.get()) glade->OnStart();
  shown_ = true;
  UpdateGladesVisibility();
}

void RadevoLevelMap::UpdateGladesVisibility() {
  if (!shown_) return;
  const Platform::RectTransform* rect = rectTransform_.get();
  const Platform::RectTransform* view = rectParentTransform_.get();
  if (!rect || !view) return;
  // The view's span in the strip's coordinates.
  const float left = -rect->anchoredPosition().x;
  // A strip moved to x = -1000 under a view 1920 wide shows its span from 1000 to 2920. A glade
  // 800 wide at 900 reaches 1300 and is visible; one that only touches an edge is not.
  const float right = left + view->rect().width;
  for (const auto& handle : Glades) {
    Glade* glade = handle.get();
    if (!glade) continue;
    const float x = glade->GetBounds().x;
    const float half = layout_.gladeWidth * 0.5f;
    const bool visible = x + half > left && x - half < right;
    // Colours and texts are renewed only when a glade enters or leaves the view, not at every move
    // of the strip.
    if (visible != glade->IsVisible()) {
      glade->SetVisible(visible);
      glade->UpdateGladeView();
    }
  }
}

size_t RadevoLevelMap::VisibleGladesCount() const {
  size_t n = 0;
  for (const auto& handle : Glades)
    if (const Glade* glade = handle.get(); glade && glade->IsVisible()) ++n;
  return n;
}

void RadevoLevelMap::UpdateGladeView(Glade* glade, bool forceAppear) {
  if (glade) glade->UpdateGladeView(forceAppear);
}

void RadevoLevelMap::SetGladeProgress(int32_t gladeId, int32_t value, int32_t total) {
  if (Glade* glade = GladeById(gladeId)) glade->SetProgress(value, total);
}

void RadevoLevelMap::SetGladeLocked(int32_t gladeId, bool locked) {
  if (Glade* glade = GladeById(gladeId)) glade->SetLocked(locked);
}

Glade* RadevoLevelMap::GladeById(int32_t gladeId) const {
  for (const auto& handle : Glades)
    if (Glade* glade = handle.get(); glade && glade->Id() == gladeId) return glade;
  return nullptr;
}

// Hides the glades and drops all listeners of the two button events. The objects are not destroyed
// here, and Glades keeps its handles.
void RadevoLevelMap::Destroy() {
  for (const auto& handle : Glades)
    if (Glade* glade = handle.get()) glade->gameObject().SetActive(false);
  ButtonNextClicked.Clear();
  ButtonPreviousClicked.Clear();
}

}  // namespace Tillbrook::Game
