#include "platform/services/OfferWall.h"

#include <utility>

namespace Platform::OfferWall {

void LocalOfferWall::Init(const std::string& appId, const std::string& userId, const std::string&) {
  calls_.push_back("Init " + appId);
  userId_ = userId;
  started_ = true;
}

void LocalOfferWall::Later(std::function<void(IOfferWallListener&)> answer) {
  jobs_.push_back(Job{script_.pumpsPerAnswer < 1 ? 1 : script_.pumpsPerAnswer, std::move(answer)});
}

void LocalOfferWall::RequestOfferWall(const std::string& placementId) {
  calls_.push_back("RequestOfferWall " + placementId);
  const bool fill = started_ && !script_.noFill;
  Later([this, fill](IOfferWallListener& l) {
    loaded_ = fill;
    l.OnOfferWallAvailability(fill);
  });
}

// The player completes one offer on the wall and leaves it; the offer's coins are paid with the next
// currency answer.
void LocalOfferWall::ShowOfferWall() {
  calls_.push_back("ShowOfferWall");
  if (!loaded_) {
    Later([](IOfferWallListener& l) { l.OnRequestError("no offer wall loaded"); });
    return;
  }
  loaded_ = false;
  Later([](IOfferWallListener& l) { l.OnShowStarted(); });
  Later([this](IOfferWallListener& l) {
    AddPayment(script_.coinsPerOffer, "standIn-offer-" + std::to_string(++offersDone_) + "-" + userId_);
    l.OnShowFinished();
  });
}

void LocalOfferWall::AddPayment(double coins, std::string transactionId) {
  CoinsResponse r;
  r.deltaOfCoins = coins;
  r.latestTransactionId = std::move(transactionId);
  unpaid_.push_back(std::move(r));
}

void LocalOfferWall::RequestVirtualCurrency(const std::string& currencyId) {
  calls_.push_back("RequestVirtualCurrency " + currencyId);
  if (!started_) {
    Later([](IOfferWallListener& l) { l.OnCoinsError("not started"); });
    return;
  }
  // The answer is made when the question comes: the coins since the last answer, under the id of
  // the latest payment (0 coins and the last id when nothing is new).
  CoinsResponse answer = last_;
  if (repeatLast_) {
    repeatLast_ = false;
  } else if (!unpaid_.empty()) {
    answer.deltaOfCoins = 0;
    for (const CoinsResponse& p : unpaid_) answer.deltaOfCoins += p.deltaOfCoins;
    answer.latestTransactionId = unpaid_.back().latestTransactionId;
    unpaid_.clear();
  } else {
    answer.deltaOfCoins = 0;
  }
  last_ = answer;
  Later([answer](IOfferWallListener& l) { l.OnCoins(answer); });
}

void LocalOfferWall::Pump() {
  // Only the jobs queued before this pump; an answer may queue another.
  const size_t n = jobs_.size();
  std::vector<std::function<void(IOfferWallListener&)>> due;
  for (size_t i = 0; i < n; ++i) {
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    if (--job.pumpsLeft > 0)
      jobs_.push_back(std::move(job));
    else
      due.push_back(std::move(job.answer));
  }
  for (auto& answer : due)
    if (listener_) answer(*listener_);
}

}  // namespace Platform::OfferWall
