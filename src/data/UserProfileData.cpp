/*
 * Loads, saves and links up a player's profile, and turns its main figures into a status map.
 * After the fields are loaded, InjectChildData stamps a new player's record and registers the
 * profile with its sub-records, whose changes then arrive in OnChildUpdated and go out as the
 * profile's own. Saving walks the fields and reuses the kept text of an attached sub-record while
 * that text is current. The kept texts and the list of attached children belong together: a text
 * is kept only for a record the profile listens to, and detaching drops both. Fields are changed
 * first and announced after, because an announcement can write the record at once.
 */
#include "data/UserProfileData.h"

#include <algorithm>

#include "data/DataEnvironment.h"
#include "data/StoredJson.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

void UserProfileData::WriteJson(Json& object) const { StoredJson::WriteFields(*this, object); }

void UserProfileData::ReadJson(const Json& object, JsonReadReport& report) {
  // The kept texts describe the values before this load. Left current, they would be written back
  // at the next save in place of what is read here.
  ForgetKeptTexts();
  StoredJson::ReadFields(*this, object, report);
}

void UserProfileData::ReadTape(const Platform::JsonTapeValue& object, JsonReadReport& report) {
  ForgetKeptTexts();
  StoredJson::ReadFields(*this, object, report);
}

namespace {

// The profile's fields as the common writer writes them, but an attached sub-record's text is the
// one the profile kept.
struct KeepingTextWriter {
  // Does the real writing; this wrapper only steps in for sub-records that have a kept text.
  StoredJson::TextWriter inner;
  const UserProfileData* profile;
  template <class T>
  void operator()(const char* name, const T& value) {
    // The two tests are nested, not joined with &&, because element_type exists only for a shared
    // pointer and naming it for an int field would not compile.
    if constexpr (StoredJson::IsSharedPtr<T>::value) {
      if constexpr (std::is_base_of_v<DataItem, typename T::element_type>) {
        // An empty pointer, or a record the profile is not attached to, gives null here and falls
        // through to the common writer below.
        if (const std::string* kept = value ? profile->KeptTextOf(value) : nullptr) {
          inner.Name(name);
          // The kept text is already finished JSON, so it goes in raw after the field's name;
          // writing it as a string value would quote it.
          inner.out->append(*kept);
          return;
        }
      }
    }
    inner(name, value);
  }
};

}  // namespace

void UserProfileData::WriteTextKeepingChildren(std::string& out) const {
  // Entries whose record is gone, such as one a feature replaced, are dropped at each save, so the
  // list does not grow with every replacement.
  std::erase_if(keptTexts_, [](const KeptText& k) { return k.owner.expired(); });
  out.push_back('{');
  KeepingTextWriter w{StoredJson::TextWriter{&out}, this};
  // Fields is one non-const template that serves reading and writing alike, hence the cast. The
  // writer takes each value by const reference and changes none.
  StoredJson::VisitRecordFields(const_cast<UserProfileData&>(*this), w);
  out.push_back('}');
}

void UserProfileData::WriteText(std::string& out) const {
#ifdef TILLBROOK_DEV_TOOLS
  // A sub-record changed without telling would keep its old text, and the change would be lost at
  // the next start. Developer builds write both ways and say which record did that.
  const std::size_t begin = out.size();
  // The text is appended, so out may already hold something. With 20 characters there before,
  // begin is 20 and only what follows is compared or replaced.
  WriteTextKeepingChildren(out);
  std::string whole;
  StoredJson::WriteFieldsText(*this, whole);
  if (std::string_view(out).substr(begin) == whole) return;
  for (auto& kept : keptTexts_) {
    const auto child = kept.owner.lock();
    // Only a text that claims to be current can have caused the difference; a stale one would have
    // been written again anyway.
    if (!child || !kept.current) continue;
    std::string now;
    child->WriteText(now);
    if (now != kept.text)
      Platform::Log::Error("Profile", std::string("the sub-record ") + child->ClassName() +
                                          " changed without telling the profile; its text is written again");
  }
  // After a mismatch no kept text is relied on: all are marked stale, and the output is cut back
  // to begin and given the fully written text instead.
  ForgetKeptTexts();
  out.resize(begin);
  out.append(whole);
#else
  WriteTextKeepingChildren(out);
#endif
}

