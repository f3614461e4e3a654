/*
 * Builds and starts both managers, then puts presenters over them; the support manager runs even
 * when its presenter is left out.
 */
#include "map/postcards/PostcardsMapFeature.h"

namespace Tillbrook::Game {

PostcardsMapFeature::PostcardsMapFeature(AdminMessageServices services, AdminRewardManager::Credit credit,
                                         bool withSupportMessages) {
  // Copied here, because the next line moves services away.
  presents_ = std::make_shared<AdminRewardManager>(services, std::move(credit));
  messages_ = std::make_shared<SupportIncomingMessageManager>(std::move(services));
  presents_->Init();
  messages_->Init();
  presenters_.push_back(std::make_shared<AdminMessagePresenter<AdminReward>>(presents_));
  if (withSupportMessages) presenters_.push_back(std::make_shared<AdminMessagePresenter<AdminMessage>>(messages_));
}

void PostcardsMapFeature::Destroy() {
  // Presenters go first, since each was made on one of the managers.
  for (const auto& p : presenters_) p->Destroy();
  presenters_.clear();
  if (presents_) presents_->Destroy();
  if (messages_) messages_->Destroy();
}

}  // namespace Tillbrook::Game
