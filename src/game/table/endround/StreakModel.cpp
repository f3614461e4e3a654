/*
 * Steps a streak through a ring of purposes and keeps count as it moves on or back. Cards go into
 * the current purpose; StartNextPurpose records a snapshot of the finished one, tells listeners,
 * moves forward and drops the entered one, while BackToPreviewPurpose goes the other way. Both
 * wrap at the ends of the list, and the same purpose objects come round again, so results are kept
 * as separate states. Without a current purpose, adding, removing and dropping do nothing.
 */
#include "game/table/endround/StreakModel.h"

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

StreakModel::StreakModel(std::vector<std::shared_ptr<StreakPurpose>> purposes) : _purposes(std::move(purposes)) {}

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

int32_t StreakModel::IndexOfCurrent() const {
  if (!_current) return -1;
  for (size_t i = 0; i < _purposes.size(); ++i)
    if (_purposes[i] == _current) return static_cast<int32_t>(i);
  return -1;
}

// With no current purpose the index is -1, so the first one is chosen. Of three purposes, index 2
// leads to 3 % 3 = 0.
std::shared_ptr<StreakPurpose> StreakModel::GetNextPurpose() const {
  if (_purposes.empty()) return nullptr;
  const int32_t n = static_cast<int32_t>(_purposes.size());
  return _purposes[static_cast<size_t>((IndexOfCurrent() + 1) % n)];
}

std::shared_ptr<StreakPurpose> StreakModel::GetPreviousPurpose() const {
  if (_purposes.empty()) return nullptr;
  const int32_t n = static_cast<int32_t>(_purposes.size());
  // The remainder keeps the sign of the dividend: from index 0 of three it is -1, and without a
  // current purpose -2. Both become the last index, 2.
  int32_t i = (IndexOfCurrent() - 1) % n;
  if (i < 0) i = n - 1;
  return _purposes[static_cast<size_t>(i)];
}

void StreakModel::StartNextPurpose() {
  ++PurposeCompleted;
  // Taken before the change, since in a ring of one the entered purpose is this same object and is
  // dropped below.
  if (_current) _rewardsGotten.push_back(StreakPurposeState::Of(*_current));
  if (PurposeCompleted > 0) PurposeCompleteAmountChangedEvent.Invoke(1);
  _current = GetNextPurpose();
  if (_current) _current->Drop();
}

void StreakModel::BackToPreviewPurpose() {
  --PurposeCompleted;
  PurposeCompleteAmountChangedEvent.Invoke(-1);
  // The purpose returned to is not dropped, so it goes on from what it holds.
  _current = GetPreviousPurpose();
}

void StreakModel::Add(CardValuePtr cardValue) {
  if (_current) _current->Add(std::move(cardValue));
}

bool StreakModel::RemoveLast() {
  if (!_current || _current->completed.empty()) return false;
  _current->Remove();
  return true;
}

void StreakModel::Drop() {
  if (_current) _current->Drop();
}

StreakStatusInfo StreakModel::GetStatusInfo() const {
  StreakStatusInfo info;
  if (!_current) return info;
  info.Progress = _current->Progress();
  info.CurrentReward = std::string(GameRewardTypesName(_current->rewardType));
  if (auto next = GetNextPurpose()) info.NextReward = std::string(GameRewardTypesName(next->rewardType));
  return info;
}

std::vector<std::string> StreakModel::GetRewardTypesOfGotPurposes() const {
  std::vector<std::string> out;
  out.reserve(_rewardsGotten.size());
  for (const auto& s : _rewardsGotten) out.emplace_back(GameRewardTypesName(s.rewardType));
  return out;
}

// The recorded rewards stay, so GetRewardTypesOfGotPurposes still answers afterwards.
void StreakModel::Destroy() {
  _purposes.clear();
  _current.reset();
  PurposeCompleteAmountChangedEvent.Clear();
}

}  // namespace Tillbrook::Game