// Finds or makes the entry for a record, and writes its text again if it is stale. The result
// points into keptTexts_, so it holds only until an entry is added or removed; the writer copies
// it out at once.
const std::string* UserProfileData::KeptTextOf(const std::shared_ptr<DataItem>& child) const {
  auto it = std::find_if(keptTexts_.begin(), keptTexts_.end(),
                         [&](const KeptText& k) { return k.child == child.get() && k.owner.lock() == child; });
  if (it == keptTexts_.end()) {
    // Attachment is checked only when there is no entry yet. Later the entry itself is the proof,
    // since DetachChildren clears the entries together with the attachments.
    const bool attached = std::any_of(attachedChildren_.begin(), attachedChildren_.end(),
                                      [&](const std::weak_ptr<DataItem>& a) { return a.lock() == child; });
    if (!attached) return nullptr;
    // The new entry starts with current false, so the block below fills in its text before it is
    // returned.
    it = keptTexts_.insert(keptTexts_.end(), KeptText{child.get(), child, {}, 0, false});
  }
  // A record told of its change through its Notify or marked it quietly (a leaderboard's board
  // that moved since, stored with this save).
  if (!it->current || it->marks != child->ChangeMarks()) {
    // WriteText appends, so without this the new text would follow the old one and break the JSON.
    it->text.clear();
    child->WriteText(it->text);
    it->marks = child->ChangeMarks();
    it->current = true;
  }
  return &it->text;
}

// Marks the texts stale but keeps the entries, because the records are still attached. It can be
// const since keptTexts_ is mutable: it is a cache, not part of the profile's stored state.
void UserProfileData::ForgetKeptTexts() const {
  for (auto& kept : keptTexts_) kept.current = false;
}

void UserProfileData::Notify() {
  // A feature may change a sub-record and save it with the profile: those texts are written again,
  // but not the leaderboards'. Their engines and events tell of every board move and run step (by
  // their Notify or a quiet mark; the developer-build check holds them to it), and they are the
  // largest records of a profile.
  for (auto& kept : keptTexts_) {
    // If the record is gone, the cast yields null and the entry is simply marked stale, which does
    // no harm.
    const auto child = kept.owner.lock();
    if (!dynamic_cast<const BaseTournamentDataItem*>(child.get())) kept.current = false;
  }
  DataItem::Notify();
}

UserProfileData::UserProfileData() {
  // Made here and not in InitDefaultValuesOnCreate, so running the create step again leaves this
  // record in place. The type needs its Game:: prefix because the member of the same name hides
  // it.
  AppVersion = std::make_shared<Game::AppVersion>();
  // Field defaults are the member initialisers; the sub-records come from the create step.
  UserProfileData::InitDefaultValuesOnCreate();
}

// The children hold handlers bound to this object and may be shared with others that outlive it.
// Without detaching, their next change would call into a destroyed profile.
UserProfileData::~UserProfileData() { DetachChildren(); }

