#pragma once
// The services the data module keeps over the player's records that belong to folders above it:
// the level content lookup, the tutorial rules and the map's level progress. Those folders
// implement the services; the composition root hands the data module the factory that makes them,
// so the data module needs nothing of the map or the tutorials.
#include <memory>

namespace Tillbrook::Game {

class DataManager;

// The level content lookup: made once with the data module, made ready at every load.
class ILevelContentService {
 public:
  virtual ~ILevelContentService() = default;
  // Re-reads the level content configurations delivered so far.
  virtual void Init() = 0;
};

// The tutorial rules over the profile's learning progress.
class ILearningRulesService {
 public:
  virtual ~ILearningRulesService() = default;
};

// The player's progress through the levels of the map.
class ILevelProgressService {
 public:
  virtual ~ILevelProgressService() = default;
};

class IDataServicesFactory {
 public:
  virtual ~IDataServicesFactory() = default;
  // Once, when the factory is handed to the data module.
  virtual std::shared_ptr<ILevelContentService> CreateLevelContentManager() = 0;
  // At the end of every load, over the profile just loaded; none where the build has no rules.
  virtual std::shared_ptr<ILearningRulesService> CreateLearningRules(DataManager& data) = 0;
  // At the end of every load, after the rules and after the content was made ready.
  virtual std::shared_ptr<ILevelProgressService> CreateLevelProgressManager(DataManager& data,
                                                                            std::shared_ptr<ILevelContentService> content,
                                                                            std::shared_ptr<ILearningRulesService> rules) = 0;
};

}  // namespace Tillbrook::Game
