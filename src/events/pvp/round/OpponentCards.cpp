/*
 * Makes the opponent's cards and looks their pictures up in the duel's art. AddAsset brings the
 * art in, WarmUp draws one back number from it, and CreateCard then gives both to the regular and
 * only-suit cards it builds. The order matters: a back drawn before the art arrives falls back to
 * number 1, and cards already made are not revisited by a later AddAsset or WarmUp. Faces are
 * found by a number computed from the card's value, and a lookup that finds nothing leaves the
 * present picture in place.
 */
#include "events/pvp/round/OpponentCards.h"

#include <vector>

#include "game/table/CardValueModel.h"
#include "platform/engine/Random.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(OpponentCardMaterialsConfig)

// ---- the cards ----

void OpponentRegularCard::DefineComponents() { RegularCard::DefineComponents(); }

void OpponentRegularCard::UpdateView() {
  const CardModelPtr& model = Model();
  if (!materials_ || !model || !model->cardValue) return;
  const auto rank = static_cast<int32_t>(model->cardValue->rank);
  const auto suit = static_cast<int32_t>(model->cardValue->suit);
  if (const std::string* face = materials_->CardFaces.Find(OpponentCardMaterialsConfig::FaceKey(rank, suit)))
    frontPicture_ = *face;
}

void OpponentRegularCard::SetShirt(int32_t shirtId) {
  if (!materials_) return;
  if (const std::string* back = materials_->CardShirts.Find(shirtId)) backPicture_ = *back;
}

namespace {
// Works on the value object itself, so everyone who shares that object sees it lose its rank.
void MakeRankless(CardValueModel& value) {
  value.rank = CARD_RANK::NONE;
  value.rule = OnlySuiteCardValueRule::Instance();
}
}  // namespace

// CreateCard calls this before SetModel, hence the test for a model. A value handed over later
// gets the same treatment in SetCardValue.
void OpponentOnlySuitCard::DefineComponents() {
  if (const auto& model = Model()) {
    if (!model->cardValue) model->cardValue = std::make_shared<CardValueModel>();
    MakeRankless(*model->cardValue);
    model->cardValue->SetAccordingColor();
  }
  OpponentRegularCard::DefineComponents();
}

// The rank has to go before the base call, which takes the pointer over; a null value is passed on
// as it is.
void OpponentOnlySuitCard::SetCardValue(CardValuePtr cardValue) {
  if (cardValue) MakeRankless(*cardValue);
  OpponentRegularCard::SetCardValue(std::move(cardValue));
}

// Replaces the base lookup instead of extending it: with no rank to build a FaceKey from, the suit
// alone is the key into another table.
void OpponentOnlySuitCard::UpdateView() {
  const CardModelPtr& model = Model();
  if (!Materials() || !model || !model->cardValue) return;
  if (const std::string* face = Materials()->OnlySuiteFaces.Find(static_cast<int32_t>(model->cardValue->suit)))
    frontPicture_ = *face;
}

// ---- the factory ----

OpponentCardsFactory::OpponentCardsFactory(Platform::RandomGenerator* random) : random_(random) {
  // Wild and bonus cards are of the shared classes, so the casts in CreateCard pass them by and
  // they get neither art nor back.
  _cardTypes[CARD_TYPE::REGULAR_CARD] = [] { return std::make_shared<OpponentRegularCard>(); };
  _cardTypes[CARD_TYPE::ONLY_SUIT_CARD] = [] { return std::make_shared<OpponentOnlySuitCard>(); };
  _cardTypes[CARD_TYPE::WILD_CARD] = [] { return std::make_shared<WildCard>(); };
  _cardTypes[CARD_TYPE::BONUS_CARD] = [] { return std::make_shared<BonusCard>(); };
}

// The generator is not owned: one passed to the constructor must outlive the factory.
Platform::RandomGenerator& OpponentCardsFactory::Random() const { return random_ ? *random_ : Platform::Random::Global(); }

void OpponentCardsFactory::AddAsset(const std::string&,
                                    const Corvanta::Core::ResourceManagement::AssetLink<OpponentCardMaterialsConfig>& assetLink) {
  // The key is ignored, so the latest asset that loads wins, while an empty link keeps the art
  // already held.
  if (auto materials = assetLink.Get()) CardMaterialsConfig = std::move(materials);
}

CardPtr OpponentCardsFactory::CreateCard(CardModelPtr model, const std::shared_ptr<CardContainer>& parent) {
  if (!model) return nullptr;
  const auto kind = _cardTypes.find(model->cardType);
  if (kind == _cardTypes.end()) return nullptr;
  CardPtr card = kind->second();
  // The art goes in first, because UpdateView and SetShirt both return at once without it.
  if (auto* opponent = dynamic_cast<OpponentRegularCard*>(card.get())) opponent->SetMaterials(CardMaterialsConfig);
  card->DefineComponents();
  if (parent) parent->Attach(card);
  card->SetModel(std::move(model));
  if (auto* opponent = dynamic_cast<OpponentRegularCard*>(card.get())) opponent->SetShirt(_randomOpponentShirt);
  card->Close();
  return card;
}

void OpponentCardsFactory::WarmUp() {
  // One of the backs the art has; a draw over [1, count) would never show the last of them, and
  // with a single back would draw from nothing.
  std::vector<int32_t> backs;
  // The backs' own numbers are collected, so gaps in the numbering do no harm: with backs 2, 5 and
  // 9 the draw is over indexes 0 to 2, and index 1 gives back 5.
  if (CardMaterialsConfig)
    for (const auto& [number, picture] : CardMaterialsConfig->CardShirts) backs.push_back(number);
  if (backs.empty()) {
    _randomOpponentShirt = 1;
    return;
  }
  _randomOpponentShirt = backs[static_cast<size_t>(Random().Range(0, static_cast<int32_t>(backs.size())))];
}

std::optional<CardBackDesign> OpponentCardsFactory::DesignNamed(const std::string& name) {
  static const std::pair<const char*, CardBackDesign> kDesigns[] = {{"Diamonds", CardBackDesign::Diamonds},
                                                                    {"Dots", CardBackDesign::Dots},
                                                                    {"Stripes", CardBackDesign::Stripes},
                                                                    {"Checks", CardBackDesign::Checks},
                                                                    {"Rings", CardBackDesign::Rings}};
  for (const auto& [n, design] : kDesigns)
    if (name == n) return design;
  return std::nullopt;
}

// Diamonds is the answer in three cases: no art, no back under the drawn number, or a picture name
// that matches no design exactly, letter case included.
CardBackDesign OpponentCardsFactory::ShirtDesign() const {
  if (CardMaterialsConfig)
    if (const std::string* back = CardMaterialsConfig->CardShirts.Find(_randomOpponentShirt))
      if (const auto design = DesignNamed(*back)) return *design;
  return CardBackDesign::Diamonds;
}

}  // namespace Tillbrook::Game