// Puts new, empty records in place but does not attach them; InjectChildData does that. Run on a
// profile already linked, it would leave the profile listening to the old records and not to the
// new ones.
void UserProfileData::InitDefaultValuesOnCreate() {
  LeagueData = std::make_shared<UserLeagueData>();
  Harvest = std::make_shared<UserHarvestData>();
  learningProgressData = std::make_shared<Game::LearningProgressData>();
  PaymentHistory = std::make_shared<PaymentHistoryData>();
  // No entries are made up front: GetRewardedAdData adds one when a placement is first asked for.
  RewardedAdsData.clear();
  FreeHelpers = std::make_shared<FreeHelpersData>();
  Missions = std::make_shared<UserSimpleMissionData>();
  Tournament = std::make_shared<UserTournamentData>();
  UserRouletteData = std::make_shared<RadevoRouletteData>();
  RadevoConvertResultsData = std::make_shared<Game::RadevoConvertResultsData>();
  BotsProfileManagerDataItem = std::make_shared<Game::BotsProfileManagerDataItem>();
  PiggyBank = std::make_shared<PiggyBankData>();
  Buffs = std::make_shared<BuffsData>();
  AdventureBoxUserData = std::make_shared<Game::AdventureBoxUserData>();
  CardShirtsUserData = std::make_shared<Game::CardShirtsUserData>();
  ProgressiveDaily = std::make_shared<ProgressiveDailyData>();
  ChestEvent = std::make_shared<ChestEventData>();
  SlotsForGoldUserData = std::make_shared<Game::SlotsForGoldUserData>();
  DecorUserData = std::make_shared<Game::DecorUserData>();
  GemHuntUserData = std::make_shared<Game::GemHuntUserData>();
  SlotsUserData = std::make_shared<Game::SlotsUserData>();
  DicesUserData = std::make_shared<Game::DicesUserData>();
  VegetablesUserData = std::make_shared<Game::VegetablesUserData>();
  FireworksUserData = std::make_shared<Game::FireworksUserData>();
  RacingUserData = std::make_shared<Game::RacingUserData>();
  OfferWallData = std::make_shared<Game::OfferWallData>();
  SquirrelMarketData = std::make_shared<Game::SquirrelMarketData>();
  ViralData = std::make_shared<Game::ViralData>();
  EndlessLevelsData = std::make_shared<EndlessLevelsUserData>();
  MasterLeagueData = std::make_shared<MasterLeagueUserData>();
  GameBoostersData = std::make_shared<Game::GameBoostersData>();
  PlayerStatusUserData = std::make_shared<Game::PlayerStatusUserData>();
  CollectionUserData = std::make_shared<Game::CollectionUserData>();
  CosmeticData = std::make_shared<CosmeticUserData>();
  CascadeOfferData = std::make_shared<Game::CascadeOfferData>();
  NoAdsData = std::make_shared<Game::NoAdsData>();
  BigSaleData = std::make_shared<Game::BigSaleData>();
  BalanceData = std::make_shared<Game::BalanceData>();
  PvpCompetition = std::make_shared<PvpCompetitionData>();
  HardLevelsData = std::make_shared<Game::HardLevelsData>();
  MarketData = std::make_shared<Game::MarketData>();
  NotificationData = std::make_shared<Game::NotificationData>();
  // These values equal the member initialisers, so they matter only when the create step runs on a
  // profile already in use.
  selectedStepId = 1;
  currentProgressMapId = 1;
  currentMapId = 1;
  selectedPrestigeLevelType = PrestigeLevelType::None;
  selectedVIPRouteScreenIndex = 0;
  selectedVIPStepId = 0;
}

// With no completed level, 0 coins and a catalog balance of 1000, the result is 1000. One coin
// held, one level completed, or a missing catalog record gives 0. The result is never negative, as
// a catalog balance at or below the coins also returns 0.
std::int32_t UserProfileData::OpeningBalanceDue() const {
  if (completeLevelsAmount != 0 || coins >= 1 || !Data || Data->coins <= coins) return 0;
  return Data->coins - coins;
}

