// A mechanic is a file pair of its own that registers itself: the one declared in this file alone,
// listed in no other file, is read from a level file by the level reader, passes the level check
// and brings its action kind with it.
#include <gtest/gtest.h>

#include "TableTestLevels.h"
#include "core/ActionKind.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/LevelMechanicsJsonConverter.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/mechanics/MechanicsJson.h"
#include "game/table/LevelJson.h"
#include "game/table/LevelValidator.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kLaunch = "TEST_FIREWORKS_LAUNCH";

class FireworksTestModel : public BaseMechanicsModel {
 public:
  int32_t boxes = 0;
  Mechanics MechanicsType() const override { return Mechanics::FIREWORKS; }
  const std::vector<std::string>& ActionTypesTriggers() const override {
    static const std::vector<std::string> triggers{CardActionTypes::DROP_CARD_FROM_FIELD};
    return triggers;
  }
};

class FireworksTestMechanic final : public MechanicOf<FireworksTestModel, FireworksTestMechanic> {
 public:
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("boxes", m.boxes);
  }
};

const MechanicRegistration kRegistration(FireworksTestMechanic::Instance());
const MechanicClasses::Registration kRuns(Mechanics::FIREWORKS);
const ActionKind kLaunchKind{.type = kLaunch, .neverUndone = true};
const ActionKindRegistrar kRegisterLaunch(kLaunchKind);

TEST(MechanicPluginTest, AMechanicRegisteredInItsOwnFileIsReadCheckedAndWrittenBack) {
  auto document = TableTest::SmallLevel();
  document["mechanics"] = nlohmann::json::array({{{"MechanicsType", 11}, {"Id", 4}, {"boxes", 2}}});
  const auto read = LevelReader::Read(document.dump(), "test");
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.level->mechanics.size(), 1u);
  const auto* model = dynamic_cast<const FireworksTestModel*>(read.level->mechanics.front().get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Id, 4);
  EXPECT_EQ(model->boxes, 2);
  EXPECT_TRUE(model->CheckActionType(CardActionTypes::DROP_CARD_FROM_FIELD));
  EXPECT_TRUE(LevelValidator::Validate(*read.level).empty());

  const auto written = LevelMechanicsJsonConverter::WriteJson(*model, false);
  EXPECT_EQ(written.value("MechanicsType", -1), 11);
  EXPECT_EQ(written.value("boxes", -1), 2);

  EXPECT_TRUE(ActionKinds::Of(kLaunch).neverUndone);
}

TEST(MechanicPluginTest, AnUnregisteredMechanicIsNoLongerRead) {
  Mechanic::Unregister(FireworksTestMechanic::Instance());
  auto document = TableTest::SmallLevel();
  document["mechanics"] = nlohmann::json::array({{{"MechanicsType", 11}, {"Id", 4}}});
  const auto read = LevelReader::Read(document.dump(), "test");
  EXPECT_FALSE(read.ok());
  EXPECT_NE(read.error.find("unknown mechanic kind 11"), std::string::npos) << read.error;
  Mechanic::Register(FireworksTestMechanic::Instance());
}

// Each mechanic makes the model of its own kind; a kind is taken by one mechanic only.
TEST(MechanicPluginTest, AKindBelongsToOneMechanic) {
  ASSERT_FALSE(Mechanic::All().empty());
  for (const Mechanic* mechanic : Mechanic::All()) {
    const auto model = mechanic->CreateModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->MechanicsType(), mechanic->Kind());
  }
  const FireworksTestMechanic another;
  EXPECT_FALSE(Mechanic::Register(another));
  EXPECT_EQ(Mechanic::Find(Mechanics::FIREWORKS), &FireworksTestMechanic::Instance());
}

}  // namespace
}  // namespace Tillbrook::Game
