/*
 * Builds and refreshes the scene objects through which the editor shows cards, backgrounds and
 * lock areas. A card is a root with a turning container that holds a front and a back, each a
 * plate with a glyph, and its looks come from CardMaterialsConfig, which maps card values and
 * types to colours and text. The views reach their scene objects through handles and test each one
 * before use, so an object that is gone is skipped. The lock view extends the game's own, showing
 * areas at once and reporting their bounds.
 */
#include "tools/leveltools/EditorViews.h"

#include <algorithm>
#include <cmath>

#include "game/table/CardModel.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game {

namespace {

constexpr Platform::Vector2 kCardSize{1.6f, 2.2f};
constexpr Platform::Color kRed{0.8f, 0.12f, 0.12f, 1};
constexpr Platform::Color kBlack{0.1f, 0.1f, 0.12f, 1};

std::string RankText(CARD_RANK rank) {
  static const char* ranks[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  const auto r = static_cast<int32_t>(rank);
  // The empty entry at index 0 lets the rank's number serve as the index: 11 gives "J". Ranks
  // outside 1 to 13 yield an empty text instead of reading past the table.
  return r >= 1 && r <= 13 ? ranks[r] : "";
}

std::string SuitText(CARD_SUIT suit) {
  switch (suit) {
    case CARD_SUIT::SPADES: return "\u2660";
    case CARD_SUIT::HEARTS: return "\u2665";
    case CARD_SUIT::DIAMONDS: return "\u2666";
    case CARD_SUIT::CLUBS: return "\u2663";
    // No suit leaves the switch and gives an empty text, so a card with a rank alone shows just
    // the rank.
    case CARD_SUIT::NONE: break;
  }
  return "";
}

// One side of the card: a rounded plate and its glyph.
std::shared_ptr<Platform::SceneObject> Side(Platform::SceneObject& parent, const std::string& name, float depth,
                                            Platform::Handle<Platform::SpriteRenderer>& plate,
                                            Platform::Handle<Platform::TextLabel>& glyph) {
  auto side = Platform::SceneObject::Create(name, &parent);
  side->transform().SetLocalPosition({0, 0, depth});
  auto* sprite = side->AddComponent<Platform::SpriteRenderer>();
  sprite->SetShape(Platform::SpriteShape::RoundedRectangle);
  // Plate and label share one size, so the centred glyph sits in the middle of the plate.
  sprite->SetSize(kCardSize);
  sprite->SetCornerRadius(0.15f);
  sprite->SetOutline(0.04f, {0.2f, 0.2f, 0.2f, 1});
  plate = Platform::SceneObject::HandleOf(sprite);
  auto text = Platform::SceneObject::Create("Glyph", side.get());
  auto* label = text->AddComponent<Platform::TextLabel>();
  label->SetFontSize(0.6f);
  label->SetSize(kCardSize);
  label->SetAlignment(Platform::TextAlign::MiddleCenter);
  label->SetBold(true);
  label->SetRaycastTarget(false);
  glyph = Platform::SceneObject::HandleOf(label);
  return side;
}

void Paint(const Platform::Handle<Platform::SpriteRenderer>& plate, const Platform::Handle<Platform::TextLabel>& glyph,
           const CardMaterial& m) {
  // Plate and glyph are tested separately: if one is gone, the other is still painted.
  if (Platform::SpriteRenderer* p = plate.get()) p->SetColor(m.color);
  if (Platform::TextLabel* g = glyph.get()) {
    g->SetText(m.glyph);
    g->SetColor(m.ink);
  }
}

}  // namespace

// ---- the materials ----

CardMaterial CardMaterialsConfig::GetMaterial(const CardValueModel* value) const { return faces ? faces(value) : CardMaterial{}; }

// Without a callback the result is a default CardMaterial, so a config with nothing set can still
// be used.
CardMaterial CardMaterialsConfig::GetCardBackMaterial(CARD_TYPE type) const { return backs ? backs(type) : CardMaterial{}; }

CardMaterialsConfig CardMaterialsConfig::Default() {
  CardMaterialsConfig config;
  config.faces = [](const CardValueModel* value) {
    CardMaterial m;
    // A card without a value keeps the default material, with no rank or suit written on it.
    if (!value) return m;
    m.glyph = RankText(value->rank) + SuitText(value->suit);
    // Hearts and diamonds are red; everything else, a missing suit included, is black.
    m.ink = value->suit == CARD_SUIT::HEARTS || value->suit == CARD_SUIT::DIAMONDS ? kRed : kBlack;
    return m;
  };
  config.backs = [](CARD_TYPE type) {
    CardMaterial m;
    m.ink = {1, 1, 1, 1};
    switch (type) {
      case CARD_TYPE::REGULAR_CARD: m.color = {0.22f, 0.4f, 0.72f, 1}; break;
      case CARD_TYPE::WILD_CARD: m.color = {0.55f, 0.3f, 0.7f, 1}, m.glyph = "W"; break;
      case CARD_TYPE::BONUS_CARD: m.color = {0.3f, 0.62f, 0.3f, 1}, m.glyph = "+"; break;
      // Types without a look of their own share one colour and show their enum number, which tells
      // them apart on the field.
      default: m.color = {0.72f, 0.45f, 0.2f, 1}, m.glyph = std::to_string(static_cast<int32_t>(type)); break;
    }
    return m;
  };
  return config;
}

// ---- the card ----

std::shared_ptr<LevelEditorCard> LevelEditorCard::Build(Platform::SceneObject& parent, CardModelPtr model,
                                                        CardMaterialsConfig materials) {
  auto card = std::make_shared<LevelEditorCard>();
  card->_materialsConfig = std::move(materials);
  auto root = Platform::SceneObject::Create("LevelEditorCard", &parent);
  // The position is read here, before the model is moved into SetModel at the end; after that move
  // the local pointer is empty.
  if (model) root->transform().SetLocalPosition({model->x, model->y, 0});
  auto rotation = Platform::SceneObject::Create("Rotation", root.get());
  card->root = root->handle();
  card->rotationContainer = rotation->handle();
  // Only the front's handle is kept, because Open and Close switch the front on and off while the
  // back stays active. The small depths of -0.01 and 0.01 keep the two plates from lying in one
  // plane.
  card->frontObject = Side(*rotation, "Front", -0.01f, card->frontRenderer, card->frontGlyph)->handle();
  Side(*rotation, "Back", 0.01f, card->backRenderer, card->backGlyph);
  card->SetModel(std::move(model));
  return card;
}

void LevelEditorCard::Open() {
  if (Platform::SceneObject* front = frontObject.get()) front->SetActive(true);
  RegularCard::Open();
  // Set after the base call, so the container ends at zero whatever turn the base class gave it.
  // Close follows the same order with the closed angle.
  if (Platform::SceneObject* r = rotationContainer.get()) r->transform().SetLocalEulerAngles({0, 0, 0});
}

void LevelEditorCard::Close() {
  if (Platform::SceneObject* front = frontObject.get()) front->SetActive(false);
  RegularCard::Close();
  if (Platform::SceneObject* r = rotationContainer.get()) r->transform().SetLocalEulerAngles({0, kClosedRotationY, 0});
}

void LevelEditorCard::UpdateView() {
  const CardModelPtr& model = Model();
  // Without a model the card shows the default face and a regular card's back.
  Paint(frontRenderer, frontGlyph, _materialsConfig.GetMaterial(model ? model->cardValue.get() : nullptr));
  Paint(backRenderer, backGlyph, _materialsConfig.GetCardBackMaterial(model ? model->cardType : CARD_TYPE::REGULAR_CARD));
}

// ---- the background ----

void EditorBackgroundManager::UpdateView(const std::string& asset) {
  (void)asset;
  Platform::SceneObject* container = container_.get();
  if (!container) return;
  // The old background goes first, or each refresh would stack another one in the container. The
  // new one is chosen by GetBackgroundName, not by the argument.
  container->DestroyChildren();
  // The picking never selects it: the designer picks cards over it.
  if (const auto made = CreateBackground(GetBackgroundName(), container)) made->SetLayer(kUnselectableLayer);
}

// ---- the dice side ----

void EditorDiceSide::Touch(const Platform::SceneObject& other, bool on) {
  // Contacts with other tags leave the state as it was; a Finish contact sets it on touch and
  // clears it on release, as `on` says.
  if (!other.CompareTag(kFinishTag)) return;
  collided_ = on;
}

// ---- the lock areas ----

std::shared_ptr<Platform::SceneObject> LockMechanicsViewEditor::Create(Platform::SceneObject* parent) {
  auto object = Platform::SceneObject::Create("LockMechanicsViewEditor", parent);
  object->AddComponent<LockMechanicsViewEditor>();
  return object;
}

void LockMechanicsViewEditor::AddAreaView(const std::shared_ptr<LockedAreaModel>& area) {
  LockMechanicsView::AddAreaView(area);
  // Unlike the game's view: shown at once, and its locks with it.
  if (areas_.empty()) return;
  // The base call appends to areas_, so the last entry is the area just added. The appeared flags
  // are set together with the visibility so that the two agree.
  AreaView& view = areas_.back();
  if (Platform::SceneObject* o = view.object.get()) o->SetActive(true);
  view.appeared = true;
  for (LockView& lock : view.locks) {
    if (Platform::SceneObject* o = lock.object.get()) o->SetActive(true);
    lock.appeared = true;
  }
}

std::vector<LockedAreaInfo> LockMechanicsViewEditor::LockCardsAreas() const {
  std::vector<LockedAreaInfo> out;
  // Gives one entry per view, with id 0 where the model is missing, whereas Areas leaves such
  // views out.
  for (const AreaView& area : areas_) out.push_back({area.model ? area.model->Id : 0, area.bounds});
  return out;
}

std::vector<LockArea> LockMechanicsViewEditor::Areas() const {
  std::vector<LockArea> out;
  for (const AreaView& area : areas_) {
    const Platform::SceneObject* bounds = area.bounds.get();
    const Platform::SpriteRenderer* frame = bounds ? bounds->GetComponent<Platform::SpriteRenderer>() : nullptr;
    if (!area.model || !frame) continue;
    // The box's bounds as the level sees them: the turned box's extent around its centre.
    const Platform::Vector3 centre = bounds->transform().position();
    const float turn = area.model->rotation * 3.14159265f / 180.0f;
    // Absolute values, because the extent is the same for a turn either way and must not go
    // negative. A 4 by 2 box turned by 90 degrees has c = 0 and s = 1, so halfW is 1 and halfH is
    // 2: width and height change places. At 45 degrees both halves are about 2.12.
    const float c = std::fabs(std::cos(turn)), s = std::fabs(std::sin(turn));
    const Platform::Vector2 size = frame->size();
    const float halfW = (size.x * c + size.y * s) * 0.5f, halfH = (size.x * s + size.y * c) * 0.5f;
    out.push_back({area.model->Id, LayoutRect{centre.x - halfW, centre.y - halfH, centre.x + halfW, centre.y + halfH}});
  }
  return out;
}

}  // namespace Tillbrook::Game