void UserProfileData::InjectChildData() {
  // 1-2. Link the harvest to its catalog record, let the payment history index its purchases.
  if (Harvest && Data && Data->Harvest) Harvest->InjectData(Data->Harvest);
  // Comes before step 3, which asks the payment history whether it holds payments.
  if (PaymentHistory) PaymentHistory->Prepare();

  // The install stamps and the payer segment belong to a fresh profile only. Re-stamping them at
  // every start until the first completed level would move the player's event calendars and
  // retention days at every launch, and would put a player who paid back among the non-payers.
  const bool fresh = installTime == 0;

  // 3. A player who has not completed a level yet.
  if (completeLevelsAmount == 0) {
    // The catalog's opening balance is not written here: the ledger books it at its start
    // (OpeningBalanceDue), so that this balance too is one booking with its source.
    version = DataEnvironment::ApplicationVersion();
    // Uses the flag taken before any stamping, because installTime is set inside this block.
    if (fresh) {
      const std::int64_t now = DataEnvironment::Now();
      // The day is stamped before installTime, which is the field that marks a profile as no
      // longer fresh. If the process ends between the two writes, installTime is still 0 and the
      // next start stamps both again.
      installDay = DataEnvironment::LocalNowInTicks();
      NotifyAboutUpdating();
      installTime = now;
      NotifyAboutUpdating();
      // Keeps only the time of day, in milliseconds. A moment floored to 10:30 leaves 37,800,000,
      // whatever the date; the result stays below 86,400,000, as the stored range demands.
      installTimeRounded = FloorToHalfHour(now) % kMillisecondsPerDay;
      NotifyAboutUpdating();
      if (PaymentHistory && !PaymentHistory->HasPayments()) {
        // Needs the installDay set above: the segment of a player without payments counts from the
        // install.
        PaymentHistory->SetDateOfChangingPayerSegment(installDay);
        PaymentHistory->SetLastPayerSegment(PayerSegments::NoOnePurchase);
      }
    }
    // A stored 0 passes the load range but is no valid step here, so the catalog's value replaces
    // it. The announcement below carries this change too.
    if (selectedStepId < 1 && Data) selectedStepId = Data->selectedStepIndex;
    lastDailyGiftDay = 0;
    NotifyAboutUpdating();
  }

  // 4. Still no install time (a returning player whose record lacks it): stamp it once.
  if (installTime == 0) {
    // Reached by players with completed levels, as the others were stamped in step 3. The payer
    // segment is left as it was loaded.
    const std::int64_t now = DataEnvironment::Now();
    installDay = DataEnvironment::LocalNowInTicks();
    NotifyAboutUpdating();
    installTime = now;
    NotifyAboutUpdating();
    installTimeRounded = FloorToHalfHour(now) % kMillisecondsPerDay;
    NotifyAboutUpdating();
  }

  // 5. A name for the player's cosmetics.
  if (CosmeticData && CosmeticData->customUserName.empty()) {
    // The social name wins; otherwise the name is "Player" and a six-digit number. Nothing is
    // announced here, so the name is stored with the profile's next write.
    CosmeticData->customUserName =
        !socialUserName.empty() ? socialUserName : "Player" + std::to_string(Platform::Random::Range(100000, 999999));
  }

  // 6. Forward the changes of the sub-records.
  if (PaymentHistory) PaymentHistory->Init();
  // Run a second time without detaching, this would register each child again, and one change
  // would be forwarded twice.
  for (const auto& child : ForwardingChildren()) AttachChild(child);
  for (const auto& entry : RewardedAdsData)
    if (entry) AttachChild(entry);
  // A lesson learned and not written was lost when the game closed before the profile's next
  // change (an introduction or a tip came again after a restart): its announcement writes the
  // profile, every quiet sub-record's text with it.
  if (learningProgressData) {
    // Not attached through AttachChild, so this record has no kept text and is written anew at
    // every save.
    learningProgressData->OnUpdated.Add(this, &UserProfileData::OnLearningUpdated);
    // Remembers the very record that was registered with, so DetachChildren can still reach it if
    // the field is later given another one.
    learningAttached_ = learningProgressData;
  }
}

