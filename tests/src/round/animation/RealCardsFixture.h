#pragma once
// Cards as a round in the real mode has them, on a frame clock: the bundled clips, a card storage
// with the places the test names, the layers with one field layer, and the pile keepers set up on
// them. Each card gets its own object with the clips and its path animator.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/RoutineManager.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/CardsFactory.h"
#include "game/table/CardsOrderInLayerManager.h"
#include "game/table/FieldScale.h"
#include "game/table/Layers.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardClips.h"
#include "round/animation/CardPileKeepers.h"
#include "src/round/animation/BundledCardClips.h"

namespace Tillbrook::Game::Testing {

class RealCardsFixture : public ::testing::Test {
 protected:
  explicit RealCardsFixture(std::initializer_list<TypesOfCardPlaces> places) : places_(places) {}

  void SetUp() override {
    CardAnimationConfigs::SetMode(CardAnimationMode::Real);
    std::string error;
    ASSERT_TRUE(LoadBundledCardClips(&error)) << error;
    FieldScale::SCALE_FACTOR = 1.0f;
    host = Platform::SceneObject::Create("Routines");
    CardAnimationConfigs::Routines() = HostOf(host->AddComponent<RoutineManager>());
    storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
    for (auto place : places_) storage->RegisterCardPlace(place);
    layers = std::make_shared<Layers>();
    layers->Init(Platform::Vector3(2, -3, 0), Platform::Vector3(-2, -3, 0), 1.0f);
    auto record = std::make_shared<CardsLayerModel>();
    cardLayer = std::make_shared<CardsLayer>();
    cardLayer->SetModel(record);
    layers->AddCardLayer(record->id, cardLayer);
    CardsInDeckAnimationManager::Instance().SetDeck(storage);
    CardsInOpenDeckAnimationManager::Instance().SetOpenDeckData(storage, layers);
  }

  void TearDown() override {
    CardsInDeckAnimationManager::Destroy();
    CardsInOpenDeckAnimationManager::Destroy();
    CardsOrderInLayerManager::Destroy();
    CardAnimationConfigs::SetMode(CardAnimationMode::Instant);
    CardAnimationConfigs::Routines().reset();
    CardClips::Reset();
  }

  static std::shared_ptr<CardModel> ModelAt(int id, float x, float y) {
    auto model = std::make_shared<CardModel>();
    model->id = id;
    model->x = x;
    model->y = y;
    return model;
  }

  // The card of `model` in its place under `parent` (the field's layer without one), with its own
  // object, clips and path animator, as a round in the real mode makes it.
  template <class T = RegularCard>
  std::shared_ptr<T> Dress(const std::shared_ptr<CardModel>& model, std::shared_ptr<CardContainer> parent = nullptr) {
    auto card = std::make_shared<T>();
    card->SetModel(model);
    (parent ? parent : std::shared_ptr<CardContainer>(cardLayer))->Attach(card);
    card->PutInPlace();
    auto object = Platform::SceneObject::Create("Card");
    auto* clips = object->AddComponent<Platform::ClipPlayer>();
    for (const auto& clip : CardClips::Current()) clips->AddClip(clip);
    object->AddComponent<AuxiliaryCardAnimation>()->SetCard(card);
    objects.push_back(object);
    return card;
  }

  // Frames until the animation completes (or 600); `each` runs after every frame.
  int Run(const std::shared_ptr<BaseAnimation>& a, bool undo = false, const std::function<void()>& each = {}) {
    completions = 0;
    a->OnCompletedCallback.Add([this](BaseAnimation*) { ++completions; });
    if (undo)
      a->Undo();
    else
      a->Start();
    int frames = 0;
    while (!a->Completed() && frames < 600) {
      engine.Step(1.0f / 60.0f);
      ++frames;
      if (each) each();
    }
    return frames;
  }

  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> host;
  std::vector<std::shared_ptr<Platform::SceneObject>> objects;
  std::shared_ptr<CardStorage> storage;
  std::shared_ptr<Layers> layers;
  std::shared_ptr<CardsLayer> cardLayer;
  int completions = 0;

 private:
  std::vector<TypesOfCardPlaces> places_;
};

}  // namespace Tillbrook::Game::Testing
