// The card backs and the cosmetics over a profile: what a new player owns and wears, unlocking and
// choosing (each saved), the catalogue's fallback, the shown name and avatar address, the copy of
// an older card-back record, and the catalogue's keys and rank icons.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/UserProfileData.h"
#include "game/cosmetics/CardShirtsManager.h"
#include "game/cosmetics/CosmeticManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {
using namespace Tillbrook::Game;

// Fields other than the colour and pattern keep their defaults, so two pictures built from the
// same arguments hold the same values.
CosmeticPicture Picture(const std::string& color, const std::string& pattern = "") {
  CosmeticPicture p;
  p.Color = color;
  p.Pattern = pattern;
  return p;
}

// Builds the card backs in the order given. The index ends the colour, so the first id gets
// "#102030" and the second "#102031"; an equality check on RewardIcon can therefore tell which
// entry was returned. Beyond ten ids the colour would grow past six digits.
std::shared_ptr<CardShirtsConfig> Catalogue(std::vector<std::string> ids) {
  auto config = std::make_shared<CardShirtsConfig>();
  for (size_t i = 0; i < ids.size(); ++i) {
    CardShirtData data;
    data.RewardIcon = Picture("#10203" + std::to_string(i), "dots");
    data.ShirtName = "shirt_name_" + ids[i];
    config->_cardShirtsMap.Set(ids[i], data);
  }
  return config;
}

// Runs both managers on one scene object over a shared profile. The handlers and sources capture
// this, so a World has to stay where it was built. Each source returns the member's value at the
// time of the call, which lets a test change loggedIn or replace cosmeticConfig after
// construction.
struct World {
  explicit World(std::shared_ptr<CardShirtsConfig> catalogue = Catalogue({"default", "meadow", "sunset"}),
                 std::shared_ptr<UserProfileData> existing = nullptr)
      : shirtsConfig(std::move(catalogue)) {
    // A profile passed in is used as it stands: filling in defaults here could overwrite the model
    // the test has put in it. Such a caller runs InitDefaultValuesOnCreate itself, before seeding.
    profile = existing ? existing : std::make_shared<UserProfileData>();
    if (!existing) profile->InitDefaultValuesOnCreate();
    // The counters are attached before either manager starts, so that a save made during Init is
    // counted too.
    writes = profile->CardShirtsUserData->OnUpdated.Add([this](DataItem&) { ++shirtWrites; });
    cosmeticWrites = profile->CosmeticData->OnUpdated.Add([this](DataItem&) { ++nameWrites; });
    root = Platform::SceneObject::Create("App");
    shirts = root->AddComponent<CardShirtsManager>();
    shirts->SetProfileSource([this] { return profile; });
    shirts->SetConfigSource([this] { return shirtsConfig; });
    // The card backs start before the cosmetics. The test of the older record relies on this
    // order: the back added here has to be in the model by the time the cosmetics copy it.
    shirts->StartRoutine(shirts->Init());
    cosmetics = root->AddComponent<CosmeticManager>();
    cosmetics->SetProfileSource([this] { return profile; });
    cosmetics->SetConfigSource([this] { return cosmeticConfig; });
    cosmetics->SetLoginSource([this] { return loggedIn; });
    cosmetics->StartRoutine(cosmetics->Init());
  }
  // A test may hold the profile longer than the World, so the handlers come off first; one left
  // behind would count into a destroyed object. The scene object is destroyed here while the
  // members its sources read are still alive.
  ~World() {
    profile->CardShirtsUserData->OnUpdated.Remove(writes);
    profile->CosmeticData->OnUpdated.Remove(cosmeticWrites);
    Platform::SceneObject::Destroy(root.get());
  }
  // Declared first, so the engine exists before the scene object is created and is destroyed after
  // the World's other members.
  Platform::Engine engine;
  std::shared_ptr<CardShirtsConfig> shirtsConfig;
  std::shared_ptr<CosmeticConfig> cosmeticConfig = std::make_shared<CosmeticConfig>();
  std::shared_ptr<UserProfileData> profile;
  Platform::HandlerId writes = 0, cosmeticWrites = 0;
  int shirtWrites = 0, nameWrites = 0;
  bool loggedIn = false;
  std::shared_ptr<Platform::SceneObject> root;
  // Non-owning: the components are added to root and are not to be used once it is destroyed.
  CardShirtsManager* shirts = nullptr;
  CosmeticManager* cosmetics = nullptr;
};

