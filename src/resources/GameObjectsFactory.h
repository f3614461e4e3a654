#pragma once
// The maker of the game's table objects (cards, card layers, mechanic views). Their kinds belong to
// the game above the resources, so the game resource module cannot make them itself: the
// composition root hands it a maker that implements the game's own factory interfaces, and the
// module's users ask it for the interface they know.
namespace Tillbrook::Game {

class IGameObjectsFactory {
 public:
  virtual ~IGameObjectsFactory() = default;
};

}  // namespace Tillbrook::Game
