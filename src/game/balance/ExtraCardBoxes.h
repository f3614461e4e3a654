#pragma once
// The player's copies of the extra-card victory boxes: one list for bought extra cards, one for
// cards given for an ad. The player's balance record keeps them; this class draws from them and
// asks its owner to save after every change.
#include <cstdint>
#include <functional>
#include <vector>

#include "data/VictoryBox.h"

namespace Tillbrook::Game {

class IExtraCardBoxes {
 public:
  virtual ~IExtraCardBoxes() = default;
  // Whether the player has a copy of the box with this id in the list of bought (or ad) cards.
  virtual bool HasBox(int32_t id, bool ads) const = 0;
  // The player's copy of the base box; a new copy of it (saved) when there is none yet.
  virtual VictoryBox& CreateBox(const VictoryBox& baseBox, bool ads) = 0;
  // Draws one flag at random from the player's copy and removes it (the copy is refilled from the
  // base box first when empty), then saves. An empty base box has nothing to give: false.
  virtual bool PopFromExtraCardBox(const VictoryBox& baseBox, bool ads) = 0;
};

class ExtraCardBoxes : public IExtraCardBoxes {
 public:
  // `save` runs after every change of the lists (may be empty).
  explicit ExtraCardBoxes(std::function<void()> save = {}) : save_(std::move(save)) {}

  bool HasBox(int32_t id, bool ads) const override;
  VictoryBox& CreateBox(const VictoryBox& baseBox, bool ads) override;
  bool PopFromExtraCardBox(const VictoryBox& baseBox, bool ads) override;

  std::vector<VictoryBox> ExtraCardBoxesList;    // bought extra cards
  std::vector<VictoryBox> AdExtraCardBoxesList;  // extra cards given for an ad

 private:
  std::vector<VictoryBox>& List(bool ads) { return ads ? AdExtraCardBoxesList : ExtraCardBoxesList; }
  const std::vector<VictoryBox>& List(bool ads) const { return ads ? AdExtraCardBoxesList : ExtraCardBoxesList; }
  void Save() const {
    if (save_) save_();
  }
  std::function<void()> save_;
};

}  // namespace Tillbrook::Game
