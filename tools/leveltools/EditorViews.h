#pragma once
// The level editor's views: a card that shows its face or its back and nothing of the game's
// state, the editor's background, the dice side's contact probe, and the editor's variants of the
// mechanic views (the lock areas with their locks shown at once, whose bounds mark the cards
// under them; the moving patterns, as the editor's templates take them).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/cards/CardEnums.h"
#include "game/table/CardValueModel.h"
#include "game/table/Cards.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "round/mechanics/LockMechanicsView.h"
#include "round/mechanics/MovingPatternMechanicRules.h"
#include "tools/leveltools/LayoutTools.h"
#include "ui/backgrounds/GameBackgrounds.h"

namespace Platform {
class SpriteRenderer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

// What a card's side is drawn with: a colour and a glyph.
struct CardMaterial {
  Platform::Color color{1, 1, 1, 1};
  Platform::Color ink{0, 0, 0, 1};
  std::string glyph;
  bool operator==(const CardMaterial&) const = default;
};

// The faces by card value and the backs by card type the editor's cards are drawn with.
class CardMaterialsConfig {
 public:
  std::function<CardMaterial(const CardValueModel* value)> faces;
  std::function<CardMaterial(CARD_TYPE type)> backs;
  CardMaterial GetMaterial(const CardValueModel* value) const;
  CardMaterial GetCardBackMaterial(CARD_TYPE type) const;
  // The editor's own: a white face with the rank and the suit (hearts and diamonds red), an empty
  // face for a card without a value; a blue back, the mechanic cards' in a colour of their own.
  static CardMaterialsConfig Default();
};

// A card of the editor's table: its face shows while it is open, its back while it is closed,
// turned as the game turns a closed card. It listens to nothing and shows no game state.
class LevelEditorCard : public RegularCard {
 public:
  LevelEditorCard() {}
  static constexpr float kClosedRotationY = 180;
  std::string_view ClassName() const override { return "LevelEditorCard"; }

  // The card's objects under the parent: its turning container with the face (front object) and
  // the back, each a plate and a glyph.
  static std::shared_ptr<LevelEditorCard> Build(Platform::SceneObject& parent, CardModelPtr model, CardMaterialsConfig materials);
  void Open() override;
  void Close() override;
  // The face takes the material of the card's value, the back that of the card's type.
  void UpdateView() override;
  void Destroy() override {}

  Platform::Handle<Platform::SceneObject> root, rotationContainer, frontObject;
  Platform::Handle<Platform::SpriteRenderer> frontRenderer, backRenderer;
  Platform::Handle<Platform::TextLabel> frontGlyph, backGlyph;
  CardMaterialsConfig _materialsConfig;
};

// The bonus card on the editor's table: nothing of its counter or its state.
class LevelEditorBonusCard : public BonusCard {
 public:
  LevelEditorBonusCard() {}
  std::string_view ClassName() const override { return "LevelEditorBonusCard"; }
  void UpdateView() override {}
  void Destroy() override {}
};

// The editor's background: the container emptied, then the picture "Background_{id + 1}" made
// under it by CreateBackground (none: the editor's own object stands in) and put on the layer no
// pick reaches.
class EditorBackgroundManager : public BackgroundManager {
 public:
  EditorBackgroundManager(std::shared_ptr<BackgroundFactory> factory, Platform::SceneObject* container, int32_t backgroundId)
      : BackgroundManager(std::move(factory)),
        container_(container ? container->handle() : Platform::Handle<Platform::SceneObject>{}),
        id_(backgroundId) {}
  void UpdateView(const std::string& asset) override;
  std::string GetBackgroundName() const override { return "Background_" + std::to_string(id_ + 1); }
  virtual std::shared_ptr<Platform::SceneObject> CreateBackground(const std::string& name, Platform::SceneObject* parent) {
    (void)name;
    (void)parent;
    return nullptr;
  }

 private:
  Platform::Handle<Platform::SceneObject> container_;
  int32_t id_ = 0;
};

// A side of the dice in the editor: whether it touches the object tagged "Finish".
class EditorDiceSide : public Platform::Component {
 public:
  static constexpr const char* kFinishTag = "Finish";
  std::string ClassName() const override { return "EditorDiceSide"; }
  bool Collided() const { return collided_; }
  // A contact begins, lasts or ends; contacts with objects of another tag change nothing.
  void OnContactStart(const Platform::SceneObject& other) { Touch(other, true); }
  void OnContactStay(const Platform::SceneObject& other) { Touch(other, true); }
  void OnContactEnd(const Platform::SceneObject& other) { Touch(other, false); }
  void ResetState() { collided_ = false; }

 private:
  void Touch(const Platform::SceneObject& other, bool on);
  bool collided_ = false;
};

// One lock area as the layout tools see it: its id and the object whose box bounds it.
struct LockedAreaInfo {
  int32_t Id = 0;
  Platform::Handle<Platform::SceneObject> lockObject;
};

// The lock mechanic's view in the editor: every area and its locks shown as soon as it is made.
class LockMechanicsViewEditor : public LockMechanicsView {
 public:
  std::string ClassName() const override { return "LockMechanicsViewEditor"; }
  static std::shared_ptr<Platform::SceneObject> Create(Platform::SceneObject* parent);
  // One entry per area, in order (a new list each call).
  std::vector<LockedAreaInfo> LockCardsAreas() const;
  // The areas' boxes in the level's coordinates, for marking the cards under them.
  std::vector<LockArea> Areas() const;

 protected:
  void AddAreaView(const std::shared_ptr<LockedAreaModel>& area) override;
};

// The moving patterns' views as the editor's templates take them: the game's own.
class MovingPatternMechanicsViewEditor : public MovingPatternMechanicsView {
 public:
  std::string ClassName() const override { return "MovingPatternMechanicsViewEditor"; }
};
class VerticalMovingPatternMechanicsViewEditor : public MovingPatternMechanicsView {
 public:
  std::string ClassName() const override { return "VerticalMovingPatternMechanicsViewEditor"; }
};

}  // namespace Tillbrook::Game
