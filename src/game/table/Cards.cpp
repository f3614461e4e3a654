#include "game/table/Cards.h"

namespace Tillbrook::Game {

void RegularCard::Open() {
  BaseCard::Open();
  SetFlipRotationY(ROTATION_OF_OPENED_STATE);
}

void RegularCard::Close() {
  BaseCard::Close();
  SetFlipRotationY(ROTATION_OF_CLOSED_STATE);
}

void BaseMechanicsCard::PrepareToOpen() {
  RegularCard::PrepareToOpen();
  PlayDecorClip(DEFAULT_STATE);
}

void KeylockCard::DefineComponents() {
  if (const auto& model = Model()) {
    FeatureInfo used;
    used.hasNotNeighborActionOverride = true;
    model->features.UsedByFeature = used;
  }
  BaseMechanicsCard::DefineComponents();
}

void KeylockCard::SetCardValue(CardValuePtr) { BaseCard::SetCardValue(std::make_shared<CardValueModel>()); }

void NetCard::LockByNet(CardModel& model) {
  model.features.Lock(Mechanics::NET_CARD);
  FeatureInfo net;
  net.MechanicsType = Mechanics::NET_CARD;
  model.features.LockedByFeature = net;
}

void NetCard::SetCardValue(CardValuePtr cardValue) {
  if (const auto& model = Model()) LockByNet(*model);
  BaseMechanicsCard::SetCardValue(std::move(cardValue));
}

namespace {
void MakeOnlySuit(CardValueModel& value) {
  value.rank = CARD_RANK::NONE;
  value.rule = OnlySuiteCardValueRule::Instance();
}
}  // namespace

void OnlySuitCard::DefineComponents() {
  if (const auto& model = Model()) {
    if (!model->cardValue) model->cardValue = std::make_shared<CardValueModel>();
    MakeOnlySuit(*model->cardValue);
    model->cardValue->SetAccordingColor();
  }
  RegularCard::DefineComponents();
}

void OnlySuitCard::SetCardValue(CardValuePtr cardValue) {
  if (cardValue) MakeOnlySuit(*cardValue);
  RegularCard::SetCardValue(std::move(cardValue));
}

DummyBaseCard::DummyBaseCard() { SetModel(std::make_shared<CardModel>(0)); }

}  // namespace Tillbrook::Game
