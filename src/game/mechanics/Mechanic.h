#pragma once
// The base every mechanic is built on. A mechanic is a file pair of its own (the model class it
// reads from level files, its action types with their descriptors, its rules when it has them)
// that registers itself here from its source file; the level reader, the level check and the
// round find it through this registry, so adding a mechanic edits no central list.
//
//   class LockMechanic final : public MechanicOf<LockMechanicsModel> { ... Members(v, model) ... };
//   const MechanicRegistration kLock(LockMechanic::Instance());
//   TB_KEEP_UNIT(LockMechanic)        // at the end of the file, outside every namespace
//
// TB_KEEP_UNIT (core/KeepUnit.h) keeps the file in every program that links the library although
// nothing calls into it; without it the linker would drop the registration.
#include <memory>
#include <vector>

#include "game/mechanics/BaseMechanicsModel.h"
#include "game/mechanics/Mechanics.h"

namespace Tillbrook::Game {

namespace RecordJson {
class Reader;
class Writer;
}  // namespace RecordJson

class Mechanic {
 public:
  virtual ~Mechanic() = default;

  virtual Mechanics Kind() const = 0;
  // A new, empty model of the kind, as a level file's element fills it.
  virtual std::shared_ptr<BaseMechanicsModel> CreateModel() const = 0;
  // The kind's own members of its level-file element, after the shared "MechanicsType" and "Id".
  // `model` is one this mechanic created.
  virtual void ReadMembers(const RecordJson::Reader& reader, BaseMechanicsModel& model) const = 0;
  virtual void WriteMembers(const RecordJson::Writer& writer, const BaseMechanicsModel& model) const = 0;

  // The registered mechanic of the kind, or none.
  static const Mechanic* Find(Mechanics kind);
  // Every registered mechanic, by kind.
  static std::vector<const Mechanic*> All();
  // A second mechanic of a kind already registered is refused with an error in the log.
  static bool Register(const Mechanic& mechanic);
  static void Unregister(const Mechanic& mechanic);

  // A kind's rules in a round: a model class derived from the kind's record that overrides Init,
  // ProcessAction and CheckUndoTrigger. Rules move the table's cards, so they live above the table
  // (round/mechanics) and register from their own file pair there; CreateModel then makes the
  // rules' class. A program without them (a level tool) reads plain records.
  using RulesMaker = std::shared_ptr<BaseMechanicsModel> (*)();
  static RulesMaker RulesOf(Mechanics kind);
  static void SetRules(Mechanics kind, RulesMaker make);
};

// Registers a kind's rules for as long as the object lives.
class MechanicRulesRegistration {
 public:
  MechanicRulesRegistration(Mechanics kind, Mechanic::RulesMaker make) : kind_(kind) { Mechanic::SetRules(kind_, make); }
  ~MechanicRulesRegistration() { Mechanic::SetRules(kind_, nullptr); }
  MechanicRulesRegistration(const MechanicRulesRegistration&) = delete;
  MechanicRulesRegistration& operator=(const MechanicRulesRegistration&) = delete;

 private:
  Mechanics kind_;
};

// A mechanic whose level-file element is one model class M; `Derived` lists M's own members with
// `template <class V, class R> static void Members(V& v, R& model)`.
template <class M, class Derived>
class MechanicOf : public Mechanic {
 public:
  Mechanics Kind() const override { return M().MechanicsType(); }
  std::shared_ptr<BaseMechanicsModel> CreateModel() const override {
    if (RulesMaker make = RulesOf(Kind()))
      if (auto model = make(); model && dynamic_cast<M*>(model.get())) return model;
    return std::make_shared<M>();
  }
  void ReadMembers(const RecordJson::Reader& reader, BaseMechanicsModel& model) const override {
    if (auto* m = dynamic_cast<M*>(&model)) Derived::Members(reader, *m);
  }
  void WriteMembers(const RecordJson::Writer& writer, const BaseMechanicsModel& model) const override {
    if (const auto* m = dynamic_cast<const M*>(&model)) Derived::Members(writer, *m);
  }
  static const Derived& Instance() {
    static const Derived instance;
    return instance;
  }
};

// Registers a mechanic for as long as the object lives: a static object in the mechanic's own
// source file, or a test's scope.
class MechanicRegistration {
 public:
  explicit MechanicRegistration(const Mechanic& mechanic) : mechanic_(mechanic) { Mechanic::Register(mechanic_); }
  ~MechanicRegistration() { Mechanic::Unregister(mechanic_); }
  MechanicRegistration(const MechanicRegistration&) = delete;
  MechanicRegistration& operator=(const MechanicRegistration&) = delete;

 private:
  const Mechanic& mechanic_;
};

}  // namespace Tillbrook::Game