// A new sub-record has to be listed here for its changes to be forwarded and its text kept. It
// also needs a line in Fields to be stored and one in InitDefaultValuesOnCreate to exist in a new
// profile.
std::vector<std::shared_ptr<DataItem>> UserProfileData::ForwardingChildren() const {
  std::vector<std::shared_ptr<DataItem>> all = {Harvest,
                                                LeagueData,
                                                PaymentHistory,
                                                FreeHelpers,
                                                UserRouletteData,
                                                RadevoConvertResultsData,
                                                BotsProfileManagerDataItem,
                                                PiggyBank,
                                                Buffs,
                                                AdventureBoxUserData,
                                                FireworksUserData,
                                                CardShirtsUserData,
                                                ChestEvent,
                                                SlotsForGoldUserData,
                                                DecorUserData,
                                                GemHuntUserData,
                                                SlotsUserData,
                                                DicesUserData,
                                                VegetablesUserData,
                                                RacingUserData,
                                                OfferWallData,
                                                SquirrelMarketData,
                                                ViralData,
                                                EndlessLevelsData,
                                                MasterLeagueData,
                                                GameBoostersData,
                                                PlayerStatusUserData,
                                                CollectionUserData,
                                                CosmeticData,
                                                CascadeOfferData,
                                                NoAdsData,
                                                BigSaleData,
                                                BalanceData,
                                                PvpCompetition,
                                                HardLevelsData,
                                                MarketData,
                                                NotificationData,
                                                Missions};
  // AttachChild dereferences what it gets, so empty pointers must not reach it.
  all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
  return all;
}

// The child must not be null. The registration brings its changes in; the list entry lets
// KeptTextOf keep its text and DetachChildren undo the registration. The list holds weak pointers,
// so it does not keep a replaced record alive.
void UserProfileData::AttachChild(const std::shared_ptr<DataItem>& child) {
  child->OnUpdated.Add(this, &UserProfileData::OnChildUpdated);
  attachedChildren_.push_back(child);
}

void UserProfileData::DetachChildren() {
  // Walks the recorded attachments rather than the member fields, since a field may by now hold a
  // different record than the one registered with.
  for (const auto& weak : attachedChildren_) {
    if (auto child = weak.lock()) {
      // Every registration of this profile goes (a child attached twice was linked twice).
      while (child->OnUpdated.Remove(this, &UserProfileData::OnChildUpdated)) {}
    }
  }
  attachedChildren_.clear();
  if (const auto learning = learningAttached_.lock())
    while (learning->OnUpdated.Remove(this, &UserProfileData::OnLearningUpdated)) {}
  learningAttached_.reset();
  // No longer told of their changes: their texts are written afresh.
  keptTexts_.clear();
}

// Goes through the profile's own Notify, unlike OnChildUpdated, so the other sub-records' texts
// are marked stale too, apart from the leaderboards'.
void UserProfileData::OnLearningUpdated(DataItem&) { Notify(); }

void UserProfileData::OnChildUpdated(DataItem& child) {
  // Only the record that changed loses its text. The base Notify is then called directly, because
  // the profile's override would mark nearly all the others stale and make each small change a
  // full rewrite.
  for (auto& kept : keptTexts_)
    if (kept.child == &child) kept.current = false;
  DataItem::Notify();
}

void UserProfileData::UnsubscribeOnChildrenUpdate() {
  Unsubscribe();
  DetachChildren();
}

void UserProfileData::SetCurrentGladeId(std::int32_t value) {
  // Compared before the assignment. Going from glade 4 to 5 clears the count; setting 5 again or
  // going back to 3 keeps it.
  if (value > currentGladeId) numberOfPlayedLevelsOnCurrentGlade = 0;
  currentGladeId = value;
  NotifyAboutUpdating();
}

void UserProfileData::SetCountryCode(std::string value) {
  // An empty code is accepted and stored as empty; CountryCode reads it as "Unknown".
  countryCode = std::move(value);
  NotifyAboutUpdating();
}

void UserProfileData::CompleteGlade(std::int32_t gladeId) {
  // A repeated glade is neither added nor announced, so it costs no write and the list keeps one
  // entry for each glade completed through here.
  if (HasGladeCompleted(gladeId)) return;
  completedGlades.push_back(gladeId);
  NotifyAboutUpdating();
}

bool UserProfileData::HasGladeCompleted(std::int32_t gladeId) const {
  return std::find(completedGlades.begin(), completedGlades.end(), gladeId) != completedGlades.end();
}

