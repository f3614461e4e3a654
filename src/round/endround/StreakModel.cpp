/*
 * Steps the streak meter through a circular list of purposes and counts the completed ones.
 * StartNextPurpose snapshots the current purpose, moves on and calls Drop on the new one;
 * BackToPreviewPurpose goes one step back. Cards go to whichever purpose is current, and without
 * one Add, RemoveLast and Drop change nothing.
 */
#include "round/endround/StreakModel.h"

namespace Tillbrook::Game {

std::string_view GameRewardTypesName(GameRewardTypes type) {
  switch (type) {
    case GameRewardTypes::WildCard: return "WildCard";
    case GameRewardTypes::AdditionalCard: return "AdditionalCard";
    case GameRewardTypes::Gold: return "Gold";
    case GameRewardTypes::Star: return "Star";
  }
  return "";
}

StreakPurposeState StreakPurposeState::Of(const StreakPurpose& purpose) {
  StreakPurposeState s;
  s.steps = purpose.steps;
  s.completed = purpose.completed;
  s.rewardType = purpose.rewardType;
  s.multiplier = purpose.GetMultiplier();
  s.isSet = true;
  return s;
}

StreakModel::StreakModel(std::vector<std::shared_ptr<StreakPurpose>> purposes) : purposes_(std::move(purposes)) {}

std::vector<std::shared_ptr<StreakPurpose>> StreakModel::DefaultPurposes() {
  std::vector<std::shared_ptr<StreakPurpose>> list;
  const std::pair<int32_t, GameRewardTypes> standard[] = {
      {4, GameRewardTypes::Gold}, {5, GameRewardTypes::AdditionalCard}, {6, GameRewardTypes::WildCard}};
  for (const auto& [steps, reward] : standard) {
    auto p = std::make_shared<StreakPurpose>();
    p->steps = steps;
    p->rewardType = reward;
    p->multiplierType = StreakPurpose::DoubleMultiplierType::Suit;
    list.push_back(std::move(p));
  }
  return list;
}

std::shared_ptr<StreakModel> StreakModel::Default() { return std::make_shared<StreakModel>(DefaultPurposes()); }

// Compares pointers, so purposes with equal steps and reward stay distinct. -1 means that none is
// current or that the current one is not in the list.
int32_t StreakModel::IndexOfCurrent() const {
  if (!current_) return -1;
  for (size_t i = 0; i < purposes_.size(); ++i)
    if (purposes_[i] == current_) return static_cast<int32_t>(i);
  return -1;
}

std::shared_ptr<StreakPurpose> StreakModel::GetNextPurpose() const {
  if (purposes_.empty()) return nullptr;
  const int32_t n = static_cast<int32_t>(purposes_.size());
  // Without a current purpose -1 + 1 = 0 picks the first entry; from the last of three, (2 + 1) %
  // 3 = 0 wraps to the start.
  return purposes_[static_cast<size_t>((IndexOfCurrent() + 1) % n)];
}

std::shared_ptr<StreakPurpose> StreakModel::GetPreviousPurpose() const {
  if (purposes_.empty()) return nullptr;
  const int32_t n = static_cast<int32_t>(purposes_.size());
  int32_t i = (IndexOfCurrent() - 1) % n;
  // The C++ remainder keeps the sign: from index 0 of three, -1 % 3 is -1, which becomes 2, the
  // last entry.
  if (i < 0) i = n - 1;
  return purposes_[static_cast<size_t>(i)];
}

void StreakModel::StartNextPurpose() {
  // The count starts at -1, so the first call only opens the first purpose: it reaches 0 and
  // raises no event. The second call reaches 1 and raises +1.
  ++PurposeCompleted;
  // Taken before current_ moves, because the purpose objects are used again when the list wraps
  // round, and Drop is then called on them.
  if (current_) rewardsGotten_.push_back(StreakPurposeState::Of(*current_));
  if (PurposeCompleted > 0) PurposeCompleteAmountChangedEvent.Invoke(1);
  current_ = GetNextPurpose();
  if (current_) current_->Drop();
}

void StreakModel::BackToPreviewPurpose() {
  --PurposeCompleted;
  // Raised before current_ changes, as in StartNextPurpose, so a listener asking for the current
  // purpose still gets the one being left.
  PurposeCompleteAmountChangedEvent.Invoke(-1);
  current_ = GetPreviousPurpose();
}

void StreakModel::Add(CardValuePtr cardValue) {
  if (current_) current_->Add(std::move(cardValue));
}

bool StreakModel::RemoveLast() {
  if (!current_ || current_->completed.empty()) return false;
  current_->Remove();
  return true;
}

void StreakModel::Drop() {
  if (current_) current_->Drop();
}

StreakStatusInfo StreakModel::GetStatusInfo() const {
  StreakStatusInfo info;
  if (!current_) return info;
  info.Progress = current_->Progress();
  info.CurrentReward = std::string(GameRewardTypesName(current_->rewardType));
  if (auto next = GetNextPurpose()) info.NextReward = std::string(GameRewardTypesName(next->rewardType));
  return info;
}

std::vector<std::string> StreakModel::GetRewardTypesOfGotPurposes() const {
  std::vector<std::string> out;
  out.reserve(rewardsGotten_.size());
  for (const auto& s : rewardsGotten_) out.emplace_back(GameRewardTypesName(s.rewardType));
  return out;
}

void StreakModel::Destroy() {
  purposes_.clear();
  current_.reset();
  PurposeCompleteAmountChangedEvent.Clear();
}

}  // namespace Tillbrook::Game
