#include "tutorial/MapLearning.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "game/animation/DummyAnimation.h"
#include "platform/render/TextLabel.h"
#include "tutorial/LearningActions.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

#include "core/ActionManager.h"
#include "tutorial/TutorialEvents.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

MainLearningManager::MainLearningManager(Services services) : services_(std::move(services)) {}

void MainLearningManager::Show(Knowledge knowledge, std::function<void()> callback) {
  completeCallback_ = std::move(callback);
  Show(knowledge);
}

void MainLearningManager::Show(Knowledge knowledge) {
  if (knowledgeInProcess_ != Knowledge::NONE) return;
  ActionManager* actions = services_.actions;
  std::weak_ptr<bool> alive = alive_;
  ShowRadevoLearningTipWithTargetAnimation::Data data;
  data.tipByKnowledge = knowledge;
  data.callback = [this, alive](Knowledge k) {
    if (auto a = alive.lock(); a && *a) Complete(k);
  };
  switch (knowledge) {
    case Knowledge::RADEVO_PLAY_BUTTON:
      if (Has(Knowledge::RADEVO_PLAY_BUTTON)) return;
      if (actions) {
        actions->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
        actions->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), SHOW_SPOT_LIGHT_TO_PLAY_BUTTON, Priority::MAJOR));
      }
      break;
    case Knowledge::RADEVO_BET:
      if (actions) {
        actions->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
        actions->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), SHOW_SPOT_LIGHT_TO_BET_BUTTON, Priority::MINOR));
      }
      break;
    default:
      // The map's other tutorials (harvest, glade progress, missions, events) have no tips in this build.
      return;
  }
  knowledgeInProcess_ = knowledge;
}

void MainLearningManager::Record(Knowledge k) {
  if (services_.recordKnowledge) services_.recordKnowledge(k);
  if (services_.send) services_.send(LearningEvent(k, services_.completeLevelsAmount ? services_.completeLevelsAmount() : 0));
}

void MainLearningManager::Complete(Knowledge knowledge) {
  if (completeCallback_) {
    auto callback = std::move(completeCallback_);
    completeCallback_ = nullptr;
    callback();
  }
  Record(knowledge);
  if (knowledgeInProcess_ == knowledge) knowledgeInProcess_ = Knowledge::NONE;
}

void MainLearningManager::Complete() {
  if (knowledgeInProcess_ == Knowledge::NONE) return;
  Record(knowledgeInProcess_);
  knowledgeInProcess_ = Knowledge::NONE;
}

void MainLearningManager::Destroy() {
  *alive_ = false;
  completeCallback_ = nullptr;
}

bool MainLearningManager::NeedToShowLearningOfPlayButton() const {
  return !Has(Knowledge::RADEVO_BET) && !Has(Knowledge::RADEVO_PLAY_BUTTON);
}

bool MainLearningManager::NeedToShowLearningOfBetButton() const {
  if (Has(Knowledge::RADEVO_BET)) return false;
  if (!services_.currentGladeId || services_.currentGladeId() <= AVAILABLE_FROM_GLADE) return false;
  if (services_.movedToRadevo && services_.movedToRadevo())
    return services_.movedToRadevoCompleteLevelsAmount && services_.movedToRadevoCompleteLevelsAmount() > 2;
  return true;
}

bool MainLearningManager::NeedToShowLearningOfGladeProgress() const {
  return !Has(Knowledge::GLADE_PROGRESS) && services_.movedToRadevo && services_.movedToRadevo() &&
         services_.movedToRadevoCompleteLevelsAmount && services_.movedToRadevoCompleteLevelsAmount() < 2;
}

PlayButtonHintPresenter::PlayButtonHintPresenter(std::shared_ptr<MainLearningManager> learningManager,
                                                 std::function<int32_t()> playedLevelsAmount, std::function<bool()> isBetButtonOnMap)
    : learningManager_(std::move(learningManager)),
      playedLevelsAmount_(std::move(playedLevelsAmount)),
      isBetButtonOnMap_(std::move(isBetButtonOnMap)) {}

