#pragma once
// The album screens' looks, drawn in code from shapes and text (no art ships): an album card's
// face (its frame in the rarity's colour, a picture made from the card's icon name, its name and
// one gem per rarity step), the card back, an empty slot, and the flying card backs that go from
// an opened pack into the album badge. The numbers are those of the dialogs' canvas (1080 x 1920),
// so that the texts stay readable on a phone-sized window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "data/EventRecords.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class CollectionViewConfig;
struct CardView;
class DialogButton;

namespace AlbumLooks {

inline constexpr Platform::Color kInk{0.27f, 0.17f, 0.07f, 1};
inline constexpr Platform::Color kPaper{0.99f, 0.95f, 0.86f, 1};
inline constexpr Platform::Color kWood{0.55f, 0.36f, 0.16f, 1};
inline constexpr Platform::Color kGreen{0.36f, 0.69f, 0.26f, 1};
inline constexpr Platform::Color kRed{0.85f, 0.33f, 0.31f, 1};

// "#RRGGBB" (or "#RRGGBBAA"); the fallback for anything else.
Platform::Color ParseColor(const std::string& text, Platform::Color fallback);
// The rarity's frame and gem colours of the view (a neutral one for a rarity it lacks).
Platform::Color FrameColor(const CollectionViewConfig* view, int32_t rarity);
Platform::Color GemColor(const CollectionViewConfig* view, int32_t rarity);
// One reward's words ("1,500 coins", "2 x wild card").
std::string RewardLine(const RewardData& reward);
// The localized text of a key; the key's own words when no language has it.
std::string Text(const std::string& key, const std::string& english = {});

Platform::TextLabel* Label(Platform::SceneObject& parent, const char* name, float x, float y, float w, float h, float size,
                           Platform::Color color, bool bold = true);
// A rounded plate under the parent, centred at (x, y).
std::shared_ptr<Platform::SceneObject> Plate(Platform::SceneObject& parent, const char* name, float x, float y, float w, float h,
                                             Platform::Color color, float corner = 18, bool raycast = false);
// A dialog button reporting `action` with the caption shown.
DialogButton* Button(Platform::SceneObject& parent, const std::string& action, const std::string& caption, float x, float y,
                     float w, float h, Platform::Color color, float fontSize = 40);
// Sets the action string a dialog button reports.
void SetAction(DialogButton* button, const std::string& action);

// The parts of one drawn card, for the views that show it.
struct CardLook {
  Platform::Handle<Platform::SceneObject> root, face, empty, back, newTag, gems;
  Platform::Handle<Platform::TextLabel> name, note;
};
// A card of w x h under the parent at (x, y): face (hidden until filled), empty look and back.
CardLook BuildCard(Platform::SceneObject& parent, const std::string& name, float x, float y, float w, float h);
// Fills the face with the card's picture, name and rarity.
void FillCard(CardLook& look, const CollectionViewConfig* view, const CardView* card, int32_t rarity);
// Which side shows: the face, the empty slot or the back.
enum class CardSide { Face, Empty, Back };
void ShowSide(CardLook& look, CardSide side);

}  // namespace AlbumLooks

// The card backs of an opened pack flying into a badge: one back per card, the duplicates hidden
// (only new cards go into the album), each starting a pause after the one before, shrinking to a
// tenth while it flies. With a fake badge the view draws its own badge over the dialogs and the
// cards fly there. The callback comes when the badge's own little show has ended; the view then
// destroys itself.
class FlyingAlbumCards : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float kFlightSeconds = 0.3f;
  static constexpr float kFakeBadgeSeconds = 1.2f;
  std::vector<Platform::Handle<Platform::SceneObject>> _cardBacks;
  Platform::Handle<Platform::SceneObject> _fakeBadgeContainer;
  Platform::Handle<Platform::SceneObject> _target;
  float _targetScale = 0.1f;
  float _waitBetweenCards = 0.1f;

  // "FlyingAlbumCards_<n>" under the parent: n card backs in a fan in the middle of the screen.
  static FlyingAlbumCards* Build(Platform::SceneObject& parent, int32_t cards);
  void Init(Platform::SceneObject* target, std::vector<bool> dupesList, bool isFakeBadgeNeeded);
  void ShowFlyAnimation(float delay, std::function<void()> callback);
  int32_t Flying() const { return isWaitingTween_; }
  // The card backs that fly (the new cards).
  int32_t CardsToFly() const;
  std::string ClassName() const override { return "FlyingAlbumCards"; }

 private:
  Platform::Routine Fly(float delay, std::function<void()> callback);
  std::vector<bool> dupes_;
  int32_t isWaitingTween_ = 0;
  Platform::RoutineHandle routine_;
};

}  // namespace Tillbrook::Game