TEST(CardShirts, ANewPlayerOwnsAndWearsTheDefaultBackAndEarnedBacksArePutOnAndSaved) {
  World w;
  EXPECT_EQ(w.shirts->GetCurrentShirtId(), "default");
  EXPECT_EQ(w.shirts->UnlockedShirts(), std::vector<std::string>{"default"});
  EXPECT_EQ(w.shirtWrites, 0) << "the default model already owns the default back: nothing to store";
  EXPECT_EQ(w.shirts->AllShirts(), (std::vector<std::string>{"default", "meadow", "sunset"}));

  // A refused choice returns false and leaves both the worn back and the write count as they were.
  EXPECT_FALSE(w.shirts->TrySetCurrentShirt("sunset")) << "a back not owned is not put on";
  EXPECT_EQ(w.shirts->GetCurrentShirtId(), "default");
  EXPECT_EQ(w.shirtWrites, 0);

  w.shirts->UnlockShirt("sunset");
  EXPECT_EQ(w.shirts->GetCurrentShirtId(), "sunset") << "an earned back is worn at once";
  // Stops the test here if no model is stored, since the next lines dereference the optional.
  ASSERT_TRUE(w.profile->CardShirtsUserData->_model.has_value());
  EXPECT_EQ(w.profile->CardShirtsUserData->_model->currentShirtId, "sunset");
  EXPECT_EQ(w.profile->CardShirtsUserData->_model->unlockedShirts, (std::vector<std::string>{"default", "sunset"}));
  EXPECT_GT(w.shirtWrites, 0);

  EXPECT_TRUE(w.shirts->TrySetCurrentShirt("default"));
  // Taken after the switch back to "default", so that only the repeated unlock can raise the count
  // above it.
  const int writes = w.shirtWrites;
  w.shirts->UnlockShirt("sunset");
  EXPECT_EQ(w.shirts->GetCurrentShirtId(), "sunset") << "unlocking an owned back still puts it on";
  EXPECT_GT(w.shirtWrites, writes);
  EXPECT_EQ(w.shirts->UnlockedShirts().size(), 2u) << "owned once";
}

// The stored list names "meadow" twice and lacks "default". The start reduces the repeat to one
// entry and appends the default at the end, while the worn back stays "meadow". The manager's list
// and the profile's model must agree.
TEST(CardShirts, AStoredModelLackingTheDefaultBackGetsItAndIsStoredAgain) {
  auto profile = std::make_shared<UserProfileData>();
  profile->InitDefaultValuesOnCreate();
  profile->CardShirtsUserData->_model = CardShirtsModel{"meadow", {"meadow", "meadow"}};
  World w(Catalogue({"default", "meadow"}), profile);
  EXPECT_EQ(w.shirts->UnlockedShirts(), (std::vector<std::string>{"meadow", "default"}));
  EXPECT_EQ(w.profile->CardShirtsUserData->_model->unlockedShirts, (std::vector<std::string>{"meadow", "default"}));
  EXPECT_EQ(w.shirts->GetCurrentShirtId(), "meadow");
}

// The fallback entry is the one under DEFAULT_ID, which is a different key from "default": with
// only "default" in the catalogue, "golden" finds nothing. In the second catalogue the two entries
// have different colours, so the comparisons show that "golden" gets the fallback and "default"
// still gets its own picture.
TEST(CardShirts, AnIdMissingFromTheCatalogueFallsBackToTheStandardEntryElseToNone) {
  World without(Catalogue({"default"}));
  EXPECT_FALSE(without.shirts->GetShirtSprite("golden").has_value());
  EXPECT_FALSE(without.shirts->GetShirtData("golden").has_value());
  World with(Catalogue({"default", CardShirtsManager::DEFAULT_ID}));
  ASSERT_TRUE(with.shirts->GetShirtSprite("golden").has_value());
  EXPECT_EQ(*with.shirts->GetShirtSprite("golden"),
            with.shirtsConfig->_cardShirtsMap.At(CardShirtsManager::DEFAULT_ID).RewardIcon);
  EXPECT_EQ(*with.shirts->GetShirtSprite("default"), with.shirtsConfig->_cardShirtsMap.At("default").RewardIcon);
}

TEST(Cosmetics, ANewPlayerShowsTheDefaultPictureZeroAndNumberOneIsTheSocialPicture) {
  World w;
  EXPECT_EQ(w.cosmetics->GetUserAvatarLink(), std::string(CosmeticManager::kDefaultAvatarHost) + "/lm/pic/default/default_0.png");
  // Set straight on the profile, with no manager call: the address follows the stored number at
  // each request, so 7 gives default_7.png.
  w.profile->CosmeticData->customAvatarId = 7;
  EXPECT_EQ(w.cosmetics->GetUserAvatarLink(), std::string(CosmeticManager::kDefaultAvatarHost) + "/lm/pic/default/default_7.png");
  w.profile->CosmeticData->customAvatarId = CosmeticManager::kSocialAvatarId;
  EXPECT_EQ(w.cosmetics->GetUserAvatarLink(), "") << "the avatar view shows the social picture";
}

