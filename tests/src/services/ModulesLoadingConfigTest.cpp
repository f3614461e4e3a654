/*
 * Checks that ModulesLoadingConfig fills its name-to-weight map from a stored JSON asset, pairing
 * m_keys with m_values by position, and that a malformed asset is refused without touching the map
 * already held. The good asset has a test of its own; the bad ones are rows of a table run through
 * a single body, so another kind of bad input needs just another row.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/LoadingTracker.h"

namespace {

using Corvanta::Core::ResourceManagement::ModulesLoadingConfig;

TEST(ModulesLoadingConfig, ReadsTheStoredWeightMap) {
  ModulesLoadingConfig config;
  std::string error;
  const auto asset = nlohmann::json::parse(R"({"$type":"ModulesLoadingConfig",
      "_weightMap":{"m_keys":["DataManager","TimeManager"],"m_values":[0.75,0]}})");
  ASSERT_TRUE(config.ReadJson(asset, error)) << error;
  EXPECT_FLOAT_EQ(config.Map().at("DataManager"), 0.75f);
  // Zero is a valid weight and its entry stays: at() would throw if the name had been dropped.
  EXPECT_FLOAT_EQ(config.Map().at("TimeManager"), 0.0f);
}

struct BadAssetCase {
  const char* name;
  const char* json;
};

class ModulesLoadingConfigBad : public ::testing::TestWithParam<BadAssetCase> {};

TEST_P(ModulesLoadingConfigBad, IsRefusedWithAReasonAndKeepsTheEarlierMap) {
  ModulesLoadingConfig config;
  // This entry shows that a refusal neither clears nor partly fills the map. DuplicateName, for
  // one, starts with a good pair, A at 0.1, which must not be left behind.
  config.Map()["Kept"] = 1.0f;
  std::string error;
  EXPECT_FALSE(config.ReadJson(nlohmann::json::parse(GetParam().json), error));
  EXPECT_FALSE(error.empty());
  ASSERT_EQ(config.Map().size(), 1u);
  EXPECT_FLOAT_EQ(config.Map().at("Kept"), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, ModulesLoadingConfigBad,
    ::testing::Values(BadAssetCase{"NoWeightMap", R"({"$type":"ModulesLoadingConfig"})"}, BadAssetCase{"NotAnObject", R"([1,2])"},
                      BadAssetCase{"NoValues", R"({"_weightMap":{"m_keys":["A"]}})"},
                      BadAssetCase{"LengthsDiffer", R"({"_weightMap":{"m_keys":["A","B"],"m_values":[0.5]}})"},
                      BadAssetCase{"KeyNotText", R"({"_weightMap":{"m_keys":[3],"m_values":[0.5]}})"},
                      BadAssetCase{"EmptyKey", R"({"_weightMap":{"m_keys":[""],"m_values":[0.5]}})"},
                      BadAssetCase{"WeightNotNumber", R"({"_weightMap":{"m_keys":["A"],"m_values":["x"]}})"},
                      BadAssetCase{"NegativeWeight", R"({"_weightMap":{"m_keys":["A"],"m_values":[-0.1]}})"},
                      BadAssetCase{"DuplicateName", R"({"_weightMap":{"m_keys":["A","A"],"m_values":[0.1,0.2]}})"}),
    [](const ::testing::TestParamInfo<BadAssetCase>& info) { return std::string(info.param.name); });

}  // namespace