void UserProfileData::RemoveCompletedGlade(std::int32_t gladeId) {
  auto it = std::find(completedGlades.begin(), completedGlades.end(), gladeId);
  // An id that is not in the list changes nothing and announces nothing.
  if (it == completedGlades.end()) return;
  completedGlades.erase(it);
  NotifyAboutUpdating();
}

void UserProfileData::AcceptAdminMessage(const std::string& messageId) {
  if (HasMessageAccepted(messageId)) return;
  acceptedAdminMessages.push_back(messageId);
  NotifyAboutUpdating();
}

bool UserProfileData::HasMessageAccepted(const std::string& messageId) const {
  return std::find(acceptedAdminMessages.begin(), acceptedAdminMessages.end(), messageId) != acceptedAdminMessages.end();
}

bool UserProfileData::HasLinkRewardBooked(const std::string& socialId) const {
  return std::find(linkRewardedAccounts.begin(), linkRewardedAccounts.end(), socialId) != linkRewardedAccounts.end();
}

void UserProfileData::MarkLinkRewardBooked(const std::string& socialId) {
  // A second call for the same account does nothing, so it is harmless to repeat.
  if (HasLinkRewardBooked(socialId)) return;
  linkRewardedAccounts.push_back(socialId);
  NotifyAboutUpdating();
}

// Never returns null. Empty entries in the list are skipped, and the first entry with the
// placement's id is taken.
std::shared_ptr<RewardedAdsData> UserProfileData::GetRewardedAdData(const std::string& placementId) {
  for (const auto& entry : RewardedAdsData)
    if (entry && entry->placementId == placementId) return entry;
  auto entry = std::make_shared<Game::RewardedAdsData>(placementId);
  // Attached here because InjectChildData covers only the entries present at its run. The entry is
  // then put in the list before the announcement, so the write that follows already contains it.
  AttachChild(entry);
  RewardedAdsData.push_back(entry);
  NotifyAboutUpdating();
  return entry;
}

GameStatusSources& UserProfileData::StatusSources() {
  // One set of sources shared by every profile, made on first use. A caller that sets a source
  // changes it for all of them.
  static GameStatusSources sources;
  return sources;
}

Json UserProfileData::GetGameStatus() const {
  const auto& src = StatusSources();
  // A source that has not been set counts as 0, so its key is still present in the map.
  auto flag = [](const std::function<bool()>& f) { return (f && f()) ? 1 : 0; };
  // Asked once and used for both the glade id and the postgame flag, so the two cannot disagree
  // within one status.
  const bool postgame = src.isPlayerInPostgame && src.isPlayerInPostgame();
  const std::int32_t daysInARow = ProgressiveDaily ? ProgressiveDaily->daysInARow : 0;
  const std::int32_t chain = ProgressiveDaily ? ProgressiveDaily->chain : 0;

  Json status = Json::object();
  status["coins"] = coins;
  status["stars"] = stars;
  status["freeRounds"] = FreeHelpers ? FreeHelpers->freeRound.value : 0;
  status["freeUndo"] = FreeHelpers ? FreeHelpers->freeUndo.value : 0;
  status["freeWildCard"] = FreeHelpers ? FreeHelpers->freeWildCard.value : 0;
  status["freeAddCards"] = FreeHelpers ? FreeHelpers->freeAdditionalCard.value : 0;
  status["playedLevels"] = playedLevelsAmount;
  status["completedLevels"] = completeLevelsAmount;
  status["level"] = lastPlayedLevelIndex;
  status["map"] = currentMapId;
  status["bet"] = currentBet;
  // Postgame glades are moved up by 10000 to keep them apart from the normal ones: glade 12 is
  // reported as 10012.
  status["gladeId"] = currentGladeId + (postgame ? 10000 : 0);
  status["league"] = static_cast<std::int32_t>(LeagueData ? LeagueData->currentLeague : LeagueType::Wood);
  status["isAdsActive"] = flag(src.isAdsActive);
  status["isBattlePassActive"] = flag(src.isBattlePassActive);
  status["isGoldenTicketBought"] = flag(src.isGoldenTicketBought);
  status["daysInARow"] = daysInARow;
  // Whole weeks of the current run are added to the stored chain. With chain 2 and 16 days in a
  // row, 16 / 7 is 2 and the value is 4.
  status["progressiveDailyChain"] = chain + daysInARow / 7;
  status["postgame"] = postgame ? 1 : 0;
  status["installTimeRounded"] = installTimeRounded;
  status["referralKey"] = ViralData ? ViralData->ReferralKey : std::string();
  status["invitationKey"] = ViralData ? ViralData->InvitationKey : std::string();
  if (src.playerStatusLevel) {
    // Without a level the key is left out altogether, so a missing level is not mistaken for level
    // 0.
    if (auto level = src.playerStatusLevel()) status["playerStatusLevel"] = *level;
  }
  return status;
}