TEST(Cosmetics, TheSocialNameShowsOnlyWhileLoggedInWithoutANameOfOnesOwnAndANameIsSavedAtOnce) {
  World w;
  w.profile->socialUserName = "Ann Social";
  // The social name is used only when the own name is empty, so any name the defaults may have set
  // is cleared first.
  w.profile->CosmeticData->customUserName.clear();
  EXPECT_EQ(w.cosmetics->GetUserName(), "") << "not logged in: the own (empty) name";
  w.loggedIn = true;
  EXPECT_EQ(w.cosmetics->GetUserName(), "Ann Social");
  const int writes = w.nameWrites;
  w.cosmetics->SetCustomName("Fern");
  EXPECT_EQ(w.cosmetics->GetUserName(), "Fern") << "an own name shows even while logged in";
  EXPECT_EQ(w.nameWrites, writes + 1) << "the name is written at once, not with some later save";
  // True means the picture changed. The name made one write and this makes the second; the
  // repeated call returns false and adds none, hence writes + 2 below.
  EXPECT_TRUE(w.cosmetics->SetCustomAvatar(3));
  EXPECT_FALSE(w.cosmetics->SetCustomAvatar(3)) << "the picture in use changes nothing";
  EXPECT_EQ(w.nameWrites, writes + 2);
}

// The cosmetic list starts with its own "Default", and the older ids follow in their stored order.
// Keys are case-sensitive, so "Default" and "default" both stay: one, plus a, b and c, plus the
// added default makes five.
TEST(Cosmetics, AnOlderCardBackRecordIsCopiedOnceInItsOrderWithoutRepeats) {
  auto profile = std::make_shared<UserProfileData>();
  profile->InitDefaultValuesOnCreate();
  profile->CardShirtsUserData->_model = CardShirtsModel{"b", {"a", "b", "c"}};
  World w(Catalogue({"default", "a", "b", "c"}), profile);
  // The card backs' start added their own default to the model before the copy.
  EXPECT_EQ(w.profile->CosmeticData->unlockedShirts, (std::vector<std::string>{"Default", "a", "b", "c", "default"}));
  EXPECT_EQ(w.profile->CosmeticData->currentShirt, "b");
  const int writes = w.nameWrites;
  // Called directly to stand for a later start over a profile already converted; neither the write
  // count nor the five entries may change.
  w.cosmetics->TryConvertOldData();
  EXPECT_EQ(w.nameWrites, writes) << "a second start changes nothing";
  EXPECT_EQ(w.profile->CosmeticData->unlockedShirts.size(), 5u);
}

// Each catalogue entry has its own colour, so a returned icon shows where it was found. A key in
// neither the frames nor the ranks, such as "nothing", is taken for a card back.
TEST(Cosmetics, KeysAreToldByCatalogueAndRankIconsEndWithTheRanks) {
  World w;
  auto config = std::make_shared<CosmeticConfig>();
  ShirtData shirt;
  shirt.RewardIcon = Picture("#112233");
  config->Shirts.Set("Default", shirt);
  FrameData frame;
  frame.RewardIcon = Picture("#445566");
  config->Frames.Set("gold", frame);
  // Insertion order gives the rank index: bronze is 0 and silver is 1, so index 1 must return
  // "#CCCCCC" and 2 is already past the end.
  for (const char* key : {"bronze", "silver"}) {
    RankData rank;
    rank.LBIcon = Picture(std::string(key) == "bronze" ? "#AA7744" : "#CCCCCC");
    config->Ranks.Set(key, rank);
  }
  // The World started with an empty catalogue. The source reads this member, so the new one
  // reaches the manager, and Init is run again over it.
  w.cosmeticConfig = config;
  w.cosmetics->StartRoutine(w.cosmetics->Init());
  EXPECT_EQ(w.cosmetics->TypeByKey("gold"), CosmeticType::Frame);
  EXPECT_EQ(w.cosmetics->TypeByKey("silver"), CosmeticType::Rank);
  EXPECT_EQ(w.cosmetics->TypeByKey("nothing"), CosmeticType::Shirt);
  // "Default" is a wrong key (logged) read as a card back.
  ASSERT_TRUE(w.cosmetics->GetRewardIcon("Default").has_value());
  EXPECT_EQ(w.cosmetics->GetRewardIcon("Default")->Color, "#112233");
  EXPECT_EQ(w.cosmetics->GetRewardIcon("gold")->Color, "#445566");
  // With the type given, the search stays in that catalogue: "gold" is a frame here, so it is not
  // found among the ranks.
  EXPECT_FALSE(w.cosmetics->GetRewardIcon(CosmeticType::Rank, "gold").has_value());
  ASSERT_TRUE(w.cosmetics->GetRankIconByIndex(1).has_value());
  EXPECT_EQ(w.cosmetics->GetRankIconByIndex(1)->Color, "#CCCCCC");
  EXPECT_FALSE(w.cosmetics->GetRankIconByIndex(2).has_value()) << "an index equal to the number of ranks";
  EXPECT_FALSE(w.cosmetics->GetRankIconByIndex(-1).has_value());
}

}  // namespace
