/*
 * Shows a tip at a tournament's map badge once no dialog is up, and builds and sounds the opening
 * splash. Start keeps the tip's details and waits on the dialogs manager, whose callback leads to
 * Queue, which hands the tip to the main action queue. The callbacks hold weak copies of alive_,
 * so after Cancel or destruction they do nothing.
 */
#include "liveops/kits/tournaments/TournamentIntroSplash.h"

#include <utility>

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "liveops/presenters/BadgeTipPresenters.h"
#include "platform/render/TextLabel.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {

namespace FT = FrameworkTemplates;
using Tillbrook::Utils::StringUtils;

TournamentBadgeSpotlight::~TournamentBadgeSpotlight() { *alive_ = false; }

bool TournamentBadgeSpotlight::IsDue(const TournamentEventManager& tournament, Knowledge knowledge) {
  return UiServices::mainActionManager && !tournament.GetLinkToMainBadgeTip().empty() && !tournament.IsLearned(knowledge);
}

void TournamentBadgeSpotlight::Start(const TournamentEventManager& tournament, Knowledge knowledge, const std::string& textKey,
                                     Platform::Handle<BaseBadgeContainer> badge, std::function<void(Knowledge)> learned,
                                     std::function<void()> ended) {
  // Must come before the fields are set, since Cancel empties learned_ and ended_; it also cuts
  // off the callbacks of an earlier Start.
  Cancel();
  knowledge_ = knowledge;
  template_ = tournament.GetLinkToMainBadgeTip();
  textKey_ = textKey;
  badge_ = std::move(badge);
  learned_ = std::move(learned);
  ended_ = std::move(ended);
  underWay_ = true;
  DialogsManager* dialogs = UiServices::dialogsManager.get();
  if (!dialogs) return Queue();
  std::weak_ptr<bool> alive = alive_;
  noDialogs_ = dialogs->WhenNoDialogs([this, alive] {
    if (auto a = alive.lock(); a && *a && underWay_) Queue();
  });
}

void TournamentBadgeSpotlight::Queue() {
  noDialogs_ = {};
  ActionManager* queue = UiServices::mainActionManager.get();
  std::weak_ptr<bool> alive = alive_;
  auto ended = [this, alive] {
    if (auto a = alive.lock(); !a || !*a || !underWay_) return;
    // underWay_ drops and ended_ is emptied before the callback runs, so the callback may call
    // Start again without losing the new ended_, and a repeated end does nothing.
    underWay_ = false;
    if (auto then = std::exchange(ended_, nullptr)) then();
  };
  // With no queue the tip is not shown and learned_ is not called, yet the caller still hears the
  // end.
  if (!queue) return ended();
  QueueBadgeTip(
      *queue, {knowledge_, template_, textKey_}, badge_,
      [this, alive](Knowledge k) {
        if (auto a = alive.lock(); a && *a && learned_) learned_(k);
      },
      ended);
}

void TournamentBadgeSpotlight::Cancel() {
  noDialogs_ = {};
  underWay_ = false;
  ended_ = nullptr;
  learned_ = nullptr;
  // Steps already queued answer to nobody.
  *alive_ = false;
  // The next Start takes its weak copies from this flag; if the old one stayed in place at false,
  // the new callbacks would be ignored too.
  alive_ = std::make_shared<bool>(true);
}

void IntroducingTournamentDialog::Show() {
  TypedBaseDialog<IntroducingTournamentDialogData>::Show();
  DialogSounds::Play(StartSound());
}

std::shared_ptr<Platform::SceneObject> BuildIntroSplashFrame(const Corvanta::Core::ResourceManagement::ObjectTemplate& t,
                                                             Platform::SceneObject* parent, const std::string& titleKey,
                                                             const std::string& textKey,
                                                             const std::function<void(Platform::SceneObject& panel)>& picture,
                                                             const std::function<void(Platform::SceneObject& root)>& addView) {
  auto f = FT::BuildFrame(t, parent);
  if (f.title) f.title->SetText(StringUtils::Localize(t.String("titleKey", titleKey)));
  // A height of 760 puts the text at -760 * 0.5 + 150 = -230, and a width of 820 leaves 720 for
  // it.
  const float h = t.Float("height", 760, 200, 2000);
  if (f.text) {
    f.text->SetText(StringUtils::Localize(t.String("textKey", textKey)));
    // Under the picture, where the frame's buttons would be.
    FT::Place(f.text->gameObject(), 0, -h * 0.5f + 150, t.Float("width", 820, 200, 2000) - 100, 200);
  }
  if (picture) picture(*f.panel);
  if (addView) addView(*f.root);
  return f.root;
}

}  // namespace Tillbrook::Game