void UserProfileData::AddLastGamePrediction(GameBalancers prediction) {
  // The oldest go first: after A, B, C, adding D leaves B, C, D. The trimming is a loop so that a
  // longer list loaded from storage is also cut to three.
  historyOfGamePredictions.push_back(prediction);
  while (historyOfGamePredictions.size() > 3) historyOfGamePredictions.erase(historyOfGamePredictions.begin());
  NotifyAboutUpdating();
}

void UserProfileData::SaveNewNumberAttemptToWinForLevel(std::int32_t level, std::int32_t number) {
  // Only one level is remembered: saving an attempt for another level replaces this one.
  lastAttemptToWinModel = AttemptToWinModel{level, number};
  NotifyAboutUpdating();
}

std::int32_t UserProfileData::GetCurrentNumberAttemptToWinForLevel(std::int32_t level) const {
  // After saving attempt 3 for level 12, level 12 gives 3 and any other level gives 0.
  return lastAttemptToWinModel.level == level ? lastAttemptToWinModel.attemptToWin : 0;
}

void UserProfileData::SaveLastPredictedGameResult(GameResultTypes gameResult) {
  lastPredictedGameResult = gameResult;
  NotifyAboutUpdating();
}

void UserProfileData::TurnOnEasyGamesToTargetMode() {
  // Records the progress at which the mode began, for the normal levels here and for the VIP
  // levels below.
  startedLevelWithEaseGameMode = completeLevelsAmount;
  NotifyAboutUpdating();
  startedVIPLevelsWithEaseGameMode = {};
  NotifyAboutUpdating();
  startedVIPLevelsWithEaseGameMode = completeVIPLevelsAmount;
  NotifyAboutUpdating();
}

bool UserProfileData::AvailableEasyGamesToTargetMode() const {
  // A positive level count or a non-empty VIP list means the mode is on. Both 0, the initial
  // value, and -1, set when the mode is dropped, read as off.
  return startedLevelWithEaseGameMode > 0 || !startedVIPLevelsWithEaseGameMode.empty();
}

void UserProfileData::DropEasyGamesToTargetMode() {
  startedLevelWithEaseGameMode = -1;
  startedVIPLevelsWithEaseGameMode.clear();
  NotifyAboutUpdating();
}

void UserProfileData::SavePlayStatistic(const GameResult& gameResult) {
  // Only a victory that is not a replay counts, and only if a day's entry exists; none is created
  // here.
  if (dailyPlayStatistics.empty() || !GameResult::IsVictory(gameResult.result) || gameResult.replay) return;
  // The win goes to the last entry of the list. The profile announces nothing here, so the count
  // is stored with its next write.
  dailyPlayStatistics.back().AddWon();
}

void UserProfileData::SaveIndexOfLastMarkerForProgressLimiter() {
  // back() on an empty vector is undefined, so without a day's entry there is nothing to mark.
  if (dailyPlayStatistics.empty()) return;
  dailyPlayStatistics.back().SaveIndexOfLastMarkerForProgressLimiter();
}

}  // namespace Tillbrook::Game
