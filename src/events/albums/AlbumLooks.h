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
namespace Corvanta::Core::ResourceManagement {
class ObjectTemplate;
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
// A label's text, written only when it changes; an object shown or hidden. A part that is gone is
// passed over.
void SetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text);
void SetShown(const Platform::Handle<Platform::SceneObject>& o, bool shown);
// A finished plate takes its prize's place: what the prize said goes while the plate shows, as a
// plate drawn over it would still let it show through at its edges and in the layout.
void ShowFinished(const Platform::Handle<Platform::SceneObject>& finished, bool shown);
// The words of a reward list, one reward a line ("5,000 coins", "2 wild cards").
std::string RewardsText(const std::vector<RewardData>& rewards);

// The frame every album screen is drawn in: the template's dialog frame (panel, title, no text)
// with its size, the given width and height when the template names none.
struct DialogShell {
  std::shared_ptr<Platform::SceneObject> root, panel;
  Platform::TextLabel* title = nullptr;
  float w = 0, h = 0;
};
DialogShell BuildShell(const Corvanta::Core::ResourceManagement::ObjectTemplate& t, Platform::SceneObject* parent, float width,
                       float height);
// The foot of the album and collection screens: the pack shop (returned, as the screens hide it
// once every card is owned), the info and the close.
Platform::SceneObject* FootButtons(const DialogShell& shell);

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

// A prize layer over a screen: a dimmed cover, a card with its header, (for the endings) a row of
// album cards for show, what it pays, its collect button ("CollectReward") and a close in its corner
// (the prize then waits for another time). The prize's coin
// waits hidden where the screen shows the prize (`coinFrom`, in the panel) and flies into the card.
struct PrizeLayerLook {
  Platform::Handle<Platform::SceneObject> layer, coinTemplate, coinAnchor, cardsRow, close;
  Platform::Handle<Platform::TextLabel> header, rewards;
  std::vector<CardLook> cards;
};
PrizeLayerLook BuildPrizeLayer(const DialogShell& shell, const char* name, int32_t cards, Platform::Vector2 coinFrom);
// Shows the layer with its header and rewards, growing into view.
void OpenPrizeLayer(PrizeLayerLook& look, const std::string& header, const std::string& rewards);
inline constexpr float kPrizeLayerSeconds = 0.25f;
// The prize's coin: a copy of the waiting coin leaves its place under the layer's anchor, growing to
// its full size on its way there over `seconds`; it is gone once it lands, and `landed` is called.
// Returns the copy (none when the layer has no coin).
Platform::SceneObject* FlyRewardCoin(const PrizeLayerLook& look, float seconds, std::function<void()> landed = nullptr);
inline constexpr const char* kFlyingRewardCoin = "FlyingRewardCoin";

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
