// The stand-in server's social accounts: the link reward once per account, a cloud copy offered
// to every registration but the one that saved it last, and a save older than one kept from the
// same registration refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/standin/AccountsStandIn.h"

namespace Tillbrook::Game {
namespace {

using Json = nlohmann::json;

Json Save(int levels) { return {{"UserId", "u"}, {"Profile", {{"Id", 1}, {"userId", "u"}, {"completeLevelsAmount", levels}}}}; }

TEST(AccountsStandIn, TheLinkRewardComesOncePerAccount) {
  AccountsStandIn a;
  a.SetLinkReward(250);
  const Json first = a.Reply("linkDeviceToSocialNetwork", {{"socialId", "s"}}, "reg-1", 1);
  EXPECT_EQ(first["reward"]["currencies"]["coins"], 250);
  EXPECT_FALSE(a.Reply("linkDeviceToSocialNetwork", {{"socialId", "s"}}, "reg-2", 2).contains("reward"));
  EXPECT_TRUE(a.Reply("linkDeviceToSocialNetwork", {{"socialId", "other"}}, "reg-2", 3).contains("reward"));
}

TEST(AccountsStandIn, ACloudCopyIsOfferedToTheOtherRegistrationsOnly) {
  AccountsStandIn a;
  ASSERT_EQ(a.Reply("SaveUserProgress", {{"socialId", "s"}, {"saveData", Save(7)}, {"sequence", 1}}, "reg-1", 10)["success"],
            true);
  EXPECT_FALSE(a.Reply("linkDeviceToSocialNetwork", {{"socialId", "s"}}, "reg-1", 11).contains("cloudSave"));
  const Json other = a.Reply("linkDeviceToSocialNetwork", {{"socialId", "s"}}, "reg-2", 12);
  ASSERT_TRUE(other.contains("cloudSave"));
  EXPECT_EQ(other["cloudSave"]["saveData"]["Profile"]["completeLevelsAmount"], 7);
  Json summary = {{"actions", Json::array()}};
  a.AddCloudSave(summary, "s", "reg-1");
  EXPECT_TRUE(summary["actions"].empty());
  a.AddCloudSave(summary, "s", "reg-2");
  ASSERT_EQ(summary["actions"].size(), 1u);
  EXPECT_EQ(summary["actions"][0]["action"], "CloudSave");
}

TEST(AccountsStandIn, AnOlderSaveOfTheSameRegistrationNeverLandsLast) {
  AccountsStandIn a;
  ASSERT_EQ(a.Reply("SaveUserProgress", {{"socialId", "s"}, {"saveData", Save(9)}, {"sequence", 2}}, "reg-1", 10)["success"],
            true);
  // The older snapshot arrives late.
  EXPECT_EQ(a.Reply("SaveUserProgress", {{"socialId", "s"}, {"saveData", Save(8)}, {"sequence", 1}}, "reg-1", 11)["success"],
            false);
  EXPECT_EQ(a.CloudSave("s")["Profile"]["completeLevelsAmount"], 9);
  EXPECT_EQ(a.StaleSaves(), 1);
  // Another install counts its own saves.
  EXPECT_EQ(a.Reply("SaveUserProgress", {{"socialId", "s"}, {"saveData", Save(12)}, {"sequence", 1}}, "reg-2", 12)["success"],
            true);
  EXPECT_EQ(a.CloudSave("s")["Profile"]["completeLevelsAmount"], 12);
}

}  // namespace
}  // namespace Tillbrook::Game
