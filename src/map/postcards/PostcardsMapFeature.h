#pragma once
// The server's presents and support messages on the map for one visit: both managers and a
// start-of-screen presenter for each, made when the map opens and destroyed when it closes. The
// present presenter joins every visit; the support-message presenter only the first visit of a run
// of the application (the caller says which).
#include <memory>
#include <vector>

#include "map/MapScreenFeature.h"
#include "map/postcards/AdminMessages.h"

namespace Tillbrook::Game {

class PostcardsMapFeature : public MapScreenFeature {
 public:
  PostcardsMapFeature(AdminMessageServices services, AdminRewardManager::Credit credit, bool withSupportMessages);
  ~PostcardsMapFeature() override { Destroy(); }
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override { return presenters_; }
  void Destroy() override;

  AdminRewardManager* presents() const { return presents_.get(); }
  SupportIncomingMessageManager* messages() const { return messages_.get(); }

 private:
  std::shared_ptr<AdminRewardManager> presents_;
  std::shared_ptr<SupportIncomingMessageManager> messages_;
  std::vector<std::shared_ptr<IStartViewPresenter>> presenters_;
};

}  // namespace Tillbrook::Game
