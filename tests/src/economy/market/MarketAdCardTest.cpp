// The market's card of a chest for an ad: the views left, or, with none left, the card greyed, its
// button off and a countdown that follows the clock every real-time second; a watched ad runs the
// market's step only while the card still exists.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/StringUtils.h"
#include "economy/market/MarketAdCard.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/framework/DialogButton.h"

namespace {
using namespace Tillbrook::Game;
using Corvanta::Core::Utils::CStringUtils;

// Nothing here moves on its own: the test writes the fields and the card reads them through the
// interface. TryWatch parks the callback in `pending` instead of running it, so a test decides
// when the ad ends and can change the offer or destroy the card in between.
class FakeOffer : public IMarketAdOffer {
 public:
  int viewsLeft = 2;
  std::int64_t seconds = 0;
  std::function<void()> pending;
  int rewardsShown = 0;
  bool IsAvailable() const override { return true; }
  std::int32_t ViewsLeft() const override { return viewsLeft; }
  // Derived from the same number the counter shows, so the two cannot disagree: 1 view left gives
  // false, 0 gives true.
  bool IsTimerVisible() const override { return viewsLeft < 1; }
  std::int64_t SecondsToNextPeriod() const override { return seconds; }
  void TryWatch(std::function<void()> onWatched) override { pending = std::move(onWatched); }
  void ShowReward() override { ++rewardsShown; }
};

// Builds a card by hand, with the objects and handles the view needs, and takes it down again when
// the test ends.
struct Card {
  Card() {
    // One id maps to a template, so 2 views read "2 left"; other ids come back unchanged. The
    // localizer is set through a static call, which is why the destructor clears it for later
    // tests.
    CStringUtils::SetLocalizer([](const std::string& id) { return id == "standard_text_left" ? "{0} left" : id; });
    root = Platform::SceneObject::Create("Card");
    root->AddComponent<Platform::Image>();
    view = root->AddComponent<AdsMarketProductView>();
    view->_claimBack = Platform::SceneObject::HandleOf(root->GetComponent<Platform::Image>());
    auto button = Platform::SceneObject::Create("Watch", root.get());
    // The view is given only the DialogButton; this pointer lets a test check that the view's
    // state reaches the engine's button beneath it.
    engineButton = button->AddComponent<Platform::Button>();
    view->buyButton = Platform::SceneObject::HandleOf(button->AddComponent<DialogButton>());
    auto counter = Platform::SceneObject::Create("Counter", root.get());
    view->_counter = Platform::SceneObject::HandleOf(counter->AddComponent<Platform::TextLabel>());
    auto timer = Platform::SceneObject::Create("Timer", root.get());
    view->_timer = Platform::SceneObject::HandleOf(timer->AddComponent<Platform::TextLabel>());
  }
  ~Card() {
    Platform::SceneObject::Destroy(root.get());
    CStringUtils::SetLocalizer(nullptr);
  }
  Platform::TextLabel& counter() { return *view->_counter.get(); }
  Platform::TextLabel& timer() { return *view->_timer.get(); }

