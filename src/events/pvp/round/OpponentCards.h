#pragma once
// The duel opponent's small cards and where they come from. The opponent's table supports four card
// kinds: regular, only-suit, wild and bonus cards. Its cards carry the pictures of the opponent's
// card art ("OpponentCards" in the duel's bundle): a face by value, an only-suit face by suit and a
// card back, one back for the whole duel, drawn anew for every duel's table over the backs the art
// has. This build draws its cards with the shared card looks in code: a face's picture is its value
// drawn, and a back's picture names the back's design (CardBackDesign), which the opponent's table
// draws every card back with.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/SerializableDictionary.h"
#include "game/table/Cards.h"
#include "game/table/CardsFactory.h"
#include "resources/BaseConfigAsset.h"
#include "resources/BaseFactory.h"
#include "ui/looks/CardLooks.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

// Pictures by number: a card's value key, a suit or a back's number.
using IntSpriteMap = SerializableDictionary<int32_t, std::string>;

class OpponentCardMaterialsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(OpponentCardMaterialsConfig)
 public:
  static constexpr const char* kAssetType = "OpponentCards";
  std::string AssetType() const override { return kAssetType; }

  IntSpriteMap CardFaces;       // by rank + suit * 100 (213: the king of hearts)
  IntSpriteMap CardShirts;      // by the back's number
  IntSpriteMap OnlySuiteFaces;  // by suit, 1 to 4

  template <class V>
  void Fields(V& v) {
    TB_F(CardFaces);
    TB_F(CardShirts);
    TB_F(OnlySuiteFaces);
  }

  // The key of a value in CardFaces.
  static int32_t FaceKey(int32_t rank, int32_t suit) { return rank + suit * 100; }
};

// A regular card of the opponent's table: its front and back pictures from the duel's art.
class OpponentRegularCard : public RegularCard {
 public:
  OpponentRegularCard() {}
  std::string_view ClassName() const override { return "OpponentRegularCard"; }

  // The art the card's pictures come from; none: the pictures stay as they are.
  void SetMaterials(std::shared_ptr<const OpponentCardMaterialsConfig> materials) { materials_ = std::move(materials); }
  void DefineComponents() override;
  // The face of the value when the art has one; otherwise the face keeps its picture.
  void UpdateView() override;
  // The back of the number when the art has one.
  void SetShirt(int32_t shirtId);

  const std::string& FrontPicture() const { return frontPicture_; }
  const std::string& BackPicture() const { return backPicture_; }

 protected:
  const OpponentCardMaterialsConfig* Materials() const { return materials_.get(); }
  std::string frontPicture_;
  std::string backPicture_;

 private:
  std::shared_ptr<const OpponentCardMaterialsConfig> materials_;
};

// An only-suit card of the opponent's table: a rankless value that fits by suit.
class OpponentOnlySuitCard : public OpponentRegularCard {
 public:
  OpponentOnlySuitCard() {}
  std::string_view ClassName() const override { return "OpponentOnlySuitCard"; }
  void DefineComponents() override;
  void UpdateView() override;
  void SetCardValue(CardValuePtr cardValue) override;
};

// Makes the opponent's cards (it feeds on the "OpponentCards" assets of the bundles: the art). A
// card type without a class here makes no card. Every registry made over it draws the duel's back
// (WarmUp): one of the backs the art has, at random.
class OpponentCardsFactory : public Corvanta::Core::ResourceManagement::TypedFactory<OpponentCardMaterialsConfig>,
                             public ICardsFactory {
 public:
  explicit OpponentCardsFactory(Platform::RandomGenerator* random = nullptr);

  std::string AssetType() const override { return OpponentCardMaterialsConfig::kAssetType; }
  // A bundle that feeds the factory is kept: the art is read during every duel.
  bool DontDestroyPackage() const override { return true; }
  void AddAsset(const std::string& key,
                const Corvanta::Core::ResourceManagement::AssetLink<OpponentCardMaterialsConfig>& assetLink) override;
  // The art directly (tools and tests).
  void SetMaterials(std::shared_ptr<OpponentCardMaterialsConfig> materials) { CardMaterialsConfig = std::move(materials); }

  CardPtr CreateCard(CardModelPtr model, const std::shared_ptr<CardContainer>& parent) override;
  // The opponent's cards lie in no layers.
  std::shared_ptr<CardsLayer> CreateCardsLayer(const std::shared_ptr<CardContainer>&) override { return nullptr; }
  // The duel's back: a number the art has a back for (1 when it has none).
  void WarmUp() override;

  int32_t Shirt() const { return _randomOpponentShirt; }
  // The design the duel's back picture names; the classic one when the name is none of them.
  CardBackDesign ShirtDesign() const;
  static std::optional<CardBackDesign> DesignNamed(const std::string& name);

  std::shared_ptr<OpponentCardMaterialsConfig> CardMaterialsConfig;

 private:
  Platform::RandomGenerator& Random() const;

  std::map<CARD_TYPE, std::function<CardPtr()>> _cardTypes;
  int32_t _randomOpponentShirt = 1;
  Platform::RandomGenerator* random_;
};

}  // namespace Tillbrook::Game