PlayButtonHintPresenter::~PlayButtonHintPresenter() { *alive_ = false; }

bool PlayButtonHintPresenter::NeedToAutoshow() {
  if (!learningManager_ || WasShown()) return false;
  return playedLevelsAmount_ && playedLevelsAmount_() == 1 && !learningManager_->HasKnowledge(Knowledge::RADEVO_PLAY_BUTTON);
}

void PlayButtonHintPresenter::Show() {
  std::weak_ptr<bool> alive = alive_;
  auto callback = [this, alive] {
    if (auto a = alive.lock(); a && *a) Complete();
  };
  if (learningManager_ && learningManager_->NeedToShowLearningOfPlayButton()) {
    learningManager_->Show(Knowledge::RADEVO_PLAY_BUTTON, callback);
  } else if (learningManager_ && learningManager_->NeedToShowLearningOfBetButton() && isBetButtonOnMap_ && isBetButtonOnMap_()) {
    learningManager_->Show(Knowledge::RADEVO_BET, callback);
  } else {
    Complete();
    return;
  }
  // A request the busy manager ignored queues nothing that could complete the presenter.
  if (learningManager_->GetKnowledgeInProcess() == Knowledge::NONE) Complete();
}

void PlayButtonHintPresenter::Destroy() {
  RemoveEventListeners();
  *alive_ = false;
}

// ---- the map's and the event screens' tips ----

AnimationPtr LearningMapAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& base) {
  auto action = std::dynamic_pointer_cast<LearningActions>(base);
  if (!action || action->type.empty()) return std::make_shared<DummyAnimation>();
  const std::string& type = action->type;
  if (type == FXAction::TIME_INTERVAL) {
    const float* seconds = action->DataAs<float>();
    return std::make_shared<TimeIntervalAnimation>(seconds ? *seconds : 0.0f, places_.host);
  }
  const ShowTipToTargetData* data = action->DataAs<ShowTipToTargetData>();
  if (!data || !data->GetHintData) return std::make_shared<DummyAnimation>();
  using Ending = ShowTipToTarget::Ending;
  // The level start's tips, on the map and on the event screens alike.
  static const std::vector<std::pair<std::string, Ending>> kByType{
      {LearningActionTypes::LEVEL_START_BET_FTUE, Ending::Touch},
      {LearningActionTypes::NEW_BOOSTER_AVAILABLE_SOFT, Ending::Touch},
      {LearningActionTypes::NEW_BOOSTER_AVAILABLE, Ending::Button},
  };
  const auto it = std::find_if(kByType.begin(), kByType.end(), [&](const auto& row) { return row.first == type; });
  if (it == kByType.end()) return std::make_shared<DummyAnimation>();
  const HintData hint = data->GetHintData(type);
  // Over every dialog shown before it.
  if (Platform::SceneObject* overlay = places_.overlay.get()) overlay->SetAsLastSibling();
  TipWithHint* tip = places_.tips ? places_.tips->CreateTip(hint.hintTemplateName, places_.overlay.get()) : nullptr;
  if (tip && !hint.locKey.empty())
    if (auto* label = tip->hint.get() ? tip->hint.get()->GetComponentInChildren<Platform::TextLabel>() : nullptr)
      if (const std::string text = Corvanta::Core::Utils::CStringUtils::Localize(hint.locKey); !text.empty()) label->SetText(text);
  ShowTipToTargetData settings = *data;
  settings.target = hint.anchor;
  Platform::Handle<Platform::SceneObject> anchor = hint.anchor;
  auto spot = [anchor]() -> std::optional<Platform::Vector3> {
    Platform::SceneObject* o = anchor.get();
    if (!o) return std::nullopt;
    return o->transform().position();
  };
  return std::make_shared<ShowTipToTarget>(Platform::SceneObject::HandleOf(tip), spot, std::move(settings), places_.touches, places_.host,
                                           it->second);
}

}  // namespace Tillbrook::Game