  // Declared first, so it is built before the scene objects and destroyed after them.
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> root;
  AdsMarketProductView* view = nullptr;
  Platform::Button* engineButton = nullptr;
};

TEST(MarketAdCard, CountsTheViewsLeftAndCountsDownWhenNoneAre) {
  Card card;
  auto offer = std::make_shared<FakeOffer>();
  card.view->SetAdMediator(offer, [offer] { offer->ShowReward(); });
  EXPECT_EQ(card.counter().text(), "2 left");
  EXPECT_TRUE(card.counter().gameObject().activeSelf());
  EXPECT_FALSE(card.timer().gameObject().activeSelf());
  EXPECT_TRUE(card.engineButton->interactable());
  EXPECT_FALSE(card.view->IsGreyed());

  // The last view of the period: the card greys and counts down to the next one.
  card.view->OnClick();
  // Stops the test here if no callback was stored, since calling an empty std::function throws.
  ASSERT_TRUE(offer->pending);
  // The offer must change before the callback runs, because the card's look is checked right after
  // it with no engine step between.
  offer->viewsLeft = 0;
  offer->seconds = 26 * 3600;
  offer->pending();
  EXPECT_EQ(offer->rewardsShown, 1);
  EXPECT_TRUE(card.view->IsGreyed());
  EXPECT_FALSE(card.engineButton->interactable());
  EXPECT_TRUE(card.timer().gameObject().activeSelf());
  EXPECT_FALSE(card.counter().gameObject().activeSelf());
  EXPECT_EQ(card.timer().text(), "26:00:00") << "hours are not folded into days";
  // 93,599 seconds are 25 hours (90,000) and 3,599 more, hence 25:59:59.
  offer->seconds = 26 * 3600 - 1;
  // Slightly more than one second, so a one-second wait ends within this single step.
  card.engine.Step(1.05f);
  EXPECT_EQ(card.timer().text(), "25:59:59");
  // Past the period's start the text stays until the card is refreshed.
  offer->seconds = -3;
  // TimerText gives an empty string for a negative count, so the kept text shows that the
  // countdown did not write it.
  card.engine.Step(1.05f);
  EXPECT_EQ(card.timer().text(), "25:59:59");
}

TEST(MarketAdCard, AViewThatEndsAfterTheCardIsGoneRunsNothingOfIt) {
  Card card;
  auto offer = std::make_shared<FakeOffer>();
  card.view->SetAdMediator(offer, [offer] { offer->ShowReward(); });
  card.view->OnClick();
  ASSERT_TRUE(offer->pending);
  card.view->Destroy();
  // The offer still holds the callback after the view is destroyed, so the callback itself has to
  // notice that the view is gone.
  offer->pending();
  EXPECT_EQ(offer->rewardsShown, 0);
}

TEST(MarketAdCard, TheTimerShowsWholeHoursMinutesAndSeconds) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // 3661 is 3600 + 60 + 1, one of each unit; 100 hours widen the field to three digits, and a
  // negative count gives no text.
  for (const Case c : {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{3661, "01:01:01"}, Case{26 * 3600, "26:00:00"},
                       Case{100 * 3600 + 5, "100:00:05"}, Case{-1, ""}})
    EXPECT_EQ(AdsMarketProductView::TimerText(c.seconds), c.text) << c.seconds;
}

// `online` and `changed` are independent: setting the flag notifies nobody, so a test must also
// invoke the event to report a new connection state.
class FakeWall : public IMarketOfferWall {
 public:
  bool online = true;
  int opened = 0, noConnection = 0, listed = 0;
  Platform::Event<bool> changed;
  bool CanBeShownInMarket() const override { return true; }
  bool CanOpenNow() const override { return online; }
  void Open() override { ++opened; }
  void ShowNoConnection() override { ++noConnection; }
  void OnListed() override { ++listed; }
  Platform::Event<bool>& ConnectionStatusChanged() override { return changed; }
  void IntroduceInMarket(Platform::Handle<Platform::SceneObject>, bool) override {}
};

// The offer wall's tile: a tap opens the wall while it can be opened; without a connection it says
// so, takes the disabled look and keeps it until the next connection report.
TEST(MarketOfferWallTile, OpensTheWallOrSaysThereIsNoConnection) {
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("Tile");
  auto* tile = root->AddComponent<OfferWallProductView>();
  auto button = Platform::SceneObject::Create("Open", root.get());
  auto* image = button->AddComponent<Platform::Image>();
  // A distinct colour set before the tile is greyed, so the later checks can tell greying from the
  // return of the original colour.
  image->SetColor({0.36f, 0.69f, 0.26f, 1});
  tile->buyButton = Platform::SceneObject::HandleOf(button->AddComponent<DialogButton>());
  auto wall = std::make_shared<FakeWall>();
  tile->SetOfferWall(wall);
  EXPECT_TRUE(tile->IsEnabledLook());
  tile->OnClick();
  EXPECT_EQ(wall->opened, 1);

  wall->online = false;
  // No event was sent, so it is the tap itself that finds the wall offline.
  tile->OnClick();
  EXPECT_EQ(wall->opened, 1);
  EXPECT_EQ(wall->noConnection, 1);
  EXPECT_FALSE(tile->IsEnabledLook());
  EXPECT_NE(image->color(), (Platform::Color{0.36f, 0.69f, 0.26f, 1})) << "greyed";
  wall->online = true;
  wall->changed.Invoke(true);
  EXPECT_TRUE(tile->IsEnabledLook());
  EXPECT_EQ(image->color(), (Platform::Color{0.36f, 0.69f, 0.26f, 1}));
  tile->Destroy();
  // The last report left the tile enabled, so a tile still reacting to this one would lose that
  // look.
  wall->changed.Invoke(false);
  EXPECT_TRUE(tile->IsEnabledLook()) << "a destroyed tile no longer follows the connection";
  Platform::SceneObject::Destroy(root.get());
}

}  // namespace
