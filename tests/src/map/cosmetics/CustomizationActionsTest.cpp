// The customization dialog's avatar actions: "ChooseAvatar_<n>" is read strictly (digits to the
// end, a number the dialog offers); anything else is refused, and the stored picture stays.
#include <gtest/gtest.h>

#include "data/UserProfileData.h"
#include "game/cosmetics/CosmeticManager.h"
#include "map/cosmetics/CustomizationDialog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {
using namespace Tillbrook::Game;

// The parser is static and gets the offered numbers passed in, so the table needs neither a
// profile nor a dialog.
TEST(CustomizationActions, AvatarActionsAreReadStrictlyAndOnlyForOfferedAvatars) {
  const std::vector<int32_t> offered{0, 2, 3, 12};
  struct Case {
    const char* action;
    // Empty means refused. It cannot be confused with avatar 0, which is a valid choice.
    std::optional<int32_t> id;
  };
  const Case cases[] = {
      {"ChooseAvatar_3", 3},   {"ChooseAvatar_0", 0},
      {"ChooseAvatar_12", 12}, {"ChooseAvatar_012", 12},  // leading zeros are still the number
      {"ChooseAvatar_7", {}},                             // not a slot of the dialog
      {"ChooseAvatar_1", {}},                             // the social picture has its own action
      {"ChooseAvatar_", {}},   {"ChooseAvatar_-3", {}},
      {"ChooseAvatar_+3", {}}, {"ChooseAvatar_3_4", {}},
      {"ChooseAvatar_3 ", {}}, {"ChooseAvatar_ 3", {}},
      {"ChooseAvatar_3x", {}}, {"ChooseAvatar_99999999999", {}},  // past the number's range
      {"ChooseAvatar3", {}},   {"XChooseAvatar_3", {}},
      {"ChooseAvatar", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CustomizationDialogMediator::ParseAvatarAction(c.action, offered), c.id) << c.action;
}

// Sends actions through the mediator to a real cosmetic manager, refused ones first, so that the
// untouched default of 0 can be seen.
TEST(CustomizationActions, ARefusedAvatarActionLeavesTheStoredPictureAndAKnownOneStoresIt) {
  Platform::Engine engine;
  auto profile = std::make_shared<UserProfileData>();
  profile->InitDefaultValuesOnCreate();
  auto avatars = std::make_shared<AvatarsConfig>();
  // Only 0 and 3 are on offer, which makes 9 a well-formed number that is still refused.
  avatars->Avatars = {AvatarData{0, {}}, AvatarData{3, {}}};
  auto root = Platform::SceneObject::Create("App");
  auto* cosmetics = root->AddComponent<CosmeticManager>();
  cosmetics->SetProfileSource([profile] { return profile; });
  cosmetics->SetAvatarsSource([avatars] { return avatars; });
  // Both sources are set before Init is started, so they are there when it runs.
  cosmetics->StartRoutine(cosmetics->Init());
  int learned = 0;
  CustomizationServices services;
  services.cosmetics = Platform::SceneObject::HandleOf(cosmetics);
  // Reads the same counter that learnEditProfile raises. The first action turns it true, which is
  // why the second adds nothing and learned stays 1.
  services.editProfileLearned = [&learned] { return learned > 0; };
  services.learnEditProfile = [&learned] { ++learned; };
  CustomizationDialogMediator mediator(services);
  mediator.ActionHandler("ChooseAvatar_9");
  // Starts with an offered number: reading only the leading digits would store 3 here.
  mediator.ActionHandler("ChooseAvatar_3abc");
  EXPECT_EQ(profile->CosmeticData->customAvatarId, 0);
  EXPECT_EQ(learned, 1) << "any action records that the player used the dialog, once";
  mediator.ActionHandler("ChooseAvatar_3");
  EXPECT_EQ(profile->CosmeticData->customAvatarId, 3);
  mediator.ActionHandler("ChooseSocialAvatar");
  EXPECT_EQ(profile->CosmeticData->customAvatarId, 3) << "no social picture without a login";
  // The mediator goes first, while the manager its services point to still exists; destroying the
  // root takes that manager with it.
  mediator.Destroy();
  Platform::SceneObject::Destroy(root.get());
}

}  // namespace
