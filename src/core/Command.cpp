/*
 * Raises the end and progress events of commands and chains progress commands through them: a
 * sequence listens to its commands, and a report of 1 from one starts the next inside that same
 * call. Commands that finish at once therefore nest on the stack instead of returning to a loop.
 * Execute numbers and subscribes to the whole list before running the first command, because that
 * one may report before its own Execute returns.
 */
#include "core/Command.h"

namespace Commands {

Command::Command() {
  OnComplete.Add([] {});
}

void Command::Complete() { OnComplete.Invoke(); }

void Command::Destroy() { OnComplete.Clear(); }

}  // namespace Commands

namespace Tillbrook::Game {

ProgressCommand::ProgressCommand() = default;

void ProgressCommand::CompletePercents(float value) {
  if (value >= 1.0f) {
    Complete();
    return;
  }
  if (!OnProgress.Empty()) OnProgress.Invoke(value, Description(), CommandIndex);
}

// OnComplete goes first, so its handlers have run before the report of 1 lets an owning sequence
// move on.
void ProgressCommand::Complete() {
  OnComplete.Invoke();
  if (!OnProgress.Empty()) OnProgress.Invoke(1.0f, Description(), CommandIndex);
}

void ProgressCommand::Destroy() {
  Command::Destroy();
  OnProgress.Clear();
}

ProgressCommandSequence::ProgressCommandSequence(std::vector<std::shared_ptr<ProgressCommand>> commands)
    : commands_(std::move(commands)) {}

void ProgressCommandSequence::AddCommand(std::shared_ptr<ProgressCommand> command) {
  if (command) commands_.push_back(std::move(command));
}

std::string ProgressCommandSequence::Description() const {
  return currentCommand_ ? currentCommand_->Description() : std::string();
}

void ProgressCommandSequence::Execute() {
  if (commands_.empty()) {
    Complete();
    return;
  }
  for (size_t i = 0; i < commands_.size(); ++i) {
    commands_[i]->CommandIndex = static_cast<int32_t>(i);
    commands_[i]->OnProgress.Add(this, &ProgressCommandSequence::OnCommandProgress);
  }
  Run(0);
}

void ProgressCommandSequence::Run(size_t index) {
  currentCommand_ = commands_[index];
  auto keep = currentCommand_;  // the command may be released by a handler while it runs
  Commands::CommandManager::Execute(*keep);
}

void ProgressCommandSequence::OnCommandProgress(float p, const std::string&, int32_t index) {
  const size_t n = commands_.size();
  if (n == 0 || index < 0 || static_cast<size_t>(index) >= n) return;
  if (p < 1.0f) {
    // With three commands, the one at index 1 reporting 0.5 gives (1 + 0.5) / 3 = 0.5.
    lastProgress_ = (static_cast<float>(index) + p) / static_cast<float>(n);
    if (!OnProgress.Empty()) OnProgress.Invoke(lastProgress_, Description(), CommandIndex);
    return;
  }
  if (static_cast<size_t>(index) == n - 1) {
    Complete();
    return;
  }
  lastProgress_ = static_cast<float>(index + 1) / static_cast<float>(n);
  if (!OnProgress.Empty()) OnProgress.Invoke(lastProgress_, Description(), CommandIndex);
  Run(static_cast<size_t>(index) + 1);
}

void ProgressCommandSequence::Destroy() {
  ProgressCommand::Destroy();
  // The list is emptied before its commands are destroyed, so a report raised meanwhile finds n ==
  // 0 and starts nothing.
  auto commands = std::move(commands_);
  commands_.clear();
  for (auto& c : commands)
    if (c) c->Destroy();
  currentCommand_.reset();
}

}  // namespace Tillbrook::Game
