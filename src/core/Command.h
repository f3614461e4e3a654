#pragma once
// Commands: an object that performs one possibly long task and announces its end. Progress commands
// also report how far they have come; a sequence runs its progress commands one after another and
// reports (index + progress of the running command) / count, completing when its last command does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace Commands {

class Command {
 public:
  Command();
  virtual ~Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  Platform::Event<> OnComplete;

  virtual void Execute() = 0;
  // Raises OnComplete.
  virtual void Complete();
  // Drops every OnComplete handler, the initial empty one included.
  virtual void Destroy();
};

struct CommandManager {
  static void Execute(Command& command) { command.Execute(); }
};

}  // namespace Commands

namespace Tillbrook::Game {

class ProgressCommand : public Commands::Command {
 public:
  ProgressCommand();

  int32_t CommandIndex = 0;
  // (progress, description, command index)
  Platform::Event<float, const std::string&, int32_t> OnProgress;

  // By default the class name the command gives itself.
  virtual std::string Description() const { return "ProgressCommand"; }
  // A value of 1 or more completes the command.
  void CompletePercents(float value);
  // OnComplete, then OnProgress with 1.
  void Complete() override;
  void Destroy() override;
};

class ProgressCommandSequence : public ProgressCommand {
 public:
  ProgressCommandSequence() = default;
  explicit ProgressCommandSequence(std::vector<std::shared_ptr<ProgressCommand>> commands);

  void AddCommand(std::shared_ptr<ProgressCommand> command);
  void Execute() override;
  // The running command's description; empty before Execute.
  std::string Description() const override;
  // Destroys every command of the list (run or not) and releases the list.
  void Destroy() override;

  size_t Count() const { return commands_.size(); }

 private:
  void OnCommandProgress(float p, const std::string& description, int32_t index);
  void Run(size_t index);

  std::vector<std::shared_ptr<ProgressCommand>> commands_;
  std::shared_ptr<ProgressCommand> currentCommand_;
  float lastProgress_ = 0;
  std::vector<Platform::HandlerId> handlers_;
};

}  // namespace Tillbrook::Game
