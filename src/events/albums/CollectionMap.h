#pragma once
// The album event on the map: its badge in the HUD's column (the time left and a counter of the
// new cards: cards won and not yet shown in their album), the map steps that bring it alive (its
// first appearance during the introduction, the counter's update, the card backs of an opened pack
// flying into it), and its four presenters:
//   the introduction (once per player): the story, the free starter pack opened in the pack
//     dialog with its cards flying to the badge, the badge appearing, album 0, the collection;
//   the progress: an album whose prize waits, then the collection (a tap on the badge opens it too);
//   the ending of a finished run: the collection in its ending form, which pays what is owed;
//   the packs: every pending pack opened one after another by the player's taps, its cards flying
//     to the badge, then an album whose prize waits or the badge's counter.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "platform/engine/Routine.h"
#include "ui/components/Badges.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class CollectionManager;
class ActionManager;

struct CollectionActionTypes {
  static constexpr const char* COLLECTION_BADGE_APPEAR = "COLLECTION_BADGE_APPEAR";
  static constexpr const char* COLLECTION_BADGE_FLYING_CARDS = "COLLECTION_BADGE_FLYING_CARDS";
  static constexpr const char* COLLECTION_BADGE_FLYING_CARDS_FLY = "COLLECTION_BADGE_FLYING_CARDS_FLY";
  static constexpr const char* COLLECTION_BADGE_PROGRESS = "COLLECTION_BADGE_PROGRESS";
};

// The steps' records.
struct CollectionBadgeStepData {
  std::function<void()> OnCompleteCallback;
};
struct CollectionFlyingCardsData {
  std::string TemplateName;  // "FlyingAlbumCards_<cards>"
  std::function<void()> OnCompleteCallback;
  std::function<std::vector<bool>()> GetDupesList;
};

// The new cards of every album: the cards whose status is Pending.
int32_t NewCardsCount(const CollectionManager& albums);

class CollectionBadge : public BaseEventBadge {
 public:
  Platform::Handle<Platform::TextLabel> _cardsCountText;
  Platform::Handle<Platform::SceneObject> _cardsCounter;
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void SetCounterInstant(int32_t amount);
  void ShowReactToCard();
  // Grows into view; the callback when it stands.
  void ShowAppear(std::function<void()> callback);
  int32_t ShownCount() const { return shown_; }
  std::string ClassName() const override { return "CollectionBadge"; }

 private:
  Platform::Routine Appear(std::function<void()> callback);
  int32_t shown_ = 0;
};

class CollectionBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "collectionBadgeContainer";
  void Init(const std::shared_ptr<CollectionManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  void SetWaitingFtue(bool waiting) { isWaitingFtue_ = waiting; }
  bool IsWaitingFtue() const { return isWaitingFtue_; }
  // Ignored while the introduction holds the badge.
  void Hide() override;
  void OnClick() override;
  void SetCardsAmountInstant();
  CollectionBadge* CollectionBadgeView() const;
  std::string ClassName() const override { return "CollectionBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<CollectionManager> manager_;
  MetaGameEventBadgeFactory badges_;
  bool isWaitingFtue_ = false;
};

class CollectionProgressPresenter : public BaseEventProgressPresenter {
 public:
  CollectionProgressPresenter(const std::shared_ptr<CollectionManager>& manager, CollectionBadgeContainer* slot);
  void Show() override;
  void Complete() override;
  std::string ClassName() const override { return "Tillbrook.Game.CollectionProgressPresenter"; }

 private:
  std::weak_ptr<CollectionManager> albums_;
  std::shared_ptr<IBaseDialogMediator> album_;
};

class CollectionStartingPresenter : public BaseEventStartingPresenter {
 public:
  static constexpr int32_t STARTING_PACK_INDEX = 0;
  CollectionStartingPresenter(const std::shared_ptr<CollectionManager>& manager, CollectionBadgeContainer* slot);
  ~CollectionStartingPresenter() override;
  void Show() override;
  void Complete() override;
  // Its tip at the badge shows beside the dialogs, not as one.
  bool ShowsBesideDialogs() const override { return tipShowing_; }
  std::string ClassName() const override { return "Tillbrook.Game.CollectionStartingPresenter"; }

 private:
  CollectionBadgeContainer* Slot() const;
  void QueueTip();
  void QueueDialogs();
  bool tipShowing_ = false;
  std::weak_ptr<CollectionManager> albums_;
  std::vector<std::shared_ptr<IBaseDialogMediator>> shown_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class CollectionEndingPresenter : public BaseEventEndingPresenter {
 public:
  CollectionEndingPresenter(const std::shared_ptr<CollectionManager>& manager, CollectionBadgeContainer* slot);
  std::string ClassName() const override { return "Tillbrook.Game.CollectionEndingPresenter"; }
};

// Opens the pending packs from the map; it also starts by itself whenever packs are added while
// its conditions hold (the map idle, the introduction over, the bundles there).
class AlbumPackPresenter : public BasePresenterWithAutoshow {
 public:
  AlbumPackPresenter(const std::shared_ptr<CollectionManager>& manager, CollectionBadgeContainer* slot, ActionManager* queue);
  ~AlbumPackPresenter() override;
  bool WantAutoshow() const;
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void TryShow();
  void Destroy() override;
  bool IsShowing() const { return isShowing_; }
  std::string ClassName() const override { return "Tillbrook.Game.AlbumPackPresenter"; }

 private:
  void AfterPackGot();
  void ShowAlbumWithPendingReward(int32_t albumIndex);
  void ShowBadgeNewCards();
  std::weak_ptr<CollectionManager> albums_;
  Platform::Handle<CollectionBadgeContainer> slot_;
  ActionManager* queue_;
  bool isShowing_ = false;
  Platform::HandlerId packAdded_ = 0;
  std::vector<std::shared_ptr<IBaseDialogMediator>> shown_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Queues the flight of a pack's card backs to the badge: the view made, the map's interface back,
// the flight (MINOR from the introduction, MAJOR from the pack presenter).
void QueueCardFlight(ActionManager& queue, const std::shared_ptr<CollectionManager>& albums, int32_t cards,
                     std::function<void()> completed, bool flyAsMajor);

}  // namespace Tillbrook::Game
